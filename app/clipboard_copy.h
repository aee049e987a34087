// Ctrl+C: the status line's text to the clipboard.
#pragma once
#include "platform/win.h"

// Puts the text of g_hStatus on the clipboard as plain text; a clipboard
// that cannot be opened is left as it was.
void CopyStatusText(HWND owner);
