// The sample picture as the program shows it after start-up.
#include "analysis/thread/shared_state.h"
#include "display/view_layout.h"
#include "tests/e2e/picture_files.h"
#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// A text shorter than the prefix needs no length check: compare cuts the range to what is there,
// and the shorter piece then compares unequal.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The size test has to come first: for a suffix longer than the text the unsigned subtraction
// would wrap, and compare would throw for a position past the end.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string At(int x, int y) { return " at (" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace

// None of the checks here ends the scenario, so one run reports each mismatch in title, size and
// status line and still goes on to the screenshot.
void SampleWindow(const Context& context, AppProcess& app, Checks& checks) {
  Expect(checks, WindowText(app.status) == kSampleResistance, "status \"%s\", expected \"%s\"",
         WindowText(app.status).c_str(), kSampleResistance);
  Expect(checks, WindowText(app.main) == "Vellumox", "title \"%s\", expected \"Vellumox\"",
         WindowText(app.main).c_str());
  const SIZE client = ClientSize(app.main);
  // The client area holds two pictures side by side, the map on the left and the animation on the
  // right, with the status strip below them.
  Expect(checks, client.cx == 2 * kSampleWidth && client.cy == kSampleHeight + STATUS_STRIP_HEIGHT,
         "client area %ld x %ld, expected %d x %d", client.cx, client.cy, 2 * kSampleWidth,
         kSampleHeight + STATUS_STRIP_HEIGHT);
  RECT status{};
  GetWindowRect(app.status, &status);
  // GetWindowRect answers in screen coordinates. Mapping from the null window to the main window
  // turns them into client coordinates; the count 2 treats the RECT as its two corner points.
  MapWindowPoints(nullptr, app.main, reinterpret_cast<POINT*>(&status), 2);
  Expect(checks,
         status.left == 0 && status.top == kSampleHeight && status.bottom - status.top == STATUS_STRIP_HEIGHT,
         "status line at (%ld,%ld), %ld high; expected at (0,%d), %d high", status.left, status.top,
         status.bottom - status.top, kSampleHeight, STATUS_STRIP_HEIGHT);

  // The screenshot once the map is on the screen.
  std::string error;
  // The reference has to be analysed before its left image is asked for, so the comparison is
  // skipped when the analysis fails.
  if (Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) {
    ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half against the current-density map");
  }
  const std::string path = context.workDir + "\\vellumox-sample.png";
  Expect(checks, WritePng(CaptureWindow(app.main), path), "cannot write the screenshot %s",
         path.c_str());
}

void SampleProbe(const Context&, AppProcess& app, Checks& checks) {
  std::string error;
  if (!Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) return;
  int nodeX = 0, nodeY = 0, redX = 0, redY = 0, blueX = 0, blueY = 0, darkX = 0, darkY = 0;
  // The mouse positions come from the reference grid instead of fixed coordinates. The chain stops
  // at the first cell not found and leaves the later coordinates at 0, so none of them may be used
  // after a failure.
  if (!Expect(checks,
              FindReferenceCell(g_nodeCount / 2, &nodeX, &nodeY) && FindReferenceCell(CELL_RED_TERMINAL, &redX, &redY) &&
                  FindReferenceCell(CELL_BLUE_TERMINAL, &blueX, &blueY) &&
                  FindReferenceCell(CELL_INSULATOR, &darkX, &darkY),
              "the reference grid of the sample lacks a node, a terminal or insulator")) {
    return;
  }

  // The form is checked before this text serves as the expected one, so that a malformed reference
  // text is reported by itself.
  const std::string node = ReferenceProbeText(nodeX, nodeY);
  Expect(checks, StartsWith(node, "U=") && node.find(" I=") != std::string::npos &&
                     EndsWith(node, At(nodeX, nodeY)),
         "reference probe text \"%s\" is not of the form U=... I=... at (x,y)", node.c_str());
  // Both terminal texts are spelled out with the same current, 0.320, since what enters at one
  // terminal leaves at the other.
  const std::string red = "Red Terminal U=1 I=0.320" + At(redX, redY);
  const std::string blue = "Blue Terminal U=0 I=0.320" + At(blueX, blueY);
  Expect(checks, ReferenceProbeText(redX, redY) == red, "reference red terminal text \"%s\"",
         ReferenceProbeText(redX, redY).c_str());

  // Consecutive moves expect different texts, so each wait sees its own move.
  const std::string resistance = WindowText(app.status);
  ExpectProbe(checks, app, nodeX, nodeY, node);
  ExpectProbe(checks, app, darkX, darkY, resistance);
  // The same cell in the right half: the mouse is one picture width further right, yet the
  // expected text still names the left-half coordinates.
  ExpectProbe(checks, app, nodeX + kSampleWidth, nodeY, node);
  ExpectProbe(checks, app, redX, redY, red);
  ExpectProbe(checks, app, 10, kSampleHeight + 10, resistance);  // the status strip
  ExpectProbe(checks, app, blueX + kSampleWidth, blueY, blue);
}

