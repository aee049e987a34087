// The one way portable code reaches the window system: the real <windows.h>
// on Windows; elsewhere our own declarations of exactly the calls it makes,
// implemented by a headless window with a posted-message queue.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <malloc.h>
#include <process.h>
#else
#include <cstddef>
#include <cstdint>

typedef struct HeadlessWindow* HWND;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef unsigned int UINT;
typedef int BOOL;
typedef const char* LPCSTR;
typedef unsigned long DWORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define WM_USER 0x0400
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define IDOK 1

typedef struct {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
} MSG;

typedef struct {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  std::uint64_t ullTotalPhys;
  std::uint64_t ullAvailPhys;
  std::uint64_t ullTotalPageFile;
  std::uint64_t ullAvailPageFile;
  std::uint64_t ullTotalVirtual;
  std::uint64_t ullAvailVirtual;
  std::uint64_t ullAvailExtendedVirtual;
} MEMORYSTATUSEX;

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetWindowTextA(HWND window, LPCSTR text);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// (uintptr_t)-1 when no thread could be started.
std::uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* argument);
int _heapmin();
// The page file is the memory the system still has (RAM and swap), the
// virtual figures the address-space limit and what the process has mapped.
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);
#endif
