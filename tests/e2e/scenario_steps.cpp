// Steps the scenarios share: screen comparisons, mouse probes, the
// open-file dialog and what a load must leave behind.
#include <windows.h>
#include <dlgs.h>

#include <algorithm>

#include "display/view_layout.h"
#include "res/resource.h"
#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

// Drives the running program with window messages, key presses and clicks, and records in Checks
// whether its screen and status line agree with the reference analysis. A load goes through
// OpenLoadDialog and then ChooseInDialog, which succeeds only once the dialog is gone and the
// program answers again. ExpectAnalysed, ExpectUnanalysed or ExpectUnchanged then judges the
// result. The first two derive the zoom from the window size, because the expected picture must be
// enlarged by it before the comparison. AnalyseReference leaves its result in shared state, so it
// has to run before ReferenceLeftImage is read.
const char kSampleResistance[] = "Resistance: 3.12";

namespace {

void ExpectSameImage(Checks& checks, const Raster& got, const Raster& expected, const char* what) {
  // The loops below use the bounds of `got` for both images, so a difference in size has to end
  // the comparison here.
  if (!Expect(checks, got.width == expected.width && got.height == expected.height,
              "%s: %d x %d pixels, expected %d x %d", what, got.width, got.height,
              expected.width, expected.height)) {
    return;
  }
  int differing = 0, firstX = 0, firstY = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      // The old value of the counter is 0 just for the first differing pixel in row order, so that
      // position is kept while later ones are only counted.
      if (PixelAt(got, x, y) != PixelAt(expected, x, y) && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  // The arguments are evaluated even when the images agree. The conditional then passes 0 instead
  // of reading a pixel, which an image of 0 x 0 would not have.
  Expect(checks, differing == 0,
         "%s: %d pixels differ, the first at (%d,%d): 0x%06X on the screen, expected 0x%06X", what,
         differing, firstX, firstY, differing ? PixelAt(got, firstX, firstY) : 0,
         differing ? PixelAt(expected, firstX, firstY) : 0);
}

}  // namespace

bool ExpectShown(Checks& checks, const AppProcess& app, int left, const Raster& expected,
                 const char* what) {
  Raster shown;
  const DWORD start = GetTickCount();
  // The body runs at least once, so `shown` holds a real capture when the loop gives up and the
  // difference is reported.
  do {
    shown = CropRaster(CaptureClient(app.main), left, 0, expected.width, expected.height);
    if (shown.width == expected.width && shown.height == expected.height &&
        shown.pixels == expected.pixels) {
      return true;
    }
    // The tick difference in the loop condition is unsigned and survives a wrap of the counter: a
    // start of 0xFFFFFFF0 and a current value of 0x10 give 32 ms.
    Sleep(50);
  } while (GetTickCount() - start < 5000);
  // A match returns above without recording a check. Here the last capture is compared once more,
  // pixel by pixel, to turn the timeout into a failure that names the first wrong pixel.
  ExpectSameImage(checks, shown, expected, what);
  return false;
}

bool ExpectProbe(Checks& checks, const AppProcess& app, int x, int y, const std::string& expected) {
  // The message carries client coordinates, x in the low word and y in the high word. The real
  // cursor stays where it is and the window need not be in front.
  PostMessageA(app.main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  std::string last;
  // Waited for first: an argument's c_str() may be taken before the wait.
  const bool shown = WaitStatusText(app, expected, 3000, &last);
  return Expect(checks, shown,
                "mouse at (%d,%d): status \"%s\", expected \"%s\"", x, y, last.c_str(),
                expected.c_str());
}

namespace {

// Stops the enumeration at the first edit control and stores its handle through `param`. Without a
// match the caller's handle keeps its value, which is null in FileNameField.
BOOL CALLBACK FindEdit(HWND child, LPARAM param) {
  char className[16] = {0};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Edit") != 0) return TRUE;
  *reinterpret_cast<HWND*>(param) = child;
  return FALSE;
}

// The file name field: an edit control, or the edit inside the combo box
// (Wine nests it in a ComboBoxEx32 and its ComboBox).
HWND FileNameField(HWND dialog) {
  HWND field = GetDlgItem(dialog, edt1);
  HWND combo = GetDlgItem(dialog, cmb13);
  if (field == nullptr && combo != nullptr) {
    // EnumChildWindows also visits children of children, so the edit is found however deep it is
    // nested in the combo box. If neither control exists the result is null, which ChooseInDialog
    // reports.
    EnumChildWindows(combo, FindEdit, reinterpret_cast<LPARAM>(&field));
  }
  return field;
}

// Joins the texts of all static controls in enumeration order, with no separator between them.
BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
  char className[16] = {0};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Static") == 0) *reinterpret_cast<std::string*>(param) += WindowText(child);
  return TRUE;
}

// Appends one entry such as ` Button#1"Open"`. The leading space separates the entries, which is
// why the message that prints them has none after "among:".
BOOL CALLBACK DescribeChild(HWND child, LPARAM param) {
  char className[64] = {0};
  GetClassNameA(child, className, sizeof className);
  *reinterpret_cast<std::string*>(param) += " " + std::string(className) + "#" +
                                             std::to_string(GetDlgCtrlID(child)) + "\"" +
                                             WindowText(child) + "\"";
  return TRUE;
}

}  // namespace

HWND OpenLoadDialog(Checks& checks, const AppProcess& app) {
  // Posted, not sent: the command handler stays inside the modal dialog, so a sent message would
  // not return until the dialog had closed.
  PostMessageA(app.main, WM_COMMAND, IDM_FILE_LOAD, 0);
  HWND dialog = WaitTopWindow(app, "#32770", "Open 2D Resistance Picture", 15000);
  Expect(checks, dialog != nullptr,
         "File > Load: no dialog \"Open 2D Resistance Picture\" within 15 s");
  return dialog;
}

bool ChooseInDialog(Checks& checks, const AppProcess& app, HWND dialog, const std::string& path,
                    bool pressEnter) {
  if (path.empty()) {
    // This is the notification a button gives its parent when clicked. Posting it keeps the driver
    // from blocking on whatever the program does next.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
  } else {
    HWND field = FileNameField(dialog);
    if (field == nullptr) {
      std::string children;
      EnumChildWindows(dialog, DescribeChild, reinterpret_cast<LPARAM>(&children));
      Expect(checks, false, "open-file dialog: no file name field among:%s", children.c_str());
      return false;
    }
    DWORD_PTR result = 0;
    // The system carries the string of WM_SETTEXT over to the other process, so a local pointer
    // will do. The timeout keeps a hanging dialog from hanging the driver.
    SendMessageTimeoutA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()),
                        SMTO_NORMAL, 5000, &result);
    if (pressEnter) {
      // The key press goes to the window that has the focus, so the dialog must be in front first.
      // The posted click in the other branch doesn't depend on that.
      Expect(checks, BringToFront(dialog), "open-file dialog cannot be brought to the front");
      PressKey({}, VK_RETURN);
    } else {
      HWND open = GetDlgItem(dialog, IDOK);
      Expect(checks, WindowText(open) == "&Open" || WindowText(open) == "Open",
             "open-file dialog: the default button reads \"%s\"", WindowText(open).c_str());
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(open));
    }
  }
  // Both ways of closing meet here. The dialog must be gone before the program is asked to answer,
  // since the file is handled after the dialog returns.
  if (!Expect(checks, WaitWindowGone(dialog, 15000),
              "open-file dialog still open 15 s after %s", path.empty() ? "Cancel" : path.c_str())) {
    return false;
  }
  // The load runs inside the command handler: once the program answers
  // again, the file has been read or refused.
  return Expect(checks, SyncWithApp(app), "the program does not answer after the dialog closed");
}

