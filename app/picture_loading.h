// Bringing a picture into both view images.
#pragma once
#include "platform/win.h"

// Asks for a file and, if it decodes, replaces both view images with 24-bit
// copies of it. False (nothing changed) on cancel or an unreadable file.
bool LoadPictureFromFile(HWND owner);
// The same without the dialog, for a dropped file. A loaded file is
// remembered for ReloadPicture.
bool LoadPictureFromPath(HWND owner, const char* path);
// F5: the file last loaded, read again. False (nothing changed) after the
// sample, before any file, or when the file no longer loads.
bool ReloadPicture(HWND owner);
// The same with bitmap resource 130, the built-in sample; it leaves nothing
// to reload.
bool LoadSamplePicture(HINSTANCE instance);
