/*
 * Copies parts of the screen into rasters and sends keyboard and mouse input through the system's
 * input queue. Both captures work out a rectangle in screen coordinates and share one copying
 * routine, so whatever covers the window is captured with it. Keys go to the window that has the
 * focus, so a caller brings its window to the front before pressing any. Clicks on a button or
 * close box end by parking the pointer, so that it does not rest over a window.
 */
#include "tests/e2e/screen.h"

namespace {

Raster CaptureScreenRect(int left, int top, int width, int height) {
  Raster raster = MakeRaster(width, height, 0);
  // An empty area, such as the client area of a minimised window, returns before any device
  // context is taken.
  if (width <= 0 || height <= 0) return raster;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    // CAPTUREBLT includes layered windows, which a plain copy may leave out.
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY | CAPTUREBLT);
    // GDI may batch the copy, so it is flushed before the bits are read directly.
    GdiFlush();
    const unsigned char* p = static_cast<const unsigned char*>(bits);
    // Rows of 32-bit pixels need no padding, so one pointer runs through the whole bitmap. The
    // bytes are blue, green, red and one unused.
    for (std::size_t i = 0; i < raster.pixels.size(); ++i, p += 4) {
      raster.pixels[i] = Rgb(p[2], p[1], p[0]);
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return raster;
}

void SendKey(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

}  // namespace

Raster CaptureClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height.
  return CaptureScreenRect(origin.x, origin.y, client.right, client.bottom);
}

Raster CaptureWindow(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  return CaptureScreenRect(frame.left, frame.top, frame.right - frame.left,
                           frame.bottom - frame.top);
}

void ParkPointer() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
}

bool BringToFront(HWND window) {
  // Windows may refuse or delay the change, so it is asked for again every 20 ms, for about 2
  // seconds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (GetForegroundWindow() == window) return true;
    SetForegroundWindow(window);
    Sleep(20);
  }
  return GetForegroundWindow() == window;
}

void PressKey(std::initializer_list<WORD> modifiers, WORD key) {
  for (WORD modifier : modifiers) SendKey(modifier, false);
  SendKey(key, false);
  SendKey(key, true);
  // Releases in reverse order; stepping back before the read makes an empty list send nothing.
  for (auto it = modifiers.end(); it != modifiers.begin();) SendKey(*--it, true);
}

void ClickAt(POINT screenPoint) {
  SetCursorPos(screenPoint.x, screenPoint.y);
  // Both events go in one SendInput call, so no other input gets between press and release.
  INPUT clicks[2]{};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, clicks, sizeof clicks[0]);
}

bool ClickButton(HWND dialog, int id) {
  RECT button{};
  GetWindowRect(GetDlgItem(dialog, id), &button);
  if (!BringToFront(dialog)) return false;
  ClickAt({(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  ParkPointer();
  return true;
}

bool ClickCloseBox(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const int captionHeight = GetSystemMetrics(SM_CYCAPTION);
  // Scans in steps of 2 from the top right corner to the left and down, over two caption heights
  // by four.
  for (int y = frame.top; y < frame.top + 2 * captionHeight; y += 2) {
    for (int x = frame.right - 1; x > frame.right - 4 * captionHeight; x -= 2) {
      DWORD_PTR hit = HTNOWHERE;
      SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 2000, &hit);
      if (hit == HTCLOSE) {
        // The first hit lies at the box's upper right edge, so the click moves 2 pixels inwards.
        ClickAt({x - 2, y + 2});
        ParkPointer();
        return true;
      }
    }
  }
  return false;
}
