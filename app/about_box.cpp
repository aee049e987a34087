/*
 * Shows the modal About box; the call returns once AboutDlgProc has ended the dialog.
 */
#include "app/about_box.h"

#include "app/app_state.h"
#include "res/resource.h"

void ShowAboutBox(HWND owner) {
  DialogBoxParamA(g_hInst, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutDlgProc, 0);
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;  // the system focuses the default button
    case WM_COMMAND:
      // IDCANCEL also arrives for Escape and the caption's close button.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      break;
  }
  return FALSE;
}
