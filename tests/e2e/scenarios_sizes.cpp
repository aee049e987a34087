// Pictures far from the sample's size: tiny ones enlarged until readable,
// a large one reduced onto the screen.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "display/view_layout.h"
#include "tests/e2e/picture_files.h"
#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// The status line's text lies on one line and ends before the line does:
// its ink is no taller than one line of text and clear of the right edge.
void ExpectOneLine(Checks& checks, const AppProcess& app, int top, const char* what) {
  // The strip is read from the screen and not from the control, so text that is clipped, wrapped
  // or painted over shows up as the user would see it.
  const Raster client = CaptureClient(app.main);
  const Raster strip = CropRaster(client, 0, top, client.width, STATUS_STRIP_HEIGHT);
  // The strip's bottom right pixel stands for the background, and ink is whatever differs from it.
  const std::uint32_t background = PixelAt(strip, strip.width - 1, strip.height - 1);
  // These start values describe an empty box. A strip without ink leaves inkBottom at -1 and fails
  // the check below instead of passing as a very short line.
  int inkTop = strip.height, inkBottom = -1, inkRight = -1;
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < strip.width; ++x) {
      if (PixelAt(strip, x, y) == background) continue;
      inkTop = std::min(inkTop, y);
      inkBottom = std::max(inkBottom, y);
      inkRight = std::max(inkRight, x);
    }
  }
  Expect(checks, background != Rgb(0, 0, 0), "%s: the status line is black", what);
  // The rows are inclusive, so a difference below 17 allows 17 rows of ink at most: rows 3 to 19
  // pass, rows 3 to 20 do not. Ink in either of the last two columns counts as text that runs on.
  Expect(checks, inkBottom >= 0 && inkBottom - inkTop < 17 && inkRight < strip.width - 2,
         "%s: the text \"%s\" spans rows %d to %d and reaches column %d of %d: not one whole line",
         what, WindowText(app.status).c_str(), inkTop, inkBottom, inkRight, strip.width);
}

struct TinyPicture {
  const char* what;
  std::string path;
  // Size in picture pixels; zoom is the expected number of screen pixels along each side of a
  // picture pixel's square.
  int width, height, zoom;
  int blueX, blueY;  // the blue terminal pixel with the largest coordinates
};

