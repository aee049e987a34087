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
typedef void* LPVOID;
typedef unsigned long DWORD;
typedef std::size_t SIZE_T;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define WM_USER 0x0400
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define IDOK 1
#define MEM_COMMIT 0x00001000u
#define MEM_RESERVE 0x00002000u
#define MEM_RELEASE 0x00008000u
#define PAGE_READWRITE 0x04u

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetWindowTextA(HWND window, LPCSTR text);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
std::uintptr_t _beginthread(void (*start)(void*), unsigned stackSize, void* argument);
int _heapmin();
// Zero-filled pages; only MEM_COMMIT | MEM_RESERVE and MEM_RELEASE of a
// whole allocation are supported.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
#endif
