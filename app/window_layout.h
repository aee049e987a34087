// The main window fitted to the picture: its views, the status line and the
// work area of its monitor.
#pragma once
#include "platform/win.h"

// Sizes the window and its status line for the picture in g_leftImage and
// hands the layout to the shown views.
void FitWindowToPicture(HWND window);
// Draws both views and paints the rest of the client area above the status
// line.
void DrawViews(HWND window, HDC dc);
// The client rectangle of the two views.
RECT ViewsRect();
