// Entry point: resources, window, then the message loop until WM_QUIT.
#include "app/app_state.h"
#include "app/main_window.h"
#include "res/resource.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  // Both strings must be loaded first: registering the class reads g_className, and creating the
  // window reads both.
  LoadStringA(instance, IDS_TITLE, g_title, sizeof g_title);
  LoadStringA(instance, IDS_CLASS, g_className, sizeof g_className);
  RegisterMainClass(instance);
  if (!InitMainWindow(instance, showCommand)) return 0;

  HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_MAIN));
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) != 0) {
    // A translated accelerator has already been delivered as a command, so dispatching its key
    // message too would handle the key twice.
    if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return static_cast<int>(msg.wParam);
}
