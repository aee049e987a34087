// File > Load through the real open-file dialog.
#include "tests/e2e/scenario.h"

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
  // No node table: mouse moves change nothing, not even to a resistance.
  ExpectUnanalysed(checks, app, context.fixtures.noConductorRaster, "picture without conductor");
}

void LoadCancelled(const Context&, AppProcess& app, Checks& checks) {
  const std::string status = WindowText(app.status);
  if (!LoadThroughDialog(checks, app, "", false)) return;
  ExpectUnchanged(checks, app, status, "File > Load cancelled");
}