void SamplePixels(const Context&, AppProcess& app, Checks& checks) {
  std::string error;
  if (!Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) return;
  const Raster map = ReferenceLeftImage();
  if (!ExpectShown(checks, app, 0, map, "left half against the current-density map")) return;
  // No more frames than 50 ms ticks since the start, with room to spare.
  auto maxFrames = [&app] { return static_cast<int>((GetTickCount() - app.startTick) / 40) + 100; };
  // Each call captures the window anew, so a retry sees a later picture.
  auto rightHalf = [&app] {
    return CropRaster(CaptureClient(app.main), kSampleWidth, 0, kSampleWidth, kSampleHeight);
  };

  // A capture may catch a repaint half done: a few tries.
  Raster first;
  int firstFrame = -1, fewest = 0;
  for (int attempt = 0; attempt < 3 && firstFrame < 0; ++attempt) {
    first = rightHalf();
    // The limit is worked out again for each attempt because the animation runs on. At 2000 ms
    // after the start it is 2000 / 40 + 100 = 150, where a 50 ms timer has made about 40 ticks.
    firstFrame = MatchAnimationFrame(first, 0, maxFrames(), &fewest);
  }
  Expect(checks, firstFrame >= 0,
         "right half matches no frame of the potential animation (closest: %d pixels differ)",
         fewest);

  Sleep(200);  // four ticks
  const Raster second = rightHalf();
  Expect(checks, second.pixels != first.pixels,
         "right half unchanged after 200 ms: the animation does not run");
  const int secondFrame = MatchAnimationFrame(second, 0, maxFrames(), &fewest);
  // A second capture that matches no frame leaves a negative number and fails here too.
  Expect(checks, secondFrame > firstFrame,
         "right half 200 ms later is animation frame %d, after frame %d", secondFrame, firstFrame);
  ExpectShown(checks, app, 0, map, "left half 200 ms later");
}

// Every tick moves the animation on by exactly one frame (t + 0.01): from
// a frame read off the screen, 60 ticks sent at once lead to frame + 60,
// plus what the 50 ms timer added meanwhile.
void AnimationStep(const Context&, AppProcess& app, Checks& checks) {
  std::string error;
  if (!Expect(checks, AnalyseReference("", &error), "%s", error.c_str())) return;
  auto rightHalf = [&app] {
    return CropRaster(CaptureClient(app.main), kSampleWidth, 0, kSampleWidth, kSampleHeight);
  };
  auto timerFrames = [&app] { return static_cast<int>((GetTickCount() - app.startTick) / 40) + 100; };
  int before = -1, fewest = 0;
  for (int attempt = 0; attempt < 3 && before < 0; ++attempt) {
    before = MatchAnimationFrame(rightHalf(), 0, timerFrames(), &fewest);
  }
  if (!Expect(checks, before >= 0, "right half matches no frame (closest: %d pixels differ)", fewest)) {
    return;
  }
  constexpr int kSent = 60;
  // Read before the first tick is sent, so that timer ticks arriving between the sent ones count
  // towards the allowance below.
  const DWORD start = GetTickCount();
  for (int i = 0; i < kSent; ++i) {
    DWORD_PTR result = 0;
    // The call returns only once the window has handled the tick or the time is up, so all 60 are
    // done before the next capture.
    if (!Expect(checks, SendMessageTimeoutA(app.main, WM_TIMER, 1, 0, SMTO_NORMAL, 10000, &result) != 0,
                "tick %d not answered within 10 s", i + 1)) {
      return;
    }
  }
  int after = -1;
  for (int attempt = 0; attempt < 3 && after < 0; ++attempt) {
    const int timerTicks = static_cast<int>((GetTickCount() - start) / 50) + 3;
    // The search starts at the full count, so a lost tick is not hidden. From frame 12 and after
    // 300 ms the bounds are 72 and 72 + 300 / 50 + 3 = 81; two frames per tick would lead to 132,
    // far outside.
    after = MatchAnimationFrame(rightHalf(), before + kSent, before + kSent + timerTicks, &fewest);
  }
  Expect(checks, after >= 0,
         "after frame %d and %d ticks sent the right half is none of frames %d and the few after "
         "(closest: %d pixels differ)",
         before, kSent, before + kSent, fewest);
}
