#include "cli/file_identity.h"

#include <cctype>
#include <tuple>

#ifdef _WIN32
#include "platform/win.h"
#else
#include <sys/stat.h>
#endif

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";

// The volume serial and file index: the same for every name of a file,
// whatever its case, its links or its "..".
bool SystemIdentity(const char* path, std::uint64_t* volume, std::uint64_t* index) {
  // No access asked for: only the identity is read. Folders open only with
  // backup semantics.
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return false;
  *volume = info.dwVolumeSerialNumber;
  *index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// Windows finds a name whatever its case; letters beyond ASCII are compared
// as spelled.
std::string FoldCase(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}
#else
constexpr const char* kSeparators = "/";

bool SystemIdentity(const char* path, std::uint64_t* volume, std::uint64_t* index) {
  struct stat info;
  if (stat(path, &info) != 0) return false;  // follows symbolic links to the file they name
  *volume = static_cast<std::uint64_t>(info.st_dev);
  *index = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

std::string FoldCase(std::string name) { return name; }
#endif

}  // namespace

FileIdentity IdentifyFile(const char* path) {
  FileIdentity identity;
  if (SystemIdentity(path, &identity.volume, &identity.index)) {
    identity.kind = FILE_EXISTS;
    return identity;
  }
  // A file yet to be written is known by its folder and its name there.
  const std::string spelled = path;
  const std::size_t cut = spelled.find_last_of(kSeparators);
  // The root ("/x.png", "C:\\x.png") keeps its separator.
  const bool root = cut != std::string::npos && (cut == 0 || spelled[cut - 1] == ':');
  const std::string folder = cut == std::string::npos ? "." : spelled.substr(0, root ? cut + 1 : cut);
  if (SystemIdentity(folder.c_str(), &identity.volume, &identity.index)) {
    identity.kind = FILE_NEW;
    identity.name = FoldCase(cut == std::string::npos ? spelled : spelled.substr(cut + 1));
    return identity;
  }
  identity.kind = FILE_UNRESOLVED;
  identity.name = spelled;
  return identity;
}

bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return std::tie(a.kind, a.volume, a.index, a.name) == std::tie(b.kind, b.volume, b.index, b.name);
}

bool operator<(const FileIdentity& a, const FileIdentity& b) {
  return std::tie(a.kind, a.volume, a.index, a.name) < std::tie(b.kind, b.volume, b.index, b.name);
}