void ExpectTinyPicture(const Context& context, AppProcess& app, Checks& checks, const TinyPicture& tiny,
                       const char* screenshot) {
  std::string error;
  if (!Expect(checks, AnalyseReference(tiny.path, &error), "%s", error.c_str())) return;
  // Coordinates outside the picture give the text expected when no conducting pixel is under the
  // pointer. ReferenceProbeText takes no path, so it depends on the analysis made just before.
  const std::string resistance = ReferenceProbeText(-1, -1);
  if (!LoadThroughDialog(checks, app, tiny.path, false)) return;
  ExpectAnalysed(checks, app, tiny.path, resistance, tiny.width, tiny.height);
  const SIZE client = ClientSize(app.main);
  // The division drops client rows that do not fill a whole square: for 10 picture rows, 50 to 59
  // rows above the status strip all give 5. Everything below is computed from this zoom, so a
  // wrong one ends the test here.
  const int zoom = static_cast<int>(client.cy - STATUS_STRIP_HEIGHT) / tiny.height;
  if (!Expect(checks, zoom == tiny.zoom, "%s: shown %d times enlarged, expected %d times", tiny.what,
              zoom, tiny.zoom)) {
    return;
  }
  // The two views lie side by side from the top left corner with the status strip right under
  // them. A 40 x 10 picture at zoom 5 has views of 200 x 50, and the right one starts at column
  // 200.
  const int viewWidth = tiny.width * zoom, viewHeight = tiny.height * zoom;
  ExpectOneLine(checks, app, viewHeight, tiny.what);

  // The right view: every picture pixel a uniform square, together a frame
  // of the animation.
  const Raster right = CropRaster(CaptureClient(app.main), viewWidth, 0, viewWidth, viewHeight);
  Raster picture = MakeRaster(tiny.width, tiny.height, 0);
  int mixed = 0;
  for (int y = 0; y < viewHeight; ++y) {
    for (int x = 0; x < viewWidth; ++x) {
      // Dividing and multiplying back rounds down to the square's top left pixel: with zoom 25, x
      // = 60 gives 50.
      const std::uint32_t corner = PixelAt(right, x / zoom * zoom, y / zoom * zoom);
      mixed += PixelAt(right, x, y) != corner;
      // Every pixel of a square stores the same corner value, so the enlarged view shrinks back to
      // the picture's own size, one entry per square.
      picture.pixels[static_cast<std::size_t>(y / zoom) * tiny.width + x / zoom] = corner;
    }
  }
  Expect(checks, mixed == 0, "%s: %d pixels of the right view differ from their square", tiny.what, mixed);
  int fewest = 0;
  // Upper bound of the frames to compare: one per 40 ms since startTick and 100 to spare, so 6000
  // ms gives 150 + 100 = 250.
  const int lastFrame = static_cast<int>((GetTickCount() - app.startTick) / 40) + 100;
  Expect(checks, MatchAnimationFrame(picture, 0, lastFrame, &fewest) >= 0,
         "%s: the right view matches no frame of the animation (closest: %d pixels differ)", tiny.what,
         fewest);

  // Nothing beside the views is left unpainted.
  const Raster beside = CropRaster(CaptureClient(app.main), 2 * viewWidth, 0, client.cx, viewHeight);
  const int black = static_cast<int>(std::count(beside.pixels.begin(), beside.pixels.end(), Rgb(0, 0, 0)));
  Expect(checks, black == 0, "%s: %d black pixels beside the views", tiny.what, black);

  // The probe with the picture's longest text, over the right view.
  const std::string blue = ReferenceProbeText(tiny.blueX, tiny.blueY);
  // Aims at the middle column and the last row of the blue pixel's square. For (38, 7) at zoom 5
  // in the 40 x 10 picture that is x = 200 + 190 + 2 = 392 and y = 35 + 4 = 39.
  if (ExpectProbe(checks, app, viewWidth + tiny.blueX * zoom + zoom / 2, tiny.blueY * zoom + zoom - 1, blue)) {
    Sleep(100);  // the new text reaches the screen
    ExpectOneLine(checks, app, viewHeight, tiny.what);
  }
  // Back over the top left square the resistance must return, so probe text that sticks is
  // noticed.
  ExpectProbe(checks, app, zoom / 2, zoom / 2, resistance);  // insulator
  WritePng(CaptureWindow(app.main), context.workDir + "\\" + screenshot);
}

}  // namespace

void TinyStrip(const Context& context, AppProcess& app, Checks& checks) {
  // Five times enlarged, each view is 200 x 50.
  ExpectTinyPicture(context, app, checks, {"40 x 10 picture", context.fixtures.tinyStripPng, 40, 10, 5, 38, 7},
                    "vellumox-40x10.png");
}

void TinyBlock(const Context& context, AppProcess& app, Checks& checks) {
  // Twenty-five times enlarged, each view is 200 x 150, as wide as those of the strip.
  ExpectTinyPicture(context, app, checks, {"8 x 6 picture", context.fixtures.tinyBlockPng, 8, 6, 25, 7, 4},
                    "vellumox-8x6.png");
}

