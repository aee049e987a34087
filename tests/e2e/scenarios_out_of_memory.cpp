// A picture whose matrix does not fit into the address space left to the
// program (the caller limits it, e.g. with ulimit -v): the error box, then
// a small picture analysed as usual.
#include <windows.h>

#include "tests/e2e/scenario.h"

void OutOfMemory(const Context& context, AppProcess& app, Checks& checks) {
  const Raster& big = context.fixtures.slowRaster;
  if (!LoadThroughDialog(checks, app, context.fixtures.slowPng, false)) return;
  HWND box = WaitTopWindow(app, "#32770", "ERROR", 60000);
  if (!Expect(checks, box != nullptr,
              "no error box within 60 s of loading %s: status \"%s\" (is the address space "
              "limited, e.g. by ulimit -v 4000000?)",
              context.fixtures.slowPng.c_str(), WindowText(app.status).c_str())) {
    return;
  }
  // 49000 x 49000 doubles are 17.89 GB.
  const char expected[] =
      "Not enough memory for 49000x49000 matrix. (17.89GB)\r\nPlease reduce conductor surface..";
  // The box is modal to the window, whose ticks go on: no result, phase 0.
  std::string last;
  Expect(checks, WaitStatusText(app, "Create Matrix", 3000, &last),
         "status \"%s\" under the error box, expected \"Create Matrix\"", last.c_str());
  const std::string text = AnswerMessageBox(checks, box, "out-of-memory box");
  Expect(checks, text == expected, "the error box reads \"%s\", expected \"%s\"", text.c_str(),
         expected);
  if (IsWindow(box)) return;

  // The views keep the picture, unanalysed; mouse moves change nothing.
  ExpectUnanalysed(checks, app, big, "after the error box");

  // The memory of the failed matrix is free again: a small picture works.
  if (!LoadThroughDialog(checks, app, context.fixtures.stripPng, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.stripPng, "Resistance: 3.00", 160, 60);
}
