// The out-of-memory exit on a real exhausted address space, not a test
// seam: a child process limits its own address space and analyses a
// picture whose rows cannot all be allocated.
#if !defined(_WIN32) && !defined(VELLUMOX_SANITIZER_BUILD)
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/analysis_run.h"
#include "analysis/shared_state.h"
#include "display/status_text.h"
#include "platform/headless_window.h"
#include "tests/support/picture_builders.h"

namespace {

enum ChildResult {
  CHILD_OK = 0,
  CHILD_NO_MESSAGE = 10,
  CHILD_NOT_NOMEM,
  CHILD_WRONG_COUNT,
  CHILD_NOT_ACCEPTED,
  CHILD_WRONG_BOX,
  CHILD_SMALL_FAILED,
  CHILD_WRONG_STATE,
};

void DrawBlock(std::int32_t w, std::int32_t h) {
  ResetPicture(w + 2, h);
  for (std::int32_t y = 0; y < h; ++y) {
    PaintPixel(0, y, 'R');
    for (std::int32_t x = 1; x <= w; ++x) PaintPixel(x, y, '#');
    PaintPixel(w + 1, y, 'B');
  }
}

int AnalyseUnderLimit() {
  const rlimit limit{std::size_t{1536} << 20, std::size_t{1536} << 20};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return CHILD_WRONG_STATE;
  HWND window = CreateHeadlessWindow();
  g_hStatus = window;

  // 1.44 million nodes: rows of 11.5 MB each, far more than the limit.
  DrawBlock(1200, 1200);
  PrepareAnalysis();
  LaunchSolverThread(window);
  PostedMessage message{};
  if (!WaitPostedMessage(window, &message, 120000)) return CHILD_NO_MESSAGE;
  if (message.message != WM_SOLVER_NOMEM) return CHILD_NOT_NOMEM;
  if (message.wParam != 1440000u || message.lParam != 0) return CHILD_WRONG_COUNT;
  if (!AcceptOutOfMemory(message.wParam)) return CHILD_NOT_ACCEPTED;
  ShowOutOfMemory(window, static_cast<std::uint32_t>(message.wParam));
  const std::vector<ShownMessageBox> boxes = HeadlessMessageBoxes(window);
  if (boxes.size() != 1 ||
      boxes[0].text != "Not enough memory for 1440000x1440000 matrix. (15449.52GB)\r\nPlease reduce conductor surface..") {
    return CHILD_WRONG_BOX;
  }
  if (g_nodes != nullptr || g_solverPhase.load() != 0) return CHILD_WRONG_STATE;

  // Everything was released: a small picture is analysed normally.
  DrawBlock(3, 1);
  PrepareAnalysis();
  LaunchSolverThread(window);
  if (!WaitPostedMessage(window, &message, 20000) || message.message != WM_SOLVER_DONE ||
      !AcceptSolverResult(message.wParam, message.lParam) || g_nodeCount != 3) {
    return CHILD_SMALL_FAILED;
  }
  UpdateProbeText(-1, -1);
  if (HeadlessWindowText(window) != "Resistance: 4.00") return CHILD_SMALL_FAILED;
  return CHILD_OK;
}

TEST(RealOutOfMemory, ExhaustedAddressSpaceShowsTheBoxAndTheNextPictureWorks) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(AnalyseUnderLimit());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), CHILD_OK);
}

}  // namespace
#endif
