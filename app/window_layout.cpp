#include "app/window_layout.h"

#include <algorithm>
#include <string>

#include "analysis/thread/shared_state.h"
#include "app/app_state.h"
#include "display/shown_views.h"
#include "display/status_text.h"
#include "image/surface_win.h"

namespace {

// Room that the status line's own drawing takes beside its text.
const int kTextMargin = 8;

// The width of the widest status text in the status line's font, every
// digit counted as the font's widest.
int StatusTextWidth(const ConductorGrid* grid) {
  HDC dc = GetDC(g_hStatus);
  if (dc == nullptr) return 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(g_hStatus, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
  char widestDigit = '0';
  int digitWidth = -1;
  for (char digit = '0'; digit <= '9'; ++digit) {
    SIZE size{};
    GetTextExtentPoint32A(dc, &digit, 1, &size);
    if (size.cx > digitWidth) {
      digitWidth = size.cx;
      widestDigit = digit;
    }
  }
  const std::int32_t nodeCount = grid != nullptr ? grid->nodeCount : 0;
  int widest = 0;
  for (std::string text : WidestStatusTexts(g_leftImage.width, g_leftImage.height, nodeCount)) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }, widestDigit);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(g_hStatus, dc);
  return widest + kTextMargin;
}

}  // namespace

void FitWindowToPicture(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT work = monitor.rcWork;
  // The frame around a client area: caption, borders and the menu bar.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, MAIN_WINDOW_STYLE, TRUE);
  const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;

  const ViewLayout layout =
      FitViews(g_leftImage.width, g_leftImage.height, StatusTextWidth(g_grid),
               work.right - work.left - frameWidth, work.bottom - work.top - frameHeight);
  const int outerWidth = layout.clientWidth + frameWidth;
  const int outerHeight = layout.clientHeight + frameHeight;
  // The window stays where it is unless it would reach beyond the work area.
  RECT now{};
  GetWindowRect(window, &now);
  const int left = std::max<int>(work.left, std::min<int>(now.left, work.right - outerWidth));
  const int top = std::max<int>(work.top, std::min<int>(now.top, work.bottom - outerHeight));
  const UINT move = left == now.left && top == now.top ? SWP_NOMOVE : 0;
  SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight, move | SWP_NOZORDER);
  // As wide as the outer frame; the control clips the excess.
  MoveWindow(g_hStatus, 0, layout.viewHeight, outerWidth, STATUS_STRIP_HEIGHT, FALSE);
  ShowPictures(layout);
}

RECT ViewsRect() {
  const ViewLayout& layout = g_shownViews.layout;
  return RECT{0, 0, 2 * layout.viewWidth, layout.viewHeight};
}

void DrawViews(HWND window, HDC dc) {
  const ViewLayout& layout = g_shownViews.layout;
  if (IsReduced(layout)) {
    DrawSurface(g_shownViews.left, dc, 0);
    DrawSurface(g_shownViews.right, dc, layout.viewWidth);
  } else {
    DrawSurfaceScaled(g_leftImage, dc, 0, layout.viewWidth, layout.viewHeight);
    DrawSurfaceScaled(g_rightImage, dc, layout.viewWidth, layout.viewWidth, layout.viewHeight);
  }
  // Beside the views, where the status text is wider than both.
  RECT client{};
  GetClientRect(window, &client);
  const RECT beside{2 * layout.viewWidth, 0, client.right, layout.viewHeight};
  if (beside.right > beside.left) FillRect(dc, &beside, GetSysColorBrush(COLOR_BTNFACE));
}
