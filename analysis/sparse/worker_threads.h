// The one way the sparse engine starts threads, and what happens when the
// system will not start one.
#pragma once
#include <system_error>
#include <thread>

// The most threads the sparse engine uses.
constexpr int SPARSE_MAX_THREADS = 64;

// Runs work(0) .. work(count - 1), each once: work(0) on the calling
// thread, the others on threads of their own, then waits for all. A share
// whose thread cannot start (or beyond SPARSE_MAX_THREADS) is done on the
// calling thread after work(0), so a run gives the same result however
// many threads started; work that takes its items from a shared counter
// finds none left by then.
template <typename Work>
void RunOnThreads(int count, Work work) {
  std::thread helpers[SPARSE_MAX_THREADS];
  int started = 1;
  for (; started < count && started < SPARSE_MAX_THREADS; ++started) {
    try {
      helpers[started] = std::thread(work, started);
    } catch (const std::system_error&) {
      break;
    }
  }
  work(0);
  for (int k = started; k < count; ++k) work(k);
  for (int k = 1; k < started; ++k) helpers[k].join();
}
