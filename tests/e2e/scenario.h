// One scenario: a fresh vellumox.exe, driven from outside, with the checks
// it records. The runner starts the program and waits for the sample's
// resistance before the body runs, and ends the program afterwards.
#pragma once
#include <string>

#include "tests/e2e/app_process.h"
#include "tests/e2e/checks.h"
#include "tests/e2e/fixtures.h"
#include "tests/e2e/raster.h"

struct Context {
  std::string exe;
  std::string workDir;  // build folder: fixtures and the screenshot
  Fixtures fixtures;
};

struct Scenario {
  const char* name;
  void (*run)(const Context& context, AppProcess& app, Checks& checks);
  // Runs only when named on the command line: it needs a set-up the
  // caller provides (a limited address space).
  bool onlyWhenNamed = false;
};

extern const char kSampleResistance[];  // "Resistance: 3.12"
constexpr int kSampleWidth = 200, kSampleHeight = 200;

// Every scenario, in the order they run.
extern const Scenario kScenarios[];
extern const int kScenarioCount;

// Shared steps of the scenario bodies.
// Polls the screen until the client area at (left, 0) shows `expected`:
// a repaint reaches the screen a moment after the status line changes.
// After 5 s the last difference is reported.
bool ExpectShown(Checks& checks, const AppProcess& app, int left, const Raster& expected,
                 const char* what);
// Posts a mouse move to the main window and waits for the status text.
bool ExpectProbe(Checks& checks, const AppProcess& app, int x, int y, const std::string& expected);
// File > Load through the real open-file dialog. `path` empty: Cancel.
// `pressEnter`: confirm by the Enter key instead of the Open button.
bool LoadThroughDialog(Checks& checks, const AppProcess& app, const std::string& path,
                       bool pressEnter);
// The same in two steps, for a scenario that acts while the dialog is open:
// File > Load, then the file chosen (or Cancel) in the dialog it opened.
HWND OpenLoadDialog(Checks& checks, const AppProcess& app);
bool ChooseInDialog(Checks& checks, const AppProcess& app, HWND dialog, const std::string& path,
                    bool pressEnter);
// The message of a message box, then OK pressed with a real click; the box
// must close. \r\n in the message stays as it is.
std::string AnswerMessageBox(Checks& checks, HWND box, const char* what);
// The loaded picture is analysed: its resistance, a window fitted to it and
// the current-density map the portable code computes for it.
void ExpectAnalysed(Checks& checks, const AppProcess& app, const std::string& path,
                    const std::string& resistance, int width, int height);
// The picture is shown unanalysed: the window fitted to it, the picture
// itself in both halves, and mouse moves leave "Create Matrix" standing.
void ExpectUnanalysed(Checks& checks, const AppProcess& app, const Raster& picture, const char* what);
// Nothing changed since the sample was analysed: window size, status line
// and the sample's map, and no analysis started (its first tick would write
// a progress text within 50 ms).
void ExpectUnchanged(Checks& checks, const AppProcess& app, const std::string& statusBefore,
                     const char* what);
