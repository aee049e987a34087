#include "app/file_drop.h"

#include "app/picture_loading.h"

bool LoadDroppedPicture(HWND owner, HDROP drop) {
  char path[260] = "";
  // A longer path would arrive cut short: the wrong file, or none.
  const UINT length = DragQueryFileA(drop, 0, path, sizeof path);
  DragFinish(drop);
  return length > 0 && length < sizeof path && LoadPictureFromPath(owner, path);
}
