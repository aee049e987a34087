// What the user sees and does: pixels read back from the screen, and real
// keyboard and mouse input.
#pragma once
#include <windows.h>

#include <initializer_list>

#include "tests/e2e/raster.h"

// The window's client area, or the whole window with its frame, as it
// shows on the screen; the window must not be covered.
Raster CaptureClient(HWND window);
Raster CaptureWindow(HWND window);

// Moves the real pointer to the screen's corner, away from every window,
// so only the moves we post reach the program.
void ParkPointer();
bool BringToFront(HWND window);
// Presses `key` while holding `modifiers`, then releases all of them.
void PressKey(std::initializer_list<WORD> modifiers, WORD key);
void ClickAt(POINT screenPoint);
// Brings the dialog to the front and clicks the middle of its button `id`;
// false if it cannot be brought to the front.
bool ClickButton(HWND dialog, int id);
// Clicks the caption's close box, found by asking the window's own hit
// test; false if the window has none on the screen.
bool ClickCloseBox(HWND window);
