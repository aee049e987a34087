/*
 * Forks, lets the child do the work and send the returned bytes through a pipe, and collects them
 * in the parent along with the child's resource use. The parent reads to the end of the pipe
 * before it waits: a pipe holds a limited amount, so a child with a large payload would block in
 * write while the parent waited for its exit. The payload may be partial after a failure, so
 * callers test ok first.
 */
#include "bench/child_process.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// write may take just part of the data, so the loop goes on from where it stopped; an interrupted
// call is repeated.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

ChildResult RunInChild(const std::function<std::string()>& work) {
  ChildResult result;
  int channel[2];
  if (pipe(channel) != 0) {
    result.failure = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  // Free heap the parent still holds would serve the child's allocations
  // without new pages, hiding them from its peak; it goes back first.
  malloc_trim(0);
  const pid_t pid = fork();
  if (pid < 0) {
    result.failure = std::string("fork: ") + std::strerror(errno);
    close(channel[0]);
    close(channel[1]);
    return result;
  }
  if (pid == 0) {
    close(channel[0]);
    const std::string payload = work();
    // _exit: the parent's buffered output and exit handlers are not ours to run.
    _exit(WriteAll(channel[1], payload.data(), payload.size()) ? 0 : 3);
  }
  // The parent's copy of the write end must be closed before reading, or read would never report
  // the end of the data.
  close(channel[1]);
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(channel[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero means the child closed its end. Other read errors also stop the loop, and the exit
    // status alone decides ok.
    if (got <= 0) break;
    result.payload.append(buffer, static_cast<std::size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage would mix in children waited for
  // earlier.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peakRssKiB = usage.ru_maxrss;
  result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  // Exit code 3 means the payload could not be written in full, so it counts as a failure.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    result.ok = true;
  } else if (WIFSIGNALED(status)) {
    result.failure = std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                     strsignal(WTERMSIG(status)) + ")";
  } else {
    result.failure = "exit code " + std::to_string(WEXITSTATUS(status));
  }
  return result;
}
