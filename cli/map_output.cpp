/*
 * Writes a picture's maps in two passes: first every map is encoded, written and closed as a
 * temporary file, then each is renamed over its target. A failure in the first pass therefore
 * leaves all the targets untouched.
 */
#include "cli/map_output.h"

#include "cli/safe_file.h"
#include "image/png_encoding.h"

namespace {

// The encoder works in memory; every byte reaches the file through one
// checked write.
bool WritePng(const ImageSurface& surface, TemporaryFile& file, std::string* reason) {
  const std::vector<unsigned char> png = EncodePng(surface);
  if (png.empty()) {
    *reason = HoldsBitmap(surface) ? "not enough memory to encode the map" : "no picture to write";
    return false;
  }
  return WriteTemporaryFile(file, png.data(), png.size(), reason);
}

}  // namespace

bool WriteMaps(const std::vector<MapFile>& maps, std::string* reason) {
  std::vector<TemporaryFile> files(maps.size());
  std::string why;
  // Discards the files in [from, to) and names `map` as the one that failed.
  auto fail = [&](std::size_t map, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) DiscardTemporaryFile(files[i]);
    *reason = maps[map].path + ": map not written: " + why;
    return false;
  };
  // Every map complete on disk before any target is touched.
  for (std::size_t i = 0; i < maps.size(); ++i) {
    // Map i has no temporary file yet, so only those before it are discarded.
    if (!CreateTemporaryFile(maps[i].path, &files[i], &why)) return fail(i, 0, i);
    if (!WritePng(*maps[i].image, files[i], &why) || !CloseTemporaryFile(files[i], &why)) {
      return fail(i, 0, i + 1);
    }
  }
  for (std::size_t i = 0; i < maps.size(); ++i) {
    // Files before i already carry their target names; i and the later ones are still temporary.
    if (!ReplaceTarget(files[i], &why)) return fail(i, i, maps.size());
  }
  return true;
}

std::string MapFileName(const char* pattern, const char* picture) {
  std::string base = picture != nullptr ? picture : "sample";
  const std::size_t folder = base.find_last_of("/\\");
  if (folder != std::string::npos) base.erase(0, folder + 1);
  const std::size_t dot = base.rfind('.');
  // "a.b.png" gives "a.b", while a leading dot is no extension: ".png" stays whole.
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  std::string name = pattern;
  // The search resumes after the inserted name, so a picture itself called "{}" is not expanded
  // again.
  for (std::size_t at = name.find("{}"); at != std::string::npos; at = name.find("{}", at + base.size())) {
    name.replace(at, 2, base);
  }
  return name;
}