// Goes from the window's place to the views' size and then to their pixels and the probe. It
// returns early where the later coordinates would have no meaning.
void LargePicture(const Context& context, AppProcess& app, Checks& checks) {
  const std::string& path = context.fixtures.largePng;
  std::string error, last;
  if (!Expect(checks, AnalyseReference(path, &error), "%s", error.c_str())) return;
  const std::string resistance = ReferenceProbeText(-1, -1);
  if (!LoadThroughDialog(checks, app, path, false)) return;
  if (!Expect(checks, WaitStatusText(app, resistance, 60000, &last),
              "2000 x 1500 picture: status \"%s\", expected \"%s\"", last.c_str(), resistance.c_str())) {
    return;
  }

  // Within the work area of its monitor, and so on the screen.
  RECT frame{};
  GetWindowRect(app.main, &frame);
  MONITORINFO monitor{};
  // GetMonitorInfoA refuses the structure unless its size is filled in first.
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoA(MonitorFromWindow(app.main, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  // Right and bottom are exclusive in both rectangles, so a window that ends exactly at the edge
  // of the work area passes.
  Expect(checks,
         frame.left >= work.left && frame.top >= work.top && frame.right <= work.right &&
             frame.bottom <= work.bottom && frame.right <= GetSystemMetrics(SM_CXSCREEN) &&
             frame.bottom <= GetSystemMetrics(SM_CYSCREEN),
         "2000 x 1500 picture: the window (%ld,%ld)-(%ld,%ld) reaches beyond the work area "
         "(%ld,%ld)-(%ld,%ld)", frame.left, frame.top, frame.right, frame.bottom, work.left, work.top,
         work.right, work.bottom);

  // Two reduced views of the picture's shape, the left one the map
  // averaged over each shown pixel's footprint.
  const SIZE client = ClientSize(app.main);
  // An odd client width leaves one column that belongs to neither view.
  const int viewWidth = client.cx / 2, viewHeight = client.cy - STATUS_STRIP_HEIGHT;
  // Either side may have limited the reduction, so it is enough that one follows from the other,
  // rounded down. A view 800 wide needs 1500 * 800 / 2000 = 600 rows.
  if (!Expect(checks,
              viewWidth < kLargeWidth && viewHeight < kLargeHeight &&
                  (viewHeight == kLargeHeight * viewWidth / kLargeWidth ||
                   viewWidth == kLargeWidth * viewHeight / kLargeHeight),
              "2000 x 1500 picture: client area %ld x %ld holds no two reduced views", client.cx,
              client.cy)) {
    return;
  }
  ExpectShown(checks, app, 0, ReferenceReducedLeftImage(viewWidth, viewHeight),
              "left view against the reduced current-density map");
  ExpectOneLine(checks, app, viewHeight, "2000 x 1500 picture");

  // The probe names the picture pixel under the middle of the shown pixel.
  struct Probe {
    int pictureX, pictureY;
    // The reference's own text must begin like this, which shows that the probe really falls on a
    // conductor or on the terminal meant.
    const char* starts;
  } probes[] = {{1000, 750, "U="}, {1000, kRedTop + 10, "Red Terminal"}, {1000, kBlueBottom - 10, "Blue Terminal"}};
  for (const Probe& probe : probes) {
    // Scales the picture pixel down to a shown one: in a view 800 wide, 1000 * 800 / 2000 = 400.
    const int x = probe.pictureX * viewWidth / kLargeWidth, y = probe.pictureY * viewHeight / kLargeHeight;
    // The middle of shown pixel x lies at x + 1/2; doubling both sides keeps this in whole
    // numbers. For x = 400 in a view 800 wide, 801 * 2000 / 1600 gives 1001.
    const int namedX = (2 * x + 1) * kLargeWidth / (2 * viewWidth);
    const int namedY = (2 * y + 1) * kLargeHeight / (2 * viewHeight);
    const std::string text = ReferenceProbeText(namedX, namedY);
    // Rounding may move the named column by a shown pixel's footprint and one more: 2000 / 800 + 1
    // = 3 columns.
    Expect(checks, text.rfind(probe.starts, 0) == 0 && std::abs(namedX - probe.pictureX) <= kLargeWidth / viewWidth + 1,
           "2000 x 1500 picture: shown pixel (%d,%d) names pixel (%d,%d): \"%s\"", x, y, namedX, namedY,
           text.c_str());
    ExpectProbe(checks, app, x, y, text);
    // The stop over insulator brings the resistance back, so the probe of the right view cannot
    // pass on text left over from the left view.
    ExpectProbe(checks, app, 5, 5, resistance);  // insulator
    ExpectProbe(checks, app, viewWidth + x, y, text);
  }

  // The reduced potential view moves.
  const Raster first = CropRaster(CaptureClient(app.main), viewWidth, 0, viewWidth, viewHeight);
  // Time for five frames at the 40 ms a frame that ExpectTinyPicture reckons with.
  Sleep(200);
  const Raster later = CropRaster(CaptureClient(app.main), viewWidth, 0, viewWidth, viewHeight);
  Expect(checks, first.pixels != later.pixels, "2000 x 1500 picture: the right view stands still");
  WritePng(CaptureWindow(app.main), context.workDir + "\\vellumox-2000x1500.png");
}
