/*
 * Brings a picture from a file or the built-in sample into both view images. The dialog, a drop
 * and a reload all go through LoadPictureFromPath, which decodes into a temporary surface and
 * changes the views and the remembered path only once that holds a bitmap.
 */
#include "app/picture_loading.h"

#include <commdlg.h>

#include "analysis/conductor_grid.h"
#include "app/app_state.h"
#include "display/status_text.h"
#include "image/surface_win.h"
#include "image/view_images.h"
#include "res/resource.h"

// The file last loaded, read again by F5; empty after the sample.
static char g_lastPicturePath[260] = "";

bool LoadPictureFromFile(HWND owner) {
  // Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
  // second null that ends the list.
  static const char filter[] =
      "Portable Network Graphics (*.PNG)\0*.png\0"
      "Graphics Interchange Format (*.GIF)\0*.gif\0"
      " bitmap image (*.BMP)\0*.bmp\0"
      "All Files (*.*)\0*.*\0";
  char path[260] = "";
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.hInstance = g_hInst;
  dialog.lpstrFilter = filter;
  dialog.lpstrFile = path;
  dialog.nMaxFile = sizeof path;
  dialog.lpstrTitle = "Open 2D Resistance Picture";
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&dialog)) return false;
  return LoadPictureFromPath(owner, path);
}

bool LoadPictureFromPath(HWND owner, const char* path) {
  long long width = 0, height = 0;
  // Checked before decoding, so a picture that is too large is refused without replacing the one
  // shown.
  if (!PictureFileFitsGrid(path, &width, &height)) {
    ShowPictureTooLarge(owner, width, height);
    return false;
  }

  ImageSurface picture;
  LoadSurfaceFromFile(picture, path, nullptr);
  if (!HoldsBitmap(picture)) {
    DestroySurface(picture);
    return false;
  }
  // A view that cannot be created stays empty and is not drawn; the load
  // still counts.
  CopyIntoBothViews(picture);
  DestroySurface(picture);
  // Copied last: `path` may be this very buffer when reloading.
  if (path != g_lastPicturePath) lstrcpynA(g_lastPicturePath, path, sizeof g_lastPicturePath);
  return true;
}

bool ReloadPicture(HWND owner) {
  // Passes the remembered buffer itself, which LoadPictureFromPath recognises by its address and
  // does not copy onto itself.
  return g_lastPicturePath[0] != '\0' && LoadPictureFromPath(owner, g_lastPicturePath);
}

bool LoadSamplePicture(HINSTANCE instance) {
  ImageSurface sample;
  TakeOverBitmap(sample, static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(IDB_SAMPLE),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!HoldsBitmap(sample)) {
    DestroySurface(sample);
    return false;
  }
  CopyIntoBothViews(sample);
  DestroySurface(sample);
  // From here ReloadPicture returns false until a file has been loaded.
  g_lastPicturePath[0] = '\0';
  return true;
}
