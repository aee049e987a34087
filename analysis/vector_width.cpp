/*
 * Picks the widest vector width the processor supports, trying 8 lanes, then 4, then 2, and keeps
 * it in one atomic that tests can override.
 */
#include "analysis/vector_width.h"

#include <atomic>

static VectorWidth WidestSupported() {
  if (VectorWidthSupported(VECTOR_8)) return VECTOR_8;
  if (VectorWidthSupported(VECTOR_4)) return VECTOR_4;
  return VECTOR_2;
}

// Read by the sparse engine's worker threads; relaxed is enough, since it
// only changes between solves.
static std::atomic<VectorWidth> g_vectorWidth{WidestSupported()};

bool VectorWidthSupported(VectorWidth width) {
  switch (width) {
#if defined(__x86_64__) || defined(__i386__)
    case VECTOR_8:
      // Needed before the query, because g_vectorWidth's initialiser comes here during static
      // initialisation.
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx512f");
    case VECTOR_4:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx");
#endif
    case VECTOR_2:
      return true;
    // VECTOR_WIDEST ends here too: it is a request, not a width.
    default:
      return false;
  }
}

VectorWidth VectorWidthInUse() { return g_vectorWidth.load(std::memory_order_relaxed); }

void ForceVectorWidth(VectorWidth width) {
  g_vectorWidth.store(width == VECTOR_WIDEST ? WidestSupported() : width, std::memory_order_relaxed);
}
