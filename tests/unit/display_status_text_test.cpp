/*
 * Checks the status line's texts and the two error boxes by setting shared state, calling an
 * update function and reading the window's text back. The fixture gives each of its tests a new
 * window in g_hStatus; PublishScene fills the grid and node table that a probe looks up, and the
 * conductance, solver phase and progress globals supply the rest. A test must publish its scene
 * before it sets g_conductance, because PublishScene begins by resetting that to -1. Formatters
 * are also called directly with a local buffer, and the boxes are observed by a helper thread on
 * Windows or read from the headless window elsewhere.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "display/status_text.h"
#include "host/host_window.h"
#include "tests/unit/display_scene.h"

#ifdef _WIN32
#include <thread>
#else
#include "platform/headless_window.h"
#endif

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each power of ten below 100 adds a decimal, up to 6 for values under 0.001. The magnitude
// decides, so -150 gets 0 like 123.4, and NaN ends up with the 6 of the smallest values.
TEST(DisplayDecimalsFor, AboutThreeSignificantDigits) {
  const struct {
    double value;
    unsigned decimals;
  } cases[] = {
      {123.4, 0},  {100, 0},    {99.9, 1},   {10, 1},         {1, 2},    {0.999, 3}, {0.1, 3},
      {0.05, 4},   {0.01, 4},   {0.001, 5},  {0.0009, 6},     {0, 6},    {-1, 2},    {-150, 0},
      {kInfinity, 0}, {-kInfinity, 0}, {kNaN, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalsFor(c.value), c.decimals) << c.value;
}

class DisplayStatusText : public ::testing::Test {
 protected:
  void SetUp() override {
    g_hStatus = CreateHostWindow();
    ASSERT_NE(g_hStatus, nullptr);
  }
  // ClearScene frees the grid and node table and resets the conductance, but not the phase and
  // progress, so these are put back here to keep one test's state out of the next.
  void TearDown() override {
    ClearScene();
    g_solverPhase = 0;
    g_progress = 0.0f;
    DestroyHostWindow(g_hStatus);
    g_hStatus = nullptr;
  }
  static std::string Status() { return HostWindowText(g_hStatus); }
  // If the update writes nothing, this returns the text that was there before, which is what the
  // test without a node table relies on.
  static std::string Probe(int x, int y) {
    UpdateProbeText(x, y);
    return Status();
  }
};

TEST_F(DisplayStatusText, ProgressNamesThePhase) {
  const struct {
    signed char phase;
    float progress;
    const char* text;
  } cases[] = {
      {0, 0.0f, "Create Matrix"},
      {0, 0.5f, "Create Matrix"},
      {1, 0.0f, "Gaussian elimination, Progress 0.0% of rows"},
      {1, 0.123456f, "Gaussian elimination, Progress 12.3% of rows"},
      {1, 0.0625f, "Gaussian elimination, Progress 6.2% of rows"},  // 6.25: half to even
      // The product is rounded to single precision first: 0.55000001, not 0.5499999.
      {1, 0.0055f, "Gaussian elimination, Progress 0.6% of rows"},
      {2, 0.99999f, "backward substitution, Progress 100.0% of rows"},
      {2, 1.0f, "backward substitution, Progress 100.0% of rows"},
      {3, 1.0f, "Done"},
  };
  for (const auto& c : cases) {
    // Without this, a phase that wrote nothing could pass on the text left by the previous case,
    // as the first two cases expect the same string.
    SetWindowTextA(g_hStatus, "stale");
    g_solverPhase = c.phase;
    g_progress = c.progress;
    UpdateProgressText();
    // The phase is a signed char and would be streamed as a character, hence the int.
    EXPECT_EQ(Status(), c.text) << int{c.phase} << " " << c.progress;
  }
}

TEST_F(DisplayStatusText, ProbeNamesWhatLiesUnderTheCursorInBothHalves) {
  // Nodes: (1,0) at 1.75, (2,0) at 1.25, (4,1) separate.
  ASSERT_TRUE(PublishScene({"R##B.", "....#"}, {1.75f, 1.25f, -1.0f}));
  // Terminals show this value as their current, and other places show its reciprocal: 1 /
  // 0.3201234 is about 3.124, printed as 3.12.
  g_conductance = 0.3201234f;
  const struct {
    int x, y;
    const char* text;
  } cases[] = {
      {1, 0, "U=0.750 I=0.250 at (1,0)"},
      {6, 0, "U=0.750 I=0.250 at (1,0)"},
      {2, 0, "U=0.250 I=0.500 at (2,0)"},  // 0.5 from the node to its west
      {7, 0, "U=0.250 I=0.500 at (2,0)"},
      {0, 0, "Red Terminal U=1 I=0.320 at (0,0)"},
      {5, 0, "Red Terminal U=1 I=0.320 at (0,0)"},
      {3, 0, "Blue Terminal U=0 I=0.320 at (3,0)"},
      {8, 0, "Blue Terminal U=0 I=0.320 at (3,0)"},
      {4, 1, "Separate Conductor at (4,1)"},
      {9, 1, "Separate Conductor at (4,1)"},
      {4, 0, "Resistance: 3.12"},  // insulator
      {5, 1, "Resistance: 3.12"},
      {-1, -1, "Resistance: 3.12"},
      {10, 0, "Resistance: 3.12"},  // beyond the right half
      {0, 2, "Resistance: 3.12"},   // the status strip
      {-1, 0, "Resistance: 3.12"},
      {1, -1, "Resistance: 3.12"},
  };
  for (const auto& c : cases) EXPECT_EQ(Probe(c.x, c.y), c.text) << c.x << "," << c.y;
}

// Width and height differ, so mixing them up would look up another pixel, and columns above 255
// would wrap if held in one byte. At (450,50) the column is 450 - 300 = 150, whose potential is 1
// + 151/1024, giving U=0.147.
TEST_F(DisplayStatusText, ProbeOfAWidePictureUsesTheWidthThroughout) {
  // 300 x 100, conductor everywhere but for a few marked pixels; a node's
  // potential 1 + (x + 1) / 1024 names its column in U.
  std::vector<std::string> rows(100, std::string(300, '#'));
  rows[99][299] = 'R';
  rows[99][0] = 'B';
  rows[0][299] = '.';
  std::vector<float> potentials;
  for (std::int32_t y = 0; y < 100; ++y) {
    for (std::int32_t x = 0; x < 300; ++x) {
      // PublishScene numbers the conductor pixels row by row and returns false unless there is one
      // potential for each, so the marked pixels must be skipped and the loops must run in the
      // same order.
      if (rows[y][x] != '#') continue;
      potentials.push_back(x == 250 && y == 10 ? -1.0f : 1.0f + (x + 1) / 1024.0f);
    }
  }
  ASSERT_TRUE(PublishScene(rows, potentials));
  g_conductance = 0.5f;
  const struct {
    int x, y;
    const char* text;
  } cases[] = {
      // Its east neighbour lies 1/1024 higher.
      {150, 50, "U=0.147 I=0.000977 at (150,50)"},
      {450, 50, "U=0.147 I=0.000977 at (150,50)"},
      {299, 50, "U=0.293 I=0.000000 at (299,50)"},
      {599, 50, "U=0.293 I=0.000000 at (299,50)"},
      {299, 99, "Red Terminal U=1 I=0.500 at (299,99)"},
      {599, 99, "Red Terminal U=1 I=0.500 at (299,99)"},
      {0, 99, "Blue Terminal U=0 I=0.500 at (0,99)"},
      {300, 99, "Blue Terminal U=0 I=0.500 at (0,99)"},
      {250, 10, "Separate Conductor at (250,10)"},
      {550, 10, "Separate Conductor at (250,10)"},
      {299, 0, "Resistance: 2.00"},
      {599, 0, "Resistance: 2.00"},
      {600, 0, "Resistance: 2.00"},
      {0, 100, "Resistance: 2.00"},
      {150, -1, "Resistance: 2.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Probe(c.x, c.y), c.text) << c.x << "," << c.y;
}

// The window's texts are the formatters' texts for the published state,
// and the formatters read nothing but their arguments: with the globals
// emptied they still write the same.
TEST_F(DisplayStatusText, WindowShowsWhatTheFormattersWrite) {
  // Nodes: (1,0) at 1.75, (2,0) at 1.25, (4,1) separate.
  ASSERT_TRUE(PublishScene({"R##B.", "....#"}, {1.75f, 1.25f, -1.0f}));
  const float conductance = 0.3201234f;
  g_conductance = conductance;
  const struct {
    int x, y;
    bool pixel;  // false where the window shows the resistance
  } probes[] = {
      {0, 0, true},   {5, 0, true},  // red terminal, left and right half
      {3, 0, true},   {8, 0, true},  // blue terminal
      {1, 0, true},   {7, 0, true},  // nodes
      {4, 1, true},   {9, 1, true},  // separate conductor
      {4, 0, false},  {5, 1, false},   {-1, -1, false}, {10, 0, false}, {0, 2, false}, {-1, 0, false},
  };
  // The window's texts have to be collected now, while the globals still hold the scene; they are
  // the reference for the formatters below.
  std::vector<std::string> window;
  for (const auto& p : probes) window.push_back(Probe(p.x, p.y));
  std::vector<std::string> progress;
  for (signed char phase = 0; phase < 4; ++phase) {
    g_solverPhase = phase;
    g_progress = 0.0625f;
    UpdateProgressText();
    progress.push_back(Status());
  }

  // Only the globals are emptied, the memory stays allocated and is passed to the formatters
  // through these pointers. They go back into the globals at the end so that ClearScene can free
  // them; an ASSERT in between could return early and leak both blocks.
  ConductorGrid* const grid = g_grid;
  NodeRecord* const nodes = g_nodes;
  g_grid = nullptr;
  g_nodes = nullptr;
  // These differ from the arguments passed below, so a formatter that read a global instead would
  // give another text.
  g_conductance = 0.5f;
  g_solverPhase = 3;
  g_progress = 0.5f;
  char text[256];
  FormatResistanceText(text, sizeof text, conductance);
  const std::string resistance = text;
  EXPECT_EQ(resistance, "Resistance: 3.12");
  for (std::size_t k = 0; k < std::size(probes); ++k) {
    // Shows whether a false result left the buffer alone: for a place without a pixel text the
    // caller has to write the resistance itself.
    std::strcpy(text, "untouched");
    const bool pixel = FormatProbeText(text, sizeof text, *grid, nodes, conductance, probes[k].x, probes[k].y);
    EXPECT_EQ(pixel, probes[k].pixel) << probes[k].x << "," << probes[k].y;
    EXPECT_EQ(pixel ? std::string(text) : resistance, window[k]) << probes[k].x << "," << probes[k].y;
    if (!pixel) {
      EXPECT_STREQ(text, "untouched");
    }
  }
  for (signed char phase = 0; phase < 4; ++phase) {
    FormatProgressText(text, sizeof text, phase, 0.0625f);
    EXPECT_EQ(std::string(text), progress[static_cast<std::size_t>(phase)]) << int{phase};
  }
  g_grid = grid;
  g_nodes = nodes;
}

TEST_F(DisplayStatusText, ResistanceReadsTheSameOnEverySystem) {
  ASSERT_TRUE(PublishScene({"R#B"}, {1.5f}));
  const float ninth = 1.0f / 1.125f;
  // Makes sure that the reciprocal comes back as exactly 1.125. Otherwise the value would not be a
  // tie and the expected 1.12 would say nothing about rounding to the even digit.
  ASSERT_EQ(1.0f / ninth, 1.125f);
  const struct {
    float conductance;
    const char* text;
  } cases[] = {
      {0.3201234f, "Resistance: 3.12"},
      {0.25f, "Resistance: 4.00"},
      {8.0f, "Resistance: 0.125"},
      {ninth, "Resistance: 1.12"},  // 1.125: the half goes to the even digit
      {0.001f, "Resistance: 1000"},
      {1e-20f, "Resistance: 100000002004087734272"},  // every digit of the float
      {-1.0f, "Resistance: -1.00"},
      {0.0f, "Resistance: infinite"},
      {-0.0f, "Resistance: infinite"},
  };
  // The coordinates -1,-1 lie outside both halves, so the probe falls through to the resistance.
  // Both zeros must read as infinite, not as a signed infinity.
  for (const auto& c : cases) {
    g_conductance = c.conductance;
    EXPECT_EQ(Probe(-1, -1), c.text) << c.conductance;
  }
}

TEST_F(DisplayStatusText, ConductanceThatIsNotANumberReadsAlike) {
  ASSERT_TRUE(PublishScene({"R#B"}, {1.5f}));
  // Some C libraries print a NaN with its sign bit set as "-nan", so both signs are tried and must
  // give the same text.
  for (const float nan : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()}) {
    g_conductance = nan;
    EXPECT_EQ(Probe(-1, -1), "Resistance: unknown");
    EXPECT_EQ(Probe(0, 0), "Red Terminal U=1 I=nan at (0,0)");
    EXPECT_EQ(Probe(2, 0), "Blue Terminal U=0 I=nan at (2,0)");
  }
}

TEST_F(DisplayStatusText, ProbeWithoutGridShowsTheResistance) {
  ASSERT_TRUE(PublishScene({"R#B"}, {1.5f}));
  g_conductance = 0.5f;
  // Only the grid goes, the node table stays. (1,0) would be a node, but without cells it cannot
  // be looked up and the resistance 1 / 0.5 = 2.00 appears.
  std::free(g_grid);
  g_grid = nullptr;
  EXPECT_EQ(Probe(1, 0), "Resistance: 2.00");
}

// No scene is published here, so grid and node table are both null. Unlike the case where only the
// grid is gone, the probe must not replace the progress text.
TEST_F(DisplayStatusText, ProbeWithoutNodeTableLeavesTheLineAlone) {
  SetWindowTextA(g_hStatus, "Create Matrix");
  EXPECT_EQ(Probe(-1, -1), "Create Matrix");
  EXPECT_EQ(Probe(0, 0), "Create Matrix");
}

TEST_F(DisplayStatusText, ProbeShowsThreeDecimalsOfEveryVoltage) {
  // 1.0625 gives U = 0.0625, a tie that goes to the even digit.
  ASSERT_TRUE(PublishScene({"R##B"}, {1.0625f, 1.0f}));
  EXPECT_EQ(Probe(1, 0), "U=0.062 I=0.938 at (1,0)");
  EXPECT_EQ(Probe(2, 0), "U=0.000 I=0.0625 at (2,0)");
}

// The window is made as wide as the widest texts: no text the line shows
// may have more characters than the widest of its kind (digits counted
// alike, since the window measures each as the widest digit).
TEST_F(DisplayStatusText, NoTextOutgrowsTheWidestOfItsKind) {
  // A node at -0.05 V carrying 0.000xxx, a separate conductor and both
  // terminals, at two-digit coordinates; a tiny conductance.
  std::vector<std::string> rows(11, std::string(12, '.'));
  rows[10] = "R#.....#..#B";
  rows[9] = "..........#.";
  // Potentials go in node order, row 9 before row 10: 0.95 belongs to (10,9), 1.9995 to (1,10), -1
  // to (7,10) and 1 to (10,10). The node at (1,10) lies only 0.0005 below the red terminal's 2,
  // which calls for six decimals.
  ASSERT_TRUE(PublishScene(rows, {0.95f, 1.9995f, -1.0f, 1.0f}));
  g_conductance = 0.000123f;
  const std::vector<std::string> widest = WidestStatusTexts(12, 11, g_nodeCount);
  // The words before the first number.
  const auto kindOf = [](const std::string& text) { return text.substr(0, text.find_first_of("-0123456789")); };
  std::vector<std::string> shown;
  for (std::int32_t y = 0; y < 11; ++y) {
    // 24 columns are twice the picture's 12, so both halves are probed.
    for (std::int32_t x = 0; x < 24; ++x) shown.push_back(Probe(x, y));
  }
  for (signed char phase = 0; phase < 4; ++phase) {
    g_solverPhase = phase;
    g_progress = 1.0f;
    UpdateProgressText();
    shown.push_back(Status());
  }
  g_conductance = 0.0f;
  shown.push_back(Probe(-1, -1));
  for (const std::string& text : shown) {
    // Stays 0 when no candidate is of this kind, so a text of an unforeseen kind fails the
    // comparison as well.
    std::size_t longest = 0;
    for (const std::string& candidate : widest) {
      if (kindOf(candidate) == kindOf(text)) longest = std::max(longest, candidate.size());
    }
    EXPECT_LE(text.size(), longest) << "\"" << text << "\"";
  }
  EXPECT_NE(std::find(widest.begin(), widest.end(), "Blue Terminal U=0 I=0.000999 at (11,10)"), widest.end());
}

// The estimate is n x n x 8 bytes in units of 2^30: 4578 x 4578 x 8 = 167664672 bytes, or 0.156,
// shown as 0.16. For the largest n the byte count needs about 67 bits, so a 64-bit integer could
// not hold it.
TEST(DisplayOutOfMemoryText, EstimatesTheMatrixInGigabytes) {
  char text[256];
  const struct {
    std::uint32_t n;
    const char* text;
  } cases[] = {
      {4578, "Not enough memory for 4578x4578 matrix. (0.16GB)\r\nPlease reduce conductor surface.."},
      {4294967295u,
       "Not enough memory for 4294967295x4294967295 matrix. (137438953408.00GB)\r\n"
       "Please reduce conductor surface.."},
      {0, "Not enough memory for 0x0 matrix. (0.00GB)\r\nPlease reduce conductor surface.."},
  };
  for (const auto& c : cases) {
    const int length = FormatOutOfMemoryText(text, sizeof text, c.n);
    EXPECT_EQ(std::string(text), c.text);
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
  }
  // The longest text has 106 characters and is cut, not overrun, by a short buffer.
  EXPECT_EQ(FormatOutOfMemoryText(text, 16, 4294967295u), 106);
  EXPECT_EQ(std::string(text), "Not enough memo");
}

// 46341 is the smallest side whose square, 2147488281, exceeds the limit of 2147483647 pixels
// named in the text.
TEST(DisplayPictureTooLargeText, NamesThePictureSize) {
  char text[256];
  const int length = FormatPictureTooLargeText(text, sizeof text, 46341, 46341);
  const std::string expected =
      "Picture too large: 46341x46341 pixels.\r\nPlease use a picture of at most 2147483647 pixels..";
  EXPECT_EQ(std::string(text), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));
  // A side beyond the 32-bit range must be printed in full, not wrapped.
  FormatPictureTooLargeText(text, sizeof text, 4000000000LL, 3);
  EXPECT_EQ(std::string(text).substr(0, 40), "Picture too large: 4000000000x3 pixels.\r");
}

#ifdef _WIN32
// The real box is modal: a helper thread finds it by its caption, reads its
// text and presses OK.
struct SeenBox {
  bool found = false;
  std::vector<std::string> texts;
};

BOOL CALLBACK CollectChildText(HWND child, LPARAM seen) {
  char text[512] = {0};
  GetWindowTextA(child, text, sizeof text);
  reinterpret_cast<SeenBox*>(seen)->texts.emplace_back(text);
  // TRUE keeps the enumeration going to the next child; FALSE would end it before the message text
  // is certain to have been seen.
  return TRUE;
}

void AnswerErrorBox(SeenBox* seen) {
  // Polls for up to 1500 x 20 ms, about 30 seconds; after that found stays false.
  for (int attempt = 0; attempt < 1500; ++attempt) {
    HWND box = FindWindowA("#32770", "ERROR");
    if (box != nullptr && IsWindowVisible(box)) {
      // The texts have to be read before OK is posted, since the box and its children vanish once
      // it is answered.
      EnumChildWindows(box, CollectChildText, reinterpret_cast<LPARAM>(seen));
      seen->found = true;
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      return;
    }
    Sleep(20);
  }
}

TEST_F(DisplayStatusText, OutOfMemoryBoxShowsTheText) {
  SeenBox seen;
  // Must start before the box is shown: ShowOutOfMemory does not return until somebody answers the
  // box.
  std::thread answer(AnswerErrorBox, &seen);
  ShowOutOfMemory(g_hStatus, 4578);
  answer.join();
  ASSERT_TRUE(seen.found);
  EXPECT_NE(std::find(seen.texts.begin(), seen.texts.end(),
                      "Not enough memory for 4578x4578 matrix. (0.16GB)\r\nPlease reduce conductor surface.."),
            seen.texts.end());
}
#else
TEST_F(DisplayStatusText, PictureTooLargeBoxIsAnErrorWithOneButton) {
  ShowPictureTooLarge(g_hStatus, 60000, 60000);
  const std::vector<ShownMessageBox> boxes = HeadlessMessageBoxes(g_hStatus);
  // Stops the test here if no box was recorded, because boxes[0] would then read past the end of
  // an empty vector.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.substr(0, 39), "Picture too large: 60000x60000 pixels.\r");
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);
}

TEST_F(DisplayStatusText, OutOfMemoryBoxShowsTheText) {
  ShowOutOfMemory(g_hStatus, 4578);
  const std::vector<ShownMessageBox> boxes = HeadlessMessageBoxes(g_hStatus);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Not enough memory for 4578x4578 matrix. (0.16GB)\r\nPlease reduce conductor surface..");
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);
}
#endif

}  // namespace
