// File > Load through the real open-file dialog.
#include <windows.h>
#include <dlgs.h>

#include <string>

#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

// Loads prepared pictures through the open-file dialog and checks the outcome against a known
// resistance and picture size, and examines the dialog itself. Each load returns early when the
// dialog step fails, since that failure is already recorded and the window would still show the
// earlier picture. ExpectAnalysed waits for the resistance, so probes that depend on the new
// picture come after it. Cancelling is a load with an empty path.
void LoadPngStrip(const Context& context, AppProcess& app, Checks& checks) {
  if (!LoadThroughDialog(checks, app, context.fixtures.stripPng, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.stripPng, "Resistance: 3.00", 160, 60);
}

void LoadGifStrip(const Context& context, AppProcess& app, Checks& checks) {
  // This load confirms with the Enter key, while the others here use the Open button.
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
  // The text is built from the fixture's own coordinates, so it follows the fixture if the
  // conductor is moved.
  const std::string text = "Separate Conductor at (" + std::to_string(kSeparateX) + "," +
                           std::to_string(kSeparateY) + ")";
  ExpectProbe(checks, app, kSeparateX, kSeparateY, text);
  // This probe changes the status back to the resistance. Without it the next one could pass on
  // the text left by the first.
  ExpectProbe(checks, app, 0, 0, "Resistance: 3.00");
  // A picture 160 wide and 60 high is shown at zoom 1, so the right view starts at x = 160 and
  // this is the same pixel seen there.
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
  // The status must be read before the dialog opens, as it is what the program has to return to
  // after Cancel.
  const std::string status = WindowText(app.status);
  if (!LoadThroughDialog(checks, app, "", false)) return;
  ExpectUnchanged(checks, app, status, "File > Load cancelled");
}

// The open dialog offers the four kinds of file, in this order.
void LoadDialogFilters(const Context&, AppProcess& app, Checks& checks) {
  // The texts are compared exactly, so the space before "bitmap" counts too.
  const char* const expected[] = {"Portable Network Graphics (*.PNG)",
                                  "Graphics Interchange Format (*.GIF)", " bitmap image (*.BMP)",
                                  "All Files (*.*)"};
  const int expectedCount = sizeof expected / sizeof expected[0];
  HWND dialog = OpenLoadDialog(checks, app);
  if (dialog == nullptr) return;
  HWND types = GetDlgItem(dialog, cmb1);
  if (Expect(checks, types != nullptr, "open-file dialog: no list of file types")) {
    // Starts at 0 so that a request that times out fails the count check and skips the loop.
    DWORD_PTR count = 0;
    SendMessageTimeoutA(types, CB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &count);
    Expect(checks, static_cast<int>(count) == expectedCount, "open-file dialog: %d file types, expected %d",
           static_cast<int>(count), expectedCount);
    // The dialog's controls keep wide texts; asked for narrow ones across
    // processes, the emulator hands over the wide bytes.
    for (int i = 0; i < expectedCount && i < static_cast<int>(count); ++i) {
      wchar_t wide[256] = L"";
      DWORD_PTR length = 0;
      // The system copies the text of a standard combo box back across the process boundary, so a
      // local buffer can receive it.
      SendMessageTimeoutW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide), SMTO_NORMAL, 5000, &length);
      char text[256] = "";
      // The length of -1 converts up to and including the terminating zero, so `text` ends
      // properly.
      WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
      Expect(checks, std::string(text) == expected[i], "open-file dialog: file type %d reads \"%s\", expected \"%s\"",
             i, text, expected[i]);
    }
  }
  // Runs even if the checks above failed, so the modal dialog isn't left open.
  ChooseInDialog(checks, app, dialog, "", false);
}

// A name in Greek and Japanese letters comes back from the dialog as the
// program's ANSI text; with UTF-8 as its code page nothing is lost.
void LoadUnicodeName(const Context& context, AppProcess& app, Checks& checks) {
  // The path is passed on as UTF-8 bytes. The expected resistance and size are those of the plain
  // strip PNG, so only the name makes this load different.
  if (!LoadThroughDialog(checks, app, context.fixtures.unicodePng, false)) return;
  ExpectAnalysed(checks, app, context.fixtures.unicodePng, "Resistance: 3.00", 160, 60);
}
