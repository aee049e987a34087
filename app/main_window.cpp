/*
 * Registers and creates the main window and routes its messages. Menu commands and dropped files
 * load a picture and, if that succeeds, restart the analysis. The solver's outcome comes back as a
 * posted message, and accepting a result sets g_nodes, which turns the timer's work from progress
 * text to animation.
 */
#include "app/main_window.h"

#include <commctrl.h>

#include "analysis/thread/analysis_run.h"
#include "analysis/thread/shared_state.h"
#include "app/about_box.h"
#include "app/analysis_start.h"
#include "app/app_state.h"
#include "app/clipboard_copy.h"
#include "app/file_drop.h"
#include "app/picture_loading.h"
#include "app/window_layout.h"
#include "display/shown_views.h"
#include "display/status_text.h"
#include "res/resource.h"

void RegisterMainClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN));
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  windowClass.hbrBackground = nullptr;  // the two images cover what is painted
  windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN);
  windowClass.lpszClassName = g_className;
  // There is no icon 108: the system takes the small icon from group 107.
  windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN_SMALL));
  RegisterClassExA(&windowClass);
}

BOOL InitMainWindow(HINSTANCE instance, int showCommand) {
  InitCommonControls();
  g_hInst = instance;
  // The size is provisional: StartAnalysis fits the window to the picture.
  g_hMainWnd = CreateWindowExA(0, g_className, g_title, MAIN_WINDOW_STYLE, CW_USEDEFAULT, 0, 320, 150,
                               nullptr, nullptr, instance, nullptr);
  if (g_hMainWnd == nullptr) return FALSE;
  // Must exist before the analysis starts, since the layout measures text in this control's font
  // and moves it.
  g_hStatus = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_REALSIZEIMAGE, 0, 10, 320, 40,
                              g_hMainWnd, nullptr, instance, nullptr);
  DragAcceptFiles(g_hMainWnd, TRUE);
  ShowWindow(g_hMainWnd, showCommand);
  UpdateWindow(g_hMainWnd);
  SetTimer(g_hMainWnd, IDT_TICK, 50, nullptr);
  // Without the sample the window still opens and a picture can be loaded later.
  if (LoadSamplePicture(instance)) StartAnalysis(g_hMainWnd);
  return TRUE;
}

static void RedrawViews(HWND window) {
  const RECT views = ViewsRect();
  RedrawWindow(window, &views, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Every 50 ms: the next animation frame, or the solver's progress while no
// result is published.
static void Tick(HWND window) {
  // Null from PrepareAnalysis until AcceptSolverResult publishes a table, so it tells a running
  // analysis from a finished one.
  if (g_nodes != nullptr) {
    AdvanceAnimation();
    RedrawViews(window);
  } else {
    UpdateProgressText();
  }
}

static void Paint(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(window, &paint);
  DrawViews(window, dc);
  EndPaint(window, &paint);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // Posts the WM_QUIT that ends the loop in wWinMain.
      PostQuitMessage(0);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDM_ABOUT:
          // The modal box runs its own message loop, so timer and solver messages still reach this
          // procedure while it is open.
          ShowAboutBox(window);
          return 0;
        case IDM_EXIT:
          DestroyWindow(window);
          return 0;
        case IDM_FILE_LOAD:
          // A cancelled or failed load returns false, and an analysis already running goes on
          // undisturbed.
          if (LoadPictureFromFile(window)) StartAnalysis(window);
          return 0;
        case IDM_FILE_RELOAD:
          if (ReloadPicture(window)) StartAnalysis(window);
          return 0;
        case IDM_COPY_STATUS:
          CopyStatusText(window);
          return 0;
      }
      // Other commands go on to DefWindowProcA.
      break;
    case WM_DROPFILES:
      if (LoadDroppedPicture(window, reinterpret_cast<HDROP>(wParam))) StartAnalysis(window);
      return 0;
    case WM_TIMER:
      Tick(window);
      return 0;
    case WM_MOUSEMOVE: {
      // The probe names picture pixels, whatever the scale of the views.
      std::int32_t x, y;
      // The casts to short keep the sign: 0xFFFF means -1, just outside the client area, not
      // 65535.
      ProbePoint(g_shownViews.layout, static_cast<short>(LOWORD(lParam)),
                 static_cast<short>(HIWORD(lParam)), &x, &y);
      UpdateProbeText(x, y);
      return 0;
    }
    case WM_SOLVER_DONE:
      // A superseded analysis's table is released there and shows nothing.
      if (AcceptSolverResult(wParam, lParam)) {
        // Only after acceptance, when g_nodes and g_nodeCount belong to this analysis.
        PresentResults();
        RedrawViews(window);
      }
      return 0;
    case WM_SOLVER_NOMEM:
      // Only the current analysis's failure is news to the user.
      if (AcceptOutOfMemory(wParam)) ShowOutOfMemory(window, static_cast<std::uint32_t>(wParam));
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
