#include "cli/output_clash.h"

#include <algorithm>
#include <vector>

#include "cli/file_identity.h"
#include "cli/map_output.h"

namespace {

struct NamedFile {
  FileIdentity identity;
  std::string description;  // as the error names it
  bool picture;             // read, not written
};

}  // namespace

bool OutputsDistinct(const CliOptions& options, std::string* error) {
  std::vector<NamedFile> files;
  for (const char* picture : options.pictures) {
    files.push_back({IdentifyFile(picture), std::string("the picture ") + picture, true});
  }
  std::vector<const char*> pictures = options.pictures;
  if (pictures.empty()) pictures.push_back(nullptr);  // the built-in sample
  const struct {
    const char* role;
    const char* pattern;
  } kMaps[] = {{"current map", options.currentMap}, {"potential map", options.potentialMap}};
  for (const char* picture : pictures) {
    for (const auto& map : kMaps) {
      if (map.pattern == nullptr) continue;
      const std::string path = MapFileName(map.pattern, picture);
      std::string description = std::string("the ") + map.role + " " + path;
      if (pictures.size() > 1) description += std::string(" (of ") + picture + ")";
      files.push_back({IdentifyFile(path.c_str()), description, false});
    }
  }
  // One file's names end up side by side, pictures first: a clash is a
  // map next to an equal identity.
  std::stable_sort(files.begin(), files.end(),
                   [](const NamedFile& a, const NamedFile& b) { return a.identity < b.identity; });
  for (std::size_t i = 1; i < files.size(); ++i) {
    if (files[i].picture || !(files[i].identity == files[i - 1].identity)) continue;
    *error = files[i - 1].description + " and " + files[i].description + " are the same file";
    return false;
  }
  return true;
}
