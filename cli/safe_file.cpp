#include "cli/safe_file.h"

#include <atomic>
#include <cstring>

#ifdef _WIN32
#include "platform/win.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

// A few maps are in flight at a time (two a picture); the names live in
// static storage so that a signal handler can read them.
constexpr int kSlots = 8;
constexpr std::size_t kPathBytes = 4096;
char g_temporaryPaths[kSlots][kPathBytes];
std::atomic<bool> g_temporaryLive[kSlots];
static_assert(std::atomic<bool>::is_always_lock_free, "the table is read from a signal handler");

// A slot is taken before its file is created, so no created file is ever
// missing from the table; -1 when none is free or the name is too long.
int RegisterTemporary(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_temporaryLive[slot].load(std::memory_order_acquire)) continue;
    std::memcpy(g_temporaryPaths[slot], path.c_str(), path.size() + 1);
    g_temporaryLive[slot].store(true, std::memory_order_release);
    return slot;
  }
  return -1;
}

void Unregister(TemporaryFile& file) {
  if (file.slot >= 0) g_temporaryLive[file.slot].store(false, std::memory_order_release);
  file.slot = -1;
}

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";

std::string SystemReason() {
  const DWORD error = GetLastError();
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) --length;
  if (length == 0) return "system error " + std::to_string(error);
  return std::string(text, length);
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

// Open for writing; others may delete it, so a control handler can remove
// it while it is still open.
std::intptr_t CreateNew(const char* path, bool* exists) {
  HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  *exists = handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS;
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

bool WriteAll(std::intptr_t handle, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle), bytes, part, &written, nullptr)) return false;
    if (written != part) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes += written;
    size -= written;
  }
  return true;
}

bool FlushAndClose(std::intptr_t handle, std::string* reason) {
  bool closed = true;
  if (!FlushFileBuffers(reinterpret_cast<HANDLE>(handle))) {
    *reason = SystemReason();
    closed = false;
  }
  if (!CloseHandle(reinterpret_cast<HANDLE>(handle)) && closed) {
    *reason = SystemReason();
    closed = false;
  }
  return closed;
}

void CloseQuietly(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }
bool Rename(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
void Remove(const char* path) { DeleteFileA(path); }
#else
constexpr const char* kSeparators = "/";

std::string SystemReason() { return std::strerror(errno); }

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

std::intptr_t CreateNew(const char* path, bool* exists) {
  const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  *exists = descriptor < 0 && errno == EEXIST;
  return descriptor;
}

bool WriteAll(std::intptr_t handle, const unsigned char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(static_cast<int>(handle), bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// fsync reports what the file system could not store after write() took
// the bytes (a full disk on delayed allocation, a network share).
bool FlushAndClose(std::intptr_t handle, std::string* reason) {
  bool closed = true;
  if (fsync(static_cast<int>(handle)) != 0) {
    *reason = SystemReason();
    closed = false;
  }
  if (close(static_cast<int>(handle)) != 0 && closed) {
    *reason = SystemReason();
    closed = false;
  }
  return closed;
}

void CloseQuietly(std::intptr_t handle) { close(static_cast<int>(handle)); }
bool Rename(const char* from, const char* to) { return rename(from, to) == 0; }
void Remove(const char* path) { unlink(path); }
#endif

}  // namespace

bool CreateTemporaryFile(const std::string& target, TemporaryFile* file, std::string* reason) {
  const std::size_t cut = target.find_last_of(kSeparators);
  const std::string folder = cut == std::string::npos ? "" : target.substr(0, cut + 1);
  // Part of the target's name says whose it is; short enough that the
  // suffix keeps the name within the file system's limit.
  const std::string base = target.substr(folder.size(), 100);
  for (int attempt = 0; attempt < 100; ++attempt) {
    TemporaryFile candidate;
    candidate.target = target;
    candidate.path = folder + "." + base + "." + std::to_string(ProcessId()) + "-" + std::to_string(attempt) + ".tmp";
    candidate.slot = RegisterTemporary(candidate.path);
    if (candidate.slot < 0) {
      *reason = "no room to keep track of a temporary file";
      return false;
    }
    bool exists = false;
    candidate.handle = CreateNew(candidate.path.c_str(), &exists);
    if (candidate.handle != -1) {
      *file = candidate;
      return true;
    }
    *reason = SystemReason();
    Unregister(candidate);
    if (!exists) return false;
  }
  *reason = "no free name for a temporary file";
  return false;
}

bool WriteTemporaryFile(TemporaryFile& file, const void* bytes, std::size_t size, std::string* reason) {
  if (WriteAll(file.handle, static_cast<const unsigned char*>(bytes), size)) return true;
  *reason = SystemReason();
  return false;
}

bool CloseTemporaryFile(TemporaryFile& file, std::string* reason) {
  const std::intptr_t handle = file.handle;
  file.handle = -1;
  return FlushAndClose(handle, reason);
}

bool ReplaceTarget(TemporaryFile& file, std::string* reason) {
  if (!Rename(file.path.c_str(), file.target.c_str())) {
    *reason = SystemReason();
    return false;
  }
  // Unregistered only now: a signal before the rename must still find it.
  Unregister(file);
  return true;
}

void DiscardTemporaryFile(TemporaryFile& file) {
  if (file.handle != -1) CloseQuietly(file.handle);
  file.handle = -1;
  Remove(file.path.c_str());
  Unregister(file);
}

void RemoveTemporaryFiles() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (g_temporaryLive[slot].exchange(false, std::memory_order_acq_rel)) Remove(g_temporaryPaths[slot]);
  }
}
