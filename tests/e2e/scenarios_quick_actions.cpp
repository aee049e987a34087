// What a desktop user reaches for besides the menu: a picture dropped from
// the file manager, Ctrl+O, F5 after the file changed, Ctrl+C.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/reference.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/screen.h"

namespace {

// The handle that comes with WM_DROPFILES: one block of a DROPFILES header
// and the paths behind it, each NUL-terminated, with one more NUL at the
// end, in UTF-16 or in the ANSI code page. A memory handle means nothing in
// another process and the message is not marshalled, so the drop source in
// the receiving process makes it there, as fixed memory (a handle that is
// its own address); this driver writes it into the program's memory.
HDROP MakeDrop(const AppProcess& app, const std::vector<std::string>& paths, bool wide) {
  std::wstring wideList;
  std::string ansiList;
  for (const std::string& path : paths) {
    ansiList += path + '\0';
    std::wstring converted(path.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, converted.data(),
                                           static_cast<int>(converted.size()));
    converted.resize(length > 0 ? length : 1);  // the count includes the NUL
    wideList += converted;
  }
  ansiList += '\0';
  wideList += L'\0';
  const std::size_t listBytes = wide ? wideList.size() * sizeof(wchar_t) : ansiList.size();
  std::vector<char> block(sizeof(DROPFILES) + listBytes, 0);
  auto* header = reinterpret_cast<DROPFILES*>(block.data());
  header->pFiles = sizeof(DROPFILES);
  header->pt = {20, 20};
  header->fNC = FALSE;
  header->fWide = wide;
  std::memcpy(block.data() + sizeof(DROPFILES),
              wide ? static_cast<const void*>(wideList.data()) : ansiList.data(), listBytes);
  void* remote = VirtualAllocEx(app.info.hProcess, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  if (remote == nullptr) return nullptr;
  if (!WriteProcessMemory(app.info.hProcess, remote, block.data(), block.size(), nullptr)) {
    VirtualFreeEx(app.info.hProcess, remote, 0, MEM_RELEASE);
    return nullptr;
  }
  return static_cast<HDROP>(remote);
}

bool Drop(Checks& checks, const AppProcess& app, const std::vector<std::string>& paths, bool wide) {
  HDROP drop = MakeDrop(app, paths, wide);
  if (!Expect(checks, drop != nullptr, "cannot place the drop in the program's memory")) return false;
  return Expect(checks, PostMessageA(app.main, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0) != 0,
                "WM_DROPFILES could not be posted") &&
         Expect(checks, SyncWithApp(app), "the program does not answer after the drop");
}

bool PressInMainWindow(Checks& checks, const AppProcess& app, std::initializer_list<WORD> modifiers,
                       WORD key, const char* what) {
  if (!Expect(checks, BringToFront(app.main), "%s: the main window cannot be brought to the front",
              what)) {
    return false;
  }
  PressKey(modifiers, key);
  return Expect(checks, SyncWithApp(app), "%s: the program does not answer", what);
}

// A copy of `source` that the scenario may change and delete.
std::string WorkCopy(Checks& checks, const std::string& source, const char* name) {
  const std::string folder = source.substr(0, source.rfind('\\') + 1);
  const std::string copy = folder + name;
  Expect(checks, CopyFileA(source.c_str(), copy.c_str(), FALSE) != 0, "cannot copy %s to %s",
         source.c_str(), copy.c_str());
  return copy;
}

std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(clipboard not opened)";
  HANDLE data = GetClipboardData(CF_TEXT);
  const char* chars = data != nullptr ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  text = chars != nullptr ? chars : "(no text on the clipboard)";
  if (chars != nullptr) GlobalUnlock(data);
  CloseClipboard();
  return text;
}

bool PutOnClipboard(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (block == nullptr) return false;
  std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool put = SetClipboardData(CF_TEXT, block) != nullptr;
  if (!put) GlobalFree(block);
  CloseClipboard();
  return put;
}

}  // namespace

void DropPictures(const Context& context, AppProcess& app, Checks& checks) {
  struct DropCase {
    const char* what;
    std::vector<std::string> paths;
    bool wide;
    const char* resistance;  // empty: nothing may change
    int width, height;
  };
  const Fixtures& f = context.fixtures;
  const DropCase cases[] = {
      {"a text file dropped", {f.notAPicture}, false, "", 0, 0},
      {"two pictures dropped, UTF-16 list", {f.stripPng, f.stripGif}, true, "Resistance: 3.00", 160, 60},
      {"a BMP dropped, ANSI list", {f.stripBmp}, false, "Resistance: 0.500", 100, 80},
  };
  for (const DropCase& drop : cases) {
    const std::string statusBefore = WindowText(app.status);
    if (!Drop(checks, app, drop.paths, drop.wide)) return;
    if (*drop.resistance == '\0') {
      ExpectUnchanged(checks, app, statusBefore, drop.what);
    } else {
      ExpectAnalysed(checks, app, drop.paths[0], drop.resistance, drop.width, drop.height);
    }
  }
}

