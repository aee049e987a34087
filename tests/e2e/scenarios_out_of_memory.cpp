// A picture whose factor does not fit into the address space left to the
// program (the caller limits it, e.g. with ulimit -v): the error box, the
// program alive, and then a small picture analysed as usual.
#include <windows.h>

#include "display/status_text.h"
#include "tests/e2e/scenario.h"

void OutOfMemory(const Context& context, AppProcess& app, Checks& checks) {
  const std::string& big = context.fixtures.tooLargePng;
  if (!LoadThroughDialog(checks, app, big, false)) return;
  // Decoding, the grid and the ordering take a while under the emulator;
  // the factor is allocated before the first front is factored.
  HWND box = WaitTopWindow(app, "#32770", "ERROR", 120000);
  if (!Expect(checks, box != nullptr,
              "no error box within 120 s of loading %s: status \"%s\" (is the address space "
              "limited, e.g. by ulimit -v 4000000?)",
              big.c_str(), WindowText(app.status).c_str())) {
    return;
  }
  char expected[256];
  FormatOutOfMemoryText(expected, sizeof expected, 11994000u);
  // The box is modal to the window, whose ticks go on: no result, phase 0.
  std::string last;
  Expect(checks, WaitStatusText(app, "Create Matrix", 3000, &last),
         "status \"%s\" under the error box, expected \"Create Matrix\"", last.c_str());
  const std::string text = AnswerMessageBox(checks, box, "out-of-memory box");
  Expect(checks, text == expected, "the error box reads \"%s\", expected \"%s\"", text.c_str(),
         expected);
  if (IsWindow(box)) return;
  if (!Expect(checks, WaitForSingleObject(app.info.hProcess, 0) == WAIT_TIMEOUT,
              "the program ended after the error box")) {
    return;
  }

  // The memory of the failed analysis is free again: a small picture works.
  if (!LoadThroughDialog(checks, app, context.fixtures.stripPng, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.stripPng, "Resistance: 3.00", 160, 60);
}
