// The modal About box, dialog 103.
#pragma once
#include "platform/win.h"

void ShowAboutBox(HWND owner);
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
