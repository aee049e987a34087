// Globals of the window program, each written once during start-up.
#pragma once
#include "platform/win.h"

#define IDT_TICK 1

// A fixed frame: no sizing border, no maximise box.
constexpr DWORD MAIN_WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

extern HINSTANCE g_hInst;
extern HWND g_hMainWnd;
extern char g_title[100];
extern char g_className[100];
