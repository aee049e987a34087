// The main window: class, creation and message routing.
#pragma once
#include "platform/win.h"

void RegisterMainClass(HINSTANCE instance);
// Creates the window and its status line, starts the timer and the analysis
// of the sample picture. FALSE when the window cannot be created.
BOOL InitMainWindow(HINSTANCE instance, int showCommand);
LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
