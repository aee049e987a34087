/*
 * Copies the status text into a movable memory block and offers it to the clipboard, freeing the
 * block wherever the clipboard does not take it.
 */
#include "app/clipboard_copy.h"

#include <cstring>

#include "display/status_text.h"

void CopyStatusText(HWND owner) {
  char text[256] = "";
  GetWindowTextA(g_hStatus, text, sizeof text);
  // CF_TEXT data must include the terminating null.
  const std::size_t size = std::strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return;
  void* copy = GlobalLock(block);
  if (copy != nullptr) {
    std::memcpy(copy, text, size);
    GlobalUnlock(block);
  }
  if (copy == nullptr || !OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  // Also makes `owner` the clipboard's owner.
  EmptyClipboard();
  // The clipboard owns the block once it took it.
  if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
  CloseClipboard();
}
