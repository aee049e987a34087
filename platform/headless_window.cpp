#include "platform/headless_window.h"

#include <malloc.h>

#include <atomic>
#include <system_error>
#include <thread>

std::vector<ShownMessageBox> HeadlessMessageBoxes(HWND window) {
  std::lock_guard<std::mutex> hold(window->lock);
  return window->boxes;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == nullptr) return FALSE;
  // Notify under the lock: once the waiter can see the message it may
  // destroy the window, so the poster must be done with it by then.
  std::lock_guard<std::mutex> hold(window->lock);
  window->queue.push_back({window, message, wParam, lParam});
  window->posted.notify_one();
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (window == nullptr) return FALSE;
  std::lock_guard<std::mutex> hold(window->lock);
  window->text = text ? text : "";
  return TRUE;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (owner != nullptr) {
    std::lock_guard<std::mutex> hold(owner->lock);
    owner->boxes.push_back({text ? text : "", caption ? caption : "", type});
  }
  // Nobody is there to click: the box counts as confirmed at once.
  return IDOK;
}

std::uintptr_t _beginthread(void (*start)(void*), unsigned, void* argument) {
  try {
    std::thread(start, argument).detach();
  } catch (const std::system_error&) {
    return static_cast<std::uintptr_t>(-1);  // no stack or no thread to be had
  }
  return 1;
}

static std::atomic<int> g_heapMinCount{0};

int HeadlessHeapMinCount() { return g_heapMinCount.load(); }

int _heapmin() {
#ifndef __EMSCRIPTEN__
  malloc_trim(0);  // a WebAssembly memory never shrinks: nothing to return there
#endif
  ++g_heapMinCount;
  return 0;
}
