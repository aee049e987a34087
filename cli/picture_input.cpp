/*
 * Loads a picture in three steps, from the cheapest check to the full decoding: the file can be
 * read, its size fits the grid, the decoder accepts it. The first step that fails supplies the
 * reason.
 */
#include "cli/picture_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/conductor_grid.h"
#include "cli/box_text.h"
#include "display/status_text.h"

namespace {

// The decoder's reasons are terse; the common ones are said plainly first.
bool CheckReadable(const char* path, std::string* reason) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    return false;
  }
  // Reading one byte also finds paths that open but cannot be read, such as a folder on Linux.
  const bool empty = std::fgetc(file) == EOF;
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int error = errno;
  std::fclose(file);
  // Tested before `empty`, because a failed read returns EOF as well.
  if (failed) {
    *reason = std::strerror(error);
    return false;
  }
  if (empty) {
    *reason = "empty file";
    return false;
  }
  return true;
}

}  // namespace

bool LoadPicture(const char* path, ImageSurface& picture, std::string* reason) {
  if (!CheckReadable(path, reason)) return false;
  long long width = 0, height = 0;
  if (!PictureFileFitsGrid(path, &width, &height)) {
    char text[256];
    FormatPictureTooLargeText(text, sizeof text, width, height);
    *reason = BoxText(text, " ");
    return false;
  }
  const char* decoderReason = nullptr;
  if (!LoadSurfaceFromFile(picture, path, &decoderReason)) {
    *reason = decoderReason != nullptr ? decoderReason : "not a picture the decoder reads";
    return false;
  }
  return true;
}
