// Files written whole or not at all. The bytes go to a new temporary file
// beside the target; only when every write, the flush to disk and the close
// have succeeded is it renamed over the target, in one step. On any failure
// the temporary file is removed and an earlier target stays as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct TemporaryFile {
  std::string path;     // in the target's folder
  std::string target;
  std::intptr_t handle = -1;  // while open: a descriptor, or a HANDLE on Windows
  int slot = -1;              // in the table RemoveTemporaryFiles empties
};

// Creates a temporary file of a name no other file has, in the folder of
// `target`. On failure `reason` says why and nothing is left behind.
bool CreateTemporaryFile(const std::string& target, TemporaryFile* file, std::string* reason);
// Every byte written, or false with `reason`.
bool WriteTemporaryFile(TemporaryFile& file, const void* bytes, std::size_t size, std::string* reason);
// Flushes the file to disk and closes it; a failure of either is reported.
bool CloseTemporaryFile(TemporaryFile& file, std::string* reason);
// Renames the closed file over its target, replacing an earlier one.
bool ReplaceTarget(TemporaryFile& file, std::string* reason);
// Closes the file if it is open and removes it.
void DiscardTemporaryFile(TemporaryFile& file);

// Removes every temporary file not yet renamed into place. Safe to call
// from a signal handler (SIGINT, SIGTERM) and from a console control
// handler's thread: it reads a fixed table of names with lock-free atomics
// and calls only unlink (DeleteFileA on Windows). A file still being written
// then fails to be renamed, and the program is meant to exit.
void RemoveTemporaryFiles();