bool LoadThroughDialog(Checks& checks, const AppProcess& app, const std::string& path,
                       bool pressEnter) {
  HWND dialog = OpenLoadDialog(checks, app);
  // A missing dialog has already been recorded by OpenLoadDialog, so it only ends the step here.
  return dialog != nullptr && ChooseInDialog(checks, app, dialog, path, pressEnter);
}

std::string AnswerMessageBox(Checks& checks, HWND box, const char* what) {
  // The icon is a static control without text.
  std::string text;
  // The text has to be collected before OK is pressed, because the controls disappear with the
  // box.
  EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
  Expect(checks, ClickButton(box, IDOK), "%s: the message box cannot be brought to the front",
         what);
  Expect(checks, WaitWindowGone(box, 10000), "%s: the message box is still open 10 s after OK",
         what);
  return text;
}

// Works out the zoom from the height left above the status strip and returns it, or 0 after
// recording a failure. Callers must stop at 0, as no expected image can be built from it.
int ExpectFitted(Checks& checks, const AppProcess& app, int width, int height, const char* what) {
  const SIZE client = ClientSize(app.main);
  const long viewHeight = client.cy - STATUS_STRIP_HEIGHT;
  const int zoom = static_cast<int>(viewHeight / height);
  // A picture too narrow for its texts is enlarged by the largest whole
  // factor that keeps a view within 200 x 200; only then may the window be
  // wider than the two views.
  const int largest = std::max(1, std::min(200 / width, 200 / height));
  const long views = 2L * width * zoom;
  // The division above drops a remainder, so the height is multiplied back to reject a view that
  // isn't a whole multiple. A zoom between 1 and the largest factor fails: with a largest factor
  // of 5, a zoom of 3 is refused.
  if (!Expect(checks,
              zoom >= 1 && viewHeight == static_cast<long>(zoom) * height && client.cx >= views &&
                  ((zoom == 1 && client.cx == views) || zoom == largest),
              "%s: client area %ld x %ld for a %d x %d picture: neither %ld x %d nor views enlarged "
              "%d times", what, client.cx, client.cy, width, height, 2L * width, height + STATUS_STRIP_HEIGHT, largest)) {
    return 0;
  }
  return zoom;
}

