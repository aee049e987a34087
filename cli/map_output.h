// Writing view images as 24-bit PNG files, and naming them.
#pragma once
#include <string>
#include <vector>

#include "image/image_surface.h"

struct MapFile {
  const ImageSurface* image;
  std::string path;
};

// Writes a picture's maps whole or not at all: each is encoded into a
// temporary file beside its target, and only when all of them are complete
// are they renamed over their targets. On a failure `reason` names the map
// and says why, and no temporary file is left. Only a rename that fails
// after an earlier one succeeded (a target locked or replaced by a folder
// meanwhile) leaves that earlier map in place: complete and of this
// picture, its old file already replaced.
bool WriteMaps(const std::vector<MapFile>& maps, std::string* reason);

// The map file of `picture` (null: the built-in sample, named "sample"):
// each {} in `pattern` replaced by the picture's file name without folder
// and extension.
std::string MapFileName(const char* pattern, const char* picture);
