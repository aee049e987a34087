// Pictures dropped on the main window from the file manager.
#pragma once
#include "platform/win.h"

#include <shellapi.h>

// Loads the first file of the drop as File > Load would and releases the
// drop. False (nothing changed) when that file does not load.
bool LoadDroppedPicture(HWND owner, HDROP drop);
