#include "cli/map_output.h"

#include <cstdint>
#include <cstdlib>

#include "cli/safe_file.h"

#define STB_IMAGE_WRITE_STATIC
// Only the encoder into memory: every file write is ours, and checked.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct PngSink {
  TemporaryFile* file;
  std::string* reason;
  bool written;
};

// The encoder hands over its bytes here, so that every write is checked.
void WritePngBytes(void* context, void* bytes, int size) {
  auto* sink = static_cast<PngSink*>(context);
  if (sink->written) sink->written = WriteTemporaryFile(*sink->file, bytes, static_cast<std::size_t>(size), sink->reason);
}

bool EncodePng(const ImageSurface& surface, TemporaryFile& file, std::string* reason) {
  *reason = "no picture to write";
  if (!HoldsBitmap(surface)) return false;
  *reason = "not enough memory to encode the map";
  const std::size_t rowBytes = static_cast<std::size_t>(surface.width) * 3;
  // The encoder wants top-down RGB rows; the surface keeps a DIB's layout.
  auto* rgb = static_cast<unsigned char*>(std::malloc(rowBytes * static_cast<std::size_t>(surface.height)));
  if (rgb == nullptr) return false;
  unsigned char* p = rgb;
  for (std::int32_t y = 0; y < surface.height; ++y) {
    for (std::int32_t x = 0; x < surface.width; ++x) {
      const std::uint32_t colour = ReadPixel(surface, x, y);  // 0x00BBGGRR
      *p++ = static_cast<unsigned char>(colour);
      *p++ = static_cast<unsigned char>(colour >> 8);
      *p++ = static_cast<unsigned char>(colour >> 16);
    }
  }
  PngSink sink{&file, reason, true};
  const bool encoded = stbi_write_png_to_func(WritePngBytes, &sink, surface.width, surface.height, 3, rgb,
                                              static_cast<int>(rowBytes)) != 0;
  std::free(rgb);
  return encoded && sink.written;
}

}  // namespace

bool WriteMaps(const std::vector<MapFile>& maps, std::string* reason) {
  std::vector<TemporaryFile> files(maps.size());
  std::string why;
  auto fail = [&](std::size_t map, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) DiscardTemporaryFile(files[i]);
    *reason = maps[map].path + ": map not written: " + why;
    return false;
  };
  // Every map complete on disk before any target is touched.
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (!CreateTemporaryFile(maps[i].path, &files[i], &why)) return fail(i, 0, i);
    if (!EncodePng(*maps[i].image, files[i], &why) || !CloseTemporaryFile(files[i], &why)) {
      return fail(i, 0, i + 1);
    }
  }
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (!ReplaceTarget(files[i], &why)) return fail(i, i, maps.size());
  }
  return true;
}

std::string MapFileName(const char* pattern, const char* picture) {
  std::string base = picture != nullptr ? picture : "sample";
  const std::size_t folder = base.find_last_of("/\\");
  if (folder != std::string::npos) base.erase(0, folder + 1);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  std::string name = pattern;
  for (std::size_t at = name.find("{}"); at != std::string::npos; at = name.find("{}", at + base.size())) {
    name.replace(at, 2, base);
  }
  return name;
}
