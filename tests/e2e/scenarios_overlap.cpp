// A second picture loaded while the first is still being solved: the
// window ends with the second picture, and no late result of the first
// shows, not even once the first would have finished.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "analysis/thread/shared_state.h"
#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"

namespace {

const char kProgressPrefix[] = "Gaussian elimination, Progress ";

bool IsElimination(const std::string& text) { return text.rfind(kProgressPrefix, 0) == 0; }

bool IsResistance(const std::string& text) { return text.rfind("Resistance: ", 0) == 0; }

}  // namespace

void LoadWhileSolving(const Context& context, AppProcess& app, Checks& checks) {
  const std::string& first = context.fixtures.slowPng;
  const std::string& second = context.fixtures.stripPng;
  const std::string secondResistance = "Resistance: 3.00";
  if (!LoadThroughDialog(checks, app, first, false)) return;
  const DWORD firstStart = GetTickCount();
  std::string progressSeen;
  if (!Expect(checks, WaitStatus(app, IsElimination, 30000, &progressSeen),
              "after loading %s: status \"%s\", expected the progress of its elimination",
              first.c_str(), progressSeen.c_str())) {
    return;
  }
  const DWORD progressSeenMs = GetTickCount() - firstStart;

  HWND dialog = OpenLoadDialog(checks, app);
  if (dialog == nullptr) return;
  // Long enough after the first progress text to tell how fast it rises;
  // the timer goes on writing it while the dialog is open.
  while (GetTickCount() - firstStart < progressSeenMs + 500) Sleep(20);
  const std::string atChoice = WindowText(app.status);
  const DWORD choiceMs = GetTickCount() - firstStart;
  if (!Expect(checks, IsElimination(atChoice),
              "the first picture is no longer being solved when the second is chosen, %lu ms "
              "after its load: status \"%s\"",
              choiceMs, atChoice.c_str())) {
    ChooseInDialog(checks, app, dialog, "", false);
    return;
  }
  if (!ChooseInDialog(checks, app, dialog, second, false)) return;

  // Every text until the second picture's resistance: a progress text or
  // that resistance, never another result.
  std::string wrong, last;
  WaitStatus(
      app,
      [&](const std::string& text) {
        if (IsResistance(text) && text != secondResistance && wrong.empty()) wrong = text;
        return text == secondResistance;
      },
      60000, &last);
  Expect(checks, wrong.empty(), "while the second picture was solved the status read \"%s\"",
         wrong.c_str());
  ExpectAnalysed(checks, app, second, secondResistance, 160, 60);
  const SIZE fitted = ClientSize(app.main);

  // Left alone, the first analysis would end when its elimination reached
  // 100 % at the pace seen before the choice (the back substitution is
  // quick); watch until well past that.
  const double before = std::atof(progressSeen.c_str() + sizeof kProgressPrefix - 1);
  const double atChosen = std::atof(atChoice.c_str() + sizeof kProgressPrefix - 1);
  const double percentPerMs = (atChosen - before) / (choiceMs - progressSeenMs);
  const DWORD wholeMs = atChosen - before >= 0.5
                            ? choiceMs + static_cast<DWORD>((100.0 - atChosen) / percentPerMs)
                            : 30000;
  const DWORD watchMs =
      std::min<DWORD>(std::max<DWORD>(3 * wholeMs / 2, GetTickCount() - firstStart + 3000), 40000);
  while (GetTickCount() - firstStart < watchMs) {
    const std::string text = WindowText(app.status);
    if (!Expect(checks, text == secondResistance,
                "%lu ms after the first load (its whole analysis takes about %lu ms): status "
                "\"%s\", expected it to stay \"%s\"",
                GetTickCount() - firstStart, wholeMs, text.c_str(), secondResistance.c_str())) {
      break;
    }
    Sleep(50);
  }
  const SIZE client = ClientSize(app.main);
  Expect(checks, client.cx == fitted.cx && client.cy == fitted.cy,
         "client area %ld x %ld after the wait, expected it to stay %ld x %ld", client.cx,
         client.cy, fitted.cx, fitted.cy);
  ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half after the wait");
  // A node's text comes from the second picture's table, the resistance
  // over the insulator from its conductance.
  int x = 0, y = 0;
  if (Expect(checks, FindReferenceCell(g_nodeCount / 2, &x, &y), "the strip has no node")) {
    ExpectProbe(checks, app, x, y, ReferenceProbeText(x, y));
  }
  ExpectProbe(checks, app, 0, 0, secondResistance);
  std::printf("overlap: second picture chosen %lu ms after the first, at \"%s\"; the first "
              "would have taken about %lu ms; watched %lu ms\n",
              choiceMs, atChoice.c_str(), wholeMs, watchMs);
}
