// Files a user may pick by mistake, damaged ones and ones whose header
// claims an impossible size, chosen through the real open-file dialog. The
// program shows what the decoder reads or keeps what it showed, and goes on
// answering.
#include <windows.h>

#include <cstdio>

#include "analysis/thread/shared_state.h"
#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"

namespace {

enum class Outcome {
  Unchanged,       // not a picture the decoder reads
  TooLarge,        // more pixels than a grid can index: an error box says so
  Loaded,          // shown and analysed
  AsDecoderReads,  // Loaded if the platform decoder reads the file, else Unchanged
};

struct HostileFile {
  const char* what;
  std::string path;
  Outcome outcome;
  const char* size = "";        // TooLarge: the size the box must name
  const char* resistance = "";  // Loaded: the status once analysed; empty: the reference's
  int width = 0, height = 0;    // Loaded
};

// The error box must name the picture's size.
void ExpectSizeNamed(Checks& checks, const HostileFile& file, const std::string& text) {
  std::string spaced = file.size;
  spaced.replace(spaced.find('x'), 1, " x ");
  Expect(checks,
         text.find(file.size) != std::string::npos || text.find(spaced) != std::string::npos,
         "%s: the error box reads \"%s\", which does not name the size %s", file.what,
         text.c_str(), file.size);
}

void LoadHostile(const AppProcess& app, Checks& checks, const HostileFile& file) {
  Outcome outcome = file.outcome;
  if (outcome == Outcome::AsDecoderReads) {
    outcome = ReferenceDecodes(file.path) ? Outcome::Loaded : Outcome::Unchanged;
  }
  const std::string statusBefore = WindowText(app.status);
  if (!LoadThroughDialog(checks, app, file.path, false)) return;

  // The box, if any, opens inside the command handler that has just
  // answered; a moment more lets it show.
  HWND box = WaitTopWindow(app, "#32770", "ERROR", outcome == Outcome::TooLarge ? 3000 : 500);
  Expect(checks, box != nullptr || outcome != Outcome::TooLarge, "%s: no error box within 3 s",
         file.what);
  std::string boxText;
  if (box != nullptr) {
    boxText = AnswerMessageBox(checks, box, file.what);
    if (Expect(checks, outcome == Outcome::TooLarge, "%s: an error box appeared: \"%s\"",
               file.what, boxText.c_str())) {
      ExpectSizeNamed(checks, file, boxText);
    }
    for (char& c : boxText) c = c == '\r' || c == '\n' ? ' ' : c;
  }
  if (!Expect(checks, WaitForSingleObject(app.info.hProcess, 0) == WAIT_TIMEOUT,
              "%s: the program ended", file.what)) {
    return;
  }

  std::printf("hostile: %s: %s%s%s\n", file.what,
              outcome == Outcome::Loaded ? "read and analysed" : "not loaded",
              box != nullptr ? ", after the error box: " : "", boxText.c_str());

  std::string resistance = file.resistance;
  if (outcome == Outcome::Loaded) {
    std::string error;
    if (!Expect(checks, AnalyseReference(file.path, &error), "%s", error.c_str())) return;
    if (resistance.empty()) resistance = ReferenceProbeText(-1, -1);
    ExpectAnalysed(checks, app, file.path, resistance, file.width, file.height);
  } else {
    ExpectUnchanged(checks, app, statusBefore, file.what);
  }
  // Still answering: a mouse move over a node gets that node's text. The
  // reference now holds the picture on the screen.
  int x = 0, y = 0;
  if (Expect(checks, FindReferenceCell(g_nodeCount / 2, &x, &y),
             "%s: the reference grid has no node %d", file.what, g_nodeCount / 2)) {
    ExpectProbe(checks, app, x, y, ReferenceProbeText(x, y));
  }
}

}  // namespace

void LoadEmptyFile(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks, {"an empty file", context.fixtures.emptyPng, Outcome::Unchanged});
}

void LoadTextFile(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"a text file named .png", context.fixtures.notAPicture, Outcome::Unchanged});
}

void LoadTruncatedPng(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"a PNG cut short", context.fixtures.truncatedPng, Outcome::AsDecoderReads, "", "",
               160, 60});
}

void LoadHugeBmpHeader(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"a BMP header claiming 60000 x 60000", context.fixtures.hugeBmp,
               Outcome::TooLarge, "60000x60000"});
}

void LoadHugePngHeader(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"a PNG header claiming 46341 x 46341", context.fixtures.hugePng,
               Outcome::TooLarge, "46341x46341"});
}

// A transparent pixel counts with its stored colour: the strip conducts as
// when it is opaque.
void LoadTransparentGif(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"a GIF with its conductor colour transparent", context.fixtures.transparentGif,
               Outcome::Loaded, "", "Resistance: 4.08", 120, 50});
}

// Grey has no terminal: every square is a separate conductor.
void LoadGreyPng(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"an 8-bit grey PNG", context.fixtures.greyPng, Outcome::Loaded, "",
               "Resistance: infinite", kGreyWidth, kGreyHeight});
}

void LoadOnePixel(const Context& context, AppProcess& app, Checks& checks) {
  LoadHostile(app, checks,
              {"a 1 x 1 picture", context.fixtures.onePixelPng, Outcome::Loaded, "",
               "Resistance: infinite", 1, 1});
}
