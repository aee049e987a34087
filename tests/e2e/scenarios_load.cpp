// File > Load through the real open-file dialog.
#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// The loaded picture is analysed: its resistance, a window fitted to it and
// the current-density map the portable code computes for it.
void ExpectAnalysed(Checks& checks, const AppProcess& app, const std::string& path,
                    const char* resistance, int width, int height) {
  std::string last;
  if (!Expect(checks, WaitStatusText(app, resistance, 60000, &last),
              "after loading %s: status \"%s\", expected \"%s\"", path.c_str(), last.c_str(),
              resistance)) {
    return;
  }
  const SIZE client = ClientSize(app.main);
  Expect(checks, client.cx == 2 * width && client.cy == height + 28,
         "after loading %s: client area %ld x %ld, expected %d x %d", path.c_str(), client.cx,
         client.cy, 2 * width, height + 28);
  std::string error;
  if (!Expect(checks, AnalyseReference(path, &error), "%s", error.c_str())) return;
  ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half against the current-density map");
}

// Nothing changed: window size, status line and the sample's map, and no
// analysis started (its first tick would write a progress text within
// 50 ms).
void ExpectUnchanged(Checks& checks, const AppProcess& app, const std::string& statusBefore,
                     const char* what) {
  const SIZE client = ClientSize(app.main);
  Expect(checks, client.cx == 2 * kSampleWidth && client.cy == kSampleHeight + 28,
         "%s: client area %ld x %ld, expected it unchanged at 400 x 228", what, client.cx,
         client.cy);
  Sleep(250);
  Expect(checks, WindowText(app.status) == statusBefore,
         "%s: status \"%s\", expected it unchanged at \"%s\"", what,
         WindowText(app.status).c_str(), statusBefore.c_str());
  std::string error;
  if (Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) {
    ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half against the sample's map");
  }
}

}  // namespace

void LoadPngStrip(const Context& context, AppProcess& app, Checks& checks) {
  if (!LoadThroughDialog(checks, app, context.fixtures.stripPng, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.stripPng, "Resistance: 3.00", 160, 60);
}

void LoadGifStrip(const Context& context, AppProcess& app, Checks& checks) {
  if (!LoadThroughDialog(checks, app, context.fixtures.stripGif, true)) return;
  ExpectAnalysed(checks, app, context.fixtures.stripGif, "Resistance: 4.08", 120, 50);
}

void LoadPalettedBmpStrip(const Context& context, AppProcess& app, Checks& checks) {
  if (!LoadThroughDialog(checks, app, context.fixtures.stripBmp, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.stripBmp, "Resistance: 0.500", 100, 80);
}

void LoadSeparateConductor(const Context& context, AppProcess& app, Checks& checks) {
  if (!LoadThroughDialog(checks, app, context.fixtures.separatePng, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.separatePng, "Resistance: 3.00", 160, 60);
  const std::string text = "Separate Conductor at (" + std::to_string(kSeparateX) + "," +
                           std::to_string(kSeparateY) + ")";
  ExpectProbe(checks, app, kSeparateX, kSeparateY, text);
  ExpectProbe(checks, app, 0, 0, "Resistance: 3.00");
  ExpectProbe(checks, app, kSeparateX + 160, kSeparateY, text);
}

void LoadNoConductor(const Context& context, AppProcess& app, Checks& checks) {
  if (!LoadThroughDialog(checks, app, context.fixtures.noConductor, false)) return;
  std::string last;
  if (!Expect(checks, WaitStatusText(app, "Create Matrix", 10000, &last),
              "picture without conductor: status \"%s\", expected \"Create Matrix\"",
              last.c_str())) {
    return;
  }
  const Raster& picture = context.fixtures.noConductorRaster;
  const SIZE client = ClientSize(app.main);
  Expect(checks, client.cx == 2 * picture.width && client.cy == picture.height + 28,
         "picture without conductor: client area %ld x %ld, expected %d x %d", client.cx, client.cy,
         2 * picture.width, picture.height + 28);
  ExpectShown(checks, app, 0, picture, "left half against the picture");
  ExpectShown(checks, app, picture.width, picture, "right half against the picture");
  // No node table: mouse moves change nothing, not even to a resistance.
  PostMessageA(app.main, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  SyncWithApp(app);
  Sleep(150);
  Expect(checks, WindowText(app.status) == "Create Matrix",
         "picture without conductor, mouse over insulator: status \"%s\", expected \"Create Matrix\"",
         WindowText(app.status).c_str());
}

void LoadCancelled(const Context&, AppProcess& app, Checks& checks) {
  const std::string status = WindowText(app.status);
  if (!LoadThroughDialog(checks, app, "", false)) return;
  ExpectUnchanged(checks, app, status, "File > Load cancelled");
}

void LoadNotAPicture(const Context& context, AppProcess& app, Checks& checks) {
  const std::string status = WindowText(app.status);
  if (!LoadThroughDialog(checks, app, context.fixtures.notAPicture, false)) return;
  ExpectUnchanged(checks, app, status, "File > Load of a text file");
}
