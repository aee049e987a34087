// Shared by the analysis tests: the solver's steps run on the calling
// thread, the solver thread's message taken as the window takes it, dense
// test matrices, and bitwise views of numbers.
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/node_table.h"
#include "analysis/exact/system_assembly.h"
#include "platform/win.h"

struct SolvedPicture {
  std::int32_t nodeCount = 0;      // 0: the picture gave no grid
  std::vector<NodeRecord> solved;  // as the back substitution left them
  std::vector<NodeRecord> nodes;   // after EvaluatePotentials
  float conductance = -1.0f;
};

// Grid, node table, the exact engine and the evaluation of g_leftImage,
// without a thread.
SolvedPicture SolveLeftImage();

// What the solver thread posted, and whether it was accepted.
struct SolverArrival {
  bool arrived = false;  // false: nothing within the wait
  MSG message{};
  bool accepted = false;  // by AcceptSolverResult or AcceptOutOfMemory
};

// Waits up to timeoutMs for the next message posted to `window` and hands
// a WM_SOLVER_DONE to AcceptSolverResult, a WM_SOLVER_NOMEM to
// AcceptOutOfMemory, as the window does.
SolverArrival AcceptNextMessage(HWND window, int timeoutMs = 20000);
// LaunchSolverThread for the prepared analysis, then AcceptNextMessage.
SolverArrival LaunchAndAccept(HWND window, int timeoutMs = 20000);

// A row table of dense rows (coefficients, then the right-hand side; the
// window is every column) with exact firstNonZero and lastNonZero, allocated as the assembly does, so
// that ReleaseRows or FreeRows can release it.
MatrixRow* MakeRows(const std::vector<std::vector<double>>& dense);
// The same rows, each storing only the columns from its first to its last
// non-zero bits: every fill-in beyond them makes the solver widen the row.
MatrixRow* MakeNarrowRows(const std::vector<std::vector<double>>& dense);
void FreeRows(MatrixRow* rows, std::int32_t n);

std::uint32_t FloatBits(float value);
std::uint64_t DoubleBits(double value);
