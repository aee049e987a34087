// Bringing a picture into both view images.
#pragma once
#include "platform/win.h"

// Asks for a file and, if it decodes, replaces both view images with 24-bit
// copies of it. False (nothing changed) on cancel or an unreadable file.
bool LoadPictureFromFile(HWND owner);
// The same with bitmap resource 130, the built-in sample.
bool LoadSamplePicture(HINSTANCE instance);