void ExpectAnalysed(Checks& checks, const AppProcess& app, const std::string& path,
                    const std::string& resistance, int width, int height) {
  std::string last;
  // The resistance appears when the analysis is done, so the window and the map are examined only
  // after it.
  const bool shown = WaitStatusText(app, resistance, 60000, &last);
  if (!Expect(checks, shown,
              "after loading %s: status \"%s\", expected \"%s\"", path.c_str(), last.c_str(),
              resistance.c_str())) {
    return;
  }
  const int zoom = ExpectFitted(checks, app, width, height, path.c_str());
  std::string error;
  if (zoom == 0 || !Expect(checks, AnalyseReference(path, &error), "%s", error.c_str())) return;
  ExpectShown(checks, app, 0, EnlargeRaster(ReferenceLeftImage(), zoom),
              "left half against the current-density map");
}

void ExpectUnanalysed(Checks& checks, const AppProcess& app, const Raster& picture, const char* what) {
  const int zoom = ExpectFitted(checks, app, picture.width, picture.height, what);
  if (zoom == 0) return;
  const Raster shown = EnlargeRaster(picture, zoom);
  // The right half begins at the width of the enlarged picture, not of the original one.
  ExpectShown(checks, app, 0, shown, "left half against the picture");
  ExpectShown(checks, app, shown.width, shown, "right half against the picture");
  PostMessageA(app.main, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  // The status is expected to stay as it is, so waiting for the text could succeed at once on what
  // already stands there. The program is given time to react first, and the text is read
  // afterwards.
  SyncWithApp(app);
  Sleep(150);
  Expect(checks, WindowText(app.status) == "Create Matrix",
         "%s, after a mouse move: status \"%s\", expected \"Create Matrix\"", what,
         WindowText(app.status).c_str());
}

// On success this leaves the sample as the reference result, and LoadHostile relies on that when
// it looks up a node to probe after a refused file.
void ExpectUnchanged(Checks& checks, const AppProcess& app, const std::string& statusBefore,
                     const char* what) {
  const SIZE client = ClientSize(app.main);
  Expect(checks, client.cx == 2 * kSampleWidth && client.cy == kSampleHeight + STATUS_STRIP_HEIGHT,
         "%s: client area %ld x %ld, expected it unchanged at %d x %d", what, client.cx, client.cy,
         2 * kSampleWidth, kSampleHeight + STATUS_STRIP_HEIGHT);
  // Several times the 50 ms within which a started analysis would have written its first progress
  // text.
  Sleep(250);
  Expect(checks, WindowText(app.status) == statusBefore,
         "%s: status \"%s\", expected it unchanged at \"%s\"", what,
         WindowText(app.status).c_str(), statusBefore.c_str());
  std::string error;
  if (Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) {
    ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half against the sample's map");
  }
}
