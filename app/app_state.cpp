/*
 * Defines the window program's globals, empty until start-up fills them.
 */
#include "app/app_state.h"

HINSTANCE g_hInst = nullptr;
HWND g_hMainWnd = nullptr;
char g_title[100] = "";
char g_className[100] = "";
