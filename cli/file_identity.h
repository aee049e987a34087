// Which file a name stands for, as the file system knows it rather than as
// it is spelled: "p.png", "sub/../p.png", a symbolic link to it and a hard
// link of it are one file. Outputs are compared with inputs by this.
#pragma once
#include <cstdint>
#include <string>

enum FileIdentityKind {
  FILE_EXISTS,      // volume and index of the file itself
  FILE_NEW,         // no such file: volume and index of its folder, plus its name
  FILE_UNRESOLVED,  // not even the folder is found: the name as spelled
};

struct FileIdentity {
  FileIdentityKind kind = FILE_UNRESOLVED;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::string name;  // FILE_NEW: the name in its folder (case-folded on Windows); FILE_UNRESOLVED: the path
};

FileIdentity IdentifyFile(const char* path);

// Equal identities are one file; the order only groups them for a search.
bool operator==(const FileIdentity& a, const FileIdentity& b);
bool operator<(const FileIdentity& a, const FileIdentity& b);