void LoadByCtrlO(const Context&, AppProcess& app, Checks& checks) {
  const std::string status = WindowText(app.status);
  if (!PressInMainWindow(checks, app, {VK_CONTROL}, 'O', "Ctrl+O")) return;
  HWND dialog = WaitTopWindow(app, "#32770", "Open 2D Resistance Picture", 15000);
  if (!Expect(checks, dialog != nullptr, "Ctrl+O: no dialog \"Open 2D Resistance Picture\" within 15 s")) {
    return;
  }
  if (!ChooseInDialog(checks, app, dialog, "", false)) return;
  ExpectUnchanged(checks, app, status, "Ctrl+O, then Cancel");
}

void ReloadChangedFile(const Context& context, AppProcess& app, Checks& checks) {
  // Right after start the last picture is the sample: F5 has nothing to read.
  const std::string status = WindowText(app.status);
  if (!PressInMainWindow(checks, app, {}, VK_F5, "F5 after the sample")) return;
  ExpectUnchanged(checks, app, status, "F5 after the sample");

  const std::string path = WorkCopy(checks, context.fixtures.stripPng, "reloaded.png");
  if (!Drop(checks, app, {path}, true)) return;
  ExpectAnalysed(checks, app, path, "Resistance: 3.00", 160, 60);
  // The paint program saves over the file.
  if (!Expect(checks, CopyFileA(context.fixtures.shortStripPng.c_str(), path.c_str(), FALSE) != 0,
              "cannot overwrite %s", path.c_str()) ||
      !PressInMainWindow(checks, app, {}, VK_F5, "F5 after the file changed")) {
    return;
  }
  ExpectAnalysed(checks, app, path, "Resistance: 1.50", 160, 60);
}

void ReloadDeletedFile(const Context& context, AppProcess& app, Checks& checks) {
  const std::string path = WorkCopy(checks, context.fixtures.stripPng, "deleted.png");
  if (!LoadThroughDialog(checks, app, path, false)) return;
  ExpectAnalysed(checks, app, path, "Resistance: 3.00", 160, 60);
  // As fitted to the picture and, where the fonts want it, to the widest
  // status text: whatever it was, F5 must leave it.
  const SIZE before = ClientSize(app.main);
  if (!Expect(checks, DeleteFileA(path.c_str()) != 0, "cannot delete %s", path.c_str()) ||
      !PressInMainWindow(checks, app, {}, VK_F5, "F5 after the file was deleted")) {
    return;
  }
  Sleep(250);  // a new analysis would have shown its progress by now
  const SIZE client = ClientSize(app.main);
  Expect(checks, client.cx == before.cx && client.cy == before.cy,
         "F5 after the file was deleted: client area %ld x %ld, expected it unchanged at %ld x %ld",
         client.cx, client.cy, before.cx, before.cy);
  Expect(checks, WindowText(app.status) == "Resistance: 3.00",
         "F5 after the file was deleted: status \"%s\", expected \"Resistance: 3.00\"",
         WindowText(app.status).c_str());
  // ExpectAnalysed left the reference at the deleted file's map.
  ExpectShown(checks, app, 0, ReferenceLeftImage(), "left half after F5 on a deleted file");
}

void CopyStatusLine(const Context&, AppProcess& app, Checks& checks) {
  // In front first: bringing it there must not move the status line on.
  if (!Expect(checks, BringToFront(app.main), "Ctrl+C: the main window cannot be brought to the front")) {
    return;
  }
  // The resistance after start, then a probe text under the mouse.
  const struct {
    int x, y;  // a mouse move first, unless negative
    const char* what;
  } cases[] = {{-1, -1, "the resistance"}, {73, 90, "a probe text"}};
  for (const auto& step : cases) {
    std::string status = WindowText(app.status);
    if (step.x >= 0) {
      PostMessageA(app.main, WM_MOUSEMOVE, 0, MAKELPARAM(step.x, step.y));
      const std::string before = status;
      WaitStatus(app, [&](const std::string& text) { return text != before; }, 3000, &status);
    }
    if (!Expect(checks, PutOnClipboard("nothing copied yet"), "%s: the driver cannot fill the clipboard",
                step.what)) {
      return;
    }
    PressKey({VK_CONTROL}, 'C');
    std::string copied = ClipboardText();
    for (DWORD start = GetTickCount(); copied != status && GetTickCount() - start < 3000;) {
      Sleep(50);
      copied = ClipboardText();
    }
    Expect(checks, copied == status && !status.empty(),
           "Ctrl+C with %s: the clipboard holds \"%s\", the status line reads \"%s\"", step.what,
           copied.c_str(), status.c_str());
  }
}
