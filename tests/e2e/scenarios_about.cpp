// Help > About, opened and closed every way the user can.
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// Opens the About box in one of four ways, checks its texts, closes it in one of four ways and
// makes sure that the program survives. OpenAndClose does all of this, and each scenario passes it
// one pair of Open and Close. Every value of both enums is used once, so four runs cover all
// openings and closings but not all their combinations. The menu command is posted to the window,
// while the other openings are real key presses and need the main window in front.
enum class Open { Command, AltQuestion, AltSlash, MenuKeys };
enum class Close { OkButton, Enter, Escape, CloseBox };

// Gathers the text of each child window, empty ones included; returning TRUE continues the
// enumeration to the end.
BOOL CALLBACK CollectText(HWND child, LPARAM param) {
  reinterpret_cast<std::vector<std::string>*>(param)->push_back(WindowText(child));
  return TRUE;
}

void OpenAndClose(const AppProcess& app, Checks& checks, Open open, Close close,
                  const char* how) {
  // Without the focus the keys would reach some other window, so a failure here ends the scenario
  // before any is pressed.
  if (open != Open::Command &&
      !Expect(checks, BringToFront(app.main), "%s: the main window cannot be brought to the front",
              how)) {
    return;
  }
  switch (open) {
    case Open::Command: PostMessageA(app.main, WM_COMMAND, IDM_ABOUT, 0); break;
    // VK_OEM_2 is the key with / and ? on a US keyboard. Shift makes it the question mark, and the
    // next case presses the same key without Shift.
    case Open::AltQuestion: PressKey({VK_MENU, VK_SHIFT}, VK_OEM_2); break;
    case Open::AltSlash: PressKey({VK_MENU}, VK_OEM_2); break;
    case Open::MenuKeys:
      PressKey({VK_MENU}, 'H');
      // The Help pop-up, a window of the system's menu class, must be open
      // before its item can be chosen.
      Expect(checks, WaitTopWindow(app, "#32768", nullptr, 5000) != nullptr,
             "%s: Alt+H opens no menu", how);
      // With the menu open, the letter alone chooses the item; Alt is no longer held.
      PressKey({}, 'A');
      break;
  }
  HWND about = WaitTopWindow(app, "#32770", "About Vellumox", 10000);
  if (!Expect(checks, about != nullptr, "%s: no window \"About Vellumox\" within 10 s", how)) return;

  std::vector<std::string> texts;
  EnumChildWindows(about, CollectText, reinterpret_cast<LPARAM>(&texts));
  // Each text must equal a whole child text, in any order. A missing one is recorded by itself and
  // the rest are still checked. "OK" is the caption of the button.
  for (const char* wanted :
       {"Vellumox, Version 1.0", "Copyright (C) 2026 The Vellumox developers",
        "Resistance of a square is scaled to 1", "Voltage is scaled to 1",
        "Please multiply by your actual values.", "OK"}) {
    bool found = false;
    for (const std::string& text : texts) found = found || text == wanted;
    Expect(checks, found, "%s: the About box has no text \"%s\"", how, wanted);
  }

  switch (close) {
    case Close::OkButton:
      Expect(checks, ClickButton(about, IDOK), "%s: the About box cannot be brought to the front",
             how);
      break;
    // Both keys go to the focused window, so they share the step that brings the box to the front
    // and differ only in the key.
    case Close::Enter:
    case Close::Escape:
      Expect(checks, BringToFront(about), "%s: the About box cannot be brought to the front", how);
      PressKey({}, close == Close::Enter ? VK_RETURN : VK_ESCAPE);
      break;
    case Close::CloseBox:
      Expect(checks, BringToFront(about), "%s: the About box cannot be brought to the front", how);
      Expect(checks, ClickCloseBox(about), "%s: the About box shows no close box", how);
      break;
  }
  Expect(checks, WaitWindowGone(about, 10000), "%s: the About box is still open after 10 s", how);
  // A timeout of 0 only polls the process handle: WAIT_TIMEOUT means that it isn't signalled, so
  // the process still runs.
  Expect(checks, WaitForSingleObject(app.info.hProcess, 0) == WAIT_TIMEOUT,
         "%s: the program ended with the About box", how);
}

}  // namespace

void AboutByMenuCommand(const Context&, AppProcess& app, Checks& checks) {
  OpenAndClose(app, checks, Open::Command, Close::OkButton, "Help > About, closed by OK");
}

void AboutByAltQuestion(const Context&, AppProcess& app, Checks& checks) {
  OpenAndClose(app, checks, Open::AltQuestion, Close::Enter, "Alt+?, closed by Enter");
}

void AboutByAltSlash(const Context&, AppProcess& app, Checks& checks) {
  OpenAndClose(app, checks, Open::AltSlash, Close::Escape, "Alt+/, closed by Esc");
}

void AboutByMenuKeys(const Context&, AppProcess& app, Checks& checks) {
  OpenAndClose(app, checks, Open::MenuKeys, Close::CloseBox,
               "Alt+H, A (the menu by keyboard), closed by the close box");
}
