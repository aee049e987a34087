// vellumox-e2e: drives vellumox.exe from outside through the Win32 API.
//   vellumox-e2e EXE WORKDIR [SCENARIO...]   the end-to-end scenarios: all
//                                            but "out-of-memory", or those named
//   vellumox-e2e --run-sample EXE PNG        the sample once: screenshot,
//                                            status line, close, exit code
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/e2e/picture_files.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// does not scan the rest of the text.
bool IsResistance(const std::string& text) { return text.rfind("Resistance: ", 0) == 0; }

std::string FullPath(const char* path) {
  char full[MAX_PATH] = {0};
  GetFullPathNameA(path, MAX_PATH, full, nullptr);
  return full;
}

// Returns 1 when the program does not start, shows no resistance or does not end in time;
// otherwise the program's own exit code. A screenshot that cannot be written is reported but does
// not change the result.
int RunSample(const std::string& exe, const std::string& screenshot) {
  ParkPointer();
  AppProcess app;
  std::string error, status;
  if (!StartApp(exe, &app, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    // StartApp can fail with the process already running, for instance when no window appears, so
    // it has to be ended here too.
    EndApp(&app);
    return 1;
  }
  if (!WaitStatus(app, IsResistance, 30000, &status)) {
    std::fprintf(stderr, "no resistance 30 s after start; the status line reads \"%s\"\n",
                 status.c_str());
    EndApp(&app);
    return 1;
  }
  std::printf("%s\n", status.c_str());
  std::printf("analysed %lu ms after the start of vellumox.exe\n",
              static_cast<unsigned long>(GetTickCount() - app.startTick));
  Sleep(300);  // a few animation frames, so the right half shows its bands
  if (WritePng(CaptureWindow(app.main), screenshot)) {
    std::printf("screenshot: %s\n", screenshot.c_str());
  } else {
    std::fprintf(stderr, "cannot write the screenshot %s\n", screenshot.c_str());
  }
  PostMessageA(app.main, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  // The exit code is fetched here because EndApp does not hand it on.
  if (!WaitExit(app, 10000, &exitCode)) {
    std::fprintf(stderr, "vellumox.exe did not end within 10 s of WM_CLOSE\n");
    // EndApp posts WM_CLOSE once more and waits up to another 10 s before it terminates the
    // process.
    EndApp(&app);
    return 1;
  }
  std::printf("vellumox.exe exited with code %lu\n", static_cast<unsigned long>(exitCode));
  EndApp(&app);
  return static_cast<int>(exitCode);
}

// The names start at argv[3]. With argc 3 none is given, and every scenario runs except those
// marked onlyWhenNamed; a name that matches no scenario is not reported here.
bool Selected(const Scenario& scenario, int argc, char** argv) {
  if (argc <= 3) return !scenario.onlyWhenNamed;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], scenario.name) == 0) return true;
  }
  return false;
}

// Each selected scenario gets a newly started process and its own Checks, so window state and
// failures do not carry over. The fixture folder is shared, so a file changed by one scenario
// stays changed for the next.
int RunScenarios(Context& context, int argc, char** argv) {
  std::string error;
  if (!WriteFixtures(context.workDir + "\\e2e-fixtures", &context.fixtures, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  ParkPointer();
  int passed = 0, failed = 0, skipped = 0;
  for (int i = 0; i < kScenarioCount; ++i) {
    const Scenario& scenario = kScenarios[i];
    if (!Selected(scenario, argc, argv)) continue;
    Checks checks;
    AppProcess app;
    DWORD readyMs = 0;
    std::string last;
    if (!StartApp(context.exe, &app, &error)) {
      checks.failures.push_back(error);
    } else {
      // The return value is not needed: `last` holds the last text read, which the check below
      // tests and quotes.
      WaitStatus(app, IsResistance, 30000, &last);
      // The sample's own value is checked by its scenario; the others only
      // need the analysis finished.
      if (Expect(checks, IsResistance(last), "no resistance 30 s after start: status \"%s\"",
                 last.c_str())) {
        // Taken before the scenario runs, so the time printed covers only the start and the first
        // analysis.
        readyMs = GetTickCount() - app.startTick;
        scenario.run(context, app, checks);
      }
    }
    // Runs on every path, after a failed start too, so that no process is left over when the next
    // scenario starts.
    EndApp(&app);
    // Skipped checks do not fail a scenario; they are only counted and listed with their reasons.
    if (checks.failures.empty()) {
      ++passed;
      std::printf("PASS %s (resistance shown %lu ms after start)\n", scenario.name,
                  static_cast<unsigned long>(readyMs));
    } else {
      ++failed;
      std::printf("FAIL %s\n", scenario.name);
      for (const std::string& failure : checks.failures) std::printf("     %s\n", failure.c_str());
    }
    skipped += static_cast<int>(checks.skipped.size());
    for (const std::string& reason : checks.skipped) std::printf("     SKIPPED %s\n", reason.c_str());
    // Output to a pipe or file is buffered; flushing shows the finished scenarios even if a later
    // one hangs.
    std::fflush(stdout);
  }
  // Scenarios pass or fail; skipped counts the checks no scenario could make.
  std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
  // Requiring a pass makes a run that selected nothing, such as one with a misspelt name, end with
  // 1 instead of looking like a success.
  return failed == 0 && passed > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested first because these arguments would also fit the form EXE WORKDIR SCENARIO.
  if (argc == 4 && std::strcmp(argv[1], "--run-sample") == 0) {
    return RunSample(FullPath(argv[2]), FullPath(argv[3]));
  }
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: vellumox-e2e EXE WORKDIR [SCENARIO...]\n"
                 "       vellumox-e2e --run-sample EXE SCREENSHOT.png\n");
    return 2;
  }
  Context context;
  context.exe = FullPath(argv[1]);
  context.workDir = FullPath(argv[2]);
  return RunScenarios(context, argc, argv);
}
