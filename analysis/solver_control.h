// How an engine is steered and heard from while it runs. Whoever starts it
// may ask it to stop; it reports its phase and every progress value. The
// window's solver thread binds these to the shared state, a headless caller
// to its own, so the engines know nothing of either.
#pragma once
#include <atomic>

// What a run of an engine ended in. Every engine returns one of these and
// leaves nothing allocated but the node table, which stays its caller's.
enum EngineOutcome {
  OUTCOME_SOLVED,     // every node's potential written
  OUTCOME_NO_MEMORY,  // the system does not fit; nothing was solved
  OUTCOME_ABANDONED,  // *abandon was set; potentials are not to be used
};

struct SolverControl {
  const std::atomic<bool>* abandon = nullptr;  // set by another thread to stop the run; null: never
  // 0 building the system, 1 eliminating or factoring, 2 substituting.
  std::atomic<signed char>* phase = nullptr;   // null: not reported
  void (*progress)(void* context, float value) = nullptr;  // 0 .. 1 within a phase; null: not reported
  void* context = nullptr;
};

inline bool Abandoned(const SolverControl& control) {
  return control.abandon != nullptr && control.abandon->load(std::memory_order_relaxed);
}

inline void EnterPhase(const SolverControl& control, signed char phase) {
  if (control.phase != nullptr) control.phase->store(phase, std::memory_order_relaxed);
}

inline void ReportProgress(const SolverControl& control, float value) {
  if (control.progress != nullptr) control.progress(control.context, value);
}
