// The table of scenarios.
#include "tests/e2e/scenario.h"

// Binds the name of each scenario to the function that runs it, in one table the runner can walk
// or search by name. The functions are declared here by hand and defined in the scenario files, so
// they must stay outside unnamed namespaces there. Each has the signature of Scenario::run, and a
// definition with other parameters would be a different overload and fail at link time. A new
// scenario needs both a declaration and a row.
void SampleWindow(const Context&, AppProcess&, Checks&);
void SampleProbe(const Context&, AppProcess&, Checks&);
void SamplePixels(const Context&, AppProcess&, Checks&);
void AnimationStep(const Context&, AppProcess&, Checks&);
void AboutByMenuCommand(const Context&, AppProcess&, Checks&);
void AboutByAltQuestion(const Context&, AppProcess&, Checks&);
void AboutByAltSlash(const Context&, AppProcess&, Checks&);
void AboutByMenuKeys(const Context&, AppProcess&, Checks&);
void LoadPngStrip(const Context&, AppProcess&, Checks&);
void LoadGifStrip(const Context&, AppProcess&, Checks&);
void LoadPalettedBmpStrip(const Context&, AppProcess&, Checks&);
void LoadSeparateConductor(const Context&, AppProcess&, Checks&);
void LoadNoConductor(const Context&, AppProcess&, Checks&);
void LoadCancelled(const Context&, AppProcess&, Checks&);
void LoadDialogFilters(const Context&, AppProcess&, Checks&);
void LoadWhileSolving(const Context&, AppProcess&, Checks&);
void LoadEmptyFile(const Context&, AppProcess&, Checks&);
// The table lists this one as "load-not-a-picture": the name in a row is free text and need not
// follow the function's name.
void LoadTextFile(const Context&, AppProcess&, Checks&);
void LoadTruncatedPng(const Context&, AppProcess&, Checks&);
void LoadHugeBmpHeader(const Context&, AppProcess&, Checks&);
void LoadHugePngHeader(const Context&, AppProcess&, Checks&);
void LoadTransparentGif(const Context&, AppProcess&, Checks&);
void LoadGreyPng(const Context&, AppProcess&, Checks&);
void LoadOnePixel(const Context&, AppProcess&, Checks&);
void TinyStrip(const Context&, AppProcess&, Checks&);
void TinyBlock(const Context&, AppProcess&, Checks&);
void LargePicture(const Context&, AppProcess&, Checks&);
void DropPictures(const Context&, AppProcess&, Checks&);
void LoadByCtrlO(const Context&, AppProcess&, Checks&);
void ReloadChangedFile(const Context&, AppProcess&, Checks&);
void ReloadDeletedFile(const Context&, AppProcess&, Checks&);
void CopyStatusLine(const Context&, AppProcess&, Checks&);
void LoadUnicodeName(const Context&, AppProcess&, Checks&);
void LongRun(const Context&, AppProcess&, Checks&);
// Its row is the one that sets the third value to true, so a run without names on the command line
// passes over it.
void OutOfMemory(const Context&, AppProcess&, Checks&);
void ExitByMenu(const Context&, AppProcess&, Checks&);
void ExitByCloseBox(const Context&, AppProcess&, Checks&);
void ExitBySystemCommand(const Context&, AppProcess&, Checks&);
void ExitByCloseMessage(const Context&, AppProcess&, Checks&);

// The rows run from top to bottom. A row with two values leaves onlyWhenNamed at its default,
// false. The header declares this array and the count extern, which gives these const objects
// external linkage; without that declaration they would be private to this source file.
const Scenario kScenarios[] = {
    {"sample-window", SampleWindow},
    {"sample-probe", SampleProbe},
    {"sample-pixels", SamplePixels},
    {"animation-step", AnimationStep},
    {"about-menu-command", AboutByMenuCommand},
    {"about-alt-question", AboutByAltQuestion},
    {"about-alt-slash", AboutByAltSlash},
    {"about-menu-keys", AboutByMenuKeys},
    {"load-png", LoadPngStrip},
    {"load-gif", LoadGifStrip},
    {"load-paletted-bmp", LoadPalettedBmpStrip},
    {"load-separate-conductor", LoadSeparateConductor},
    {"load-no-conductor", LoadNoConductor},
    {"load-cancel", LoadCancelled},
    {"load-dialog-filters", LoadDialogFilters},
    {"load-while-solving", LoadWhileSolving},
    {"load-empty-file", LoadEmptyFile},
    {"load-not-a-picture", LoadTextFile},
    {"load-truncated-png", LoadTruncatedPng},
    {"load-huge-bmp-header", LoadHugeBmpHeader},
    {"load-huge-png-header", LoadHugePngHeader},
    {"load-transparent-gif", LoadTransparentGif},
    {"load-grey-png", LoadGreyPng},
    {"load-one-pixel", LoadOnePixel},
    {"tiny-40x10", TinyStrip},
    {"tiny-8x6", TinyBlock},
    {"large-2000x1500", LargePicture},
    {"drop", DropPictures},
    {"ctrl-o", LoadByCtrlO},
    {"f5-changed-file", ReloadChangedFile},
    {"f5-deleted-file", ReloadDeletedFile},
    {"ctrl-c", CopyStatusLine},
    {"load-unicode-name", LoadUnicodeName},
    {"long-run", LongRun},
    {"out-of-memory", OutOfMemory, true},
    {"exit-menu", ExitByMenu},
    {"exit-close-box", ExitByCloseBox},
    {"exit-system-command", ExitBySystemCommand},
    {"exit-close-message", ExitByCloseMessage},
};
// The header declares the array without a size, so the count can be computed only here, after the
// full definition. It follows the table by itself: adding a row needs no change to this line.
const int kScenarioCount = sizeof kScenarios / sizeof kScenarios[0];
