#include "cli/map_output.h"

#include <cstdio>
#include <vector>

#include "image/png_encoding.h"

bool WritePng(const ImageSurface& surface, const char* path) {
  const std::vector<unsigned char> png = EncodePng(surface);
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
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
