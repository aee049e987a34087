// The one choice of vector width for every kernel of both engines: how many
// doubles one instruction works on. Each kernel has a path per width whose
// lanes round exactly as its scalar loop does (product, then difference, no
// fused multiply-add), so the width changes the speed and never a bit.
#pragma once

enum VectorWidth : int {
  VECTOR_WIDEST = 0,  // the widest this processor runs
  VECTOR_2 = 2,       // SSE2 on every x86-64 processor; SIMD128 in WebAssembly
  VECTOR_4 = 4,       // AVX, x86 only
  VECTOR_8 = 8,       // AVX-512F, x86 only
};

// Whether the processor runs `width`; VECTOR_2 always.
bool VectorWidthSupported(VectorWidth width);
// The width the kernels use now: the widest supported unless forced.
VectorWidth VectorWidthInUse();
// For tests: every later kernel call uses `width` (a supported one), or
// again the widest after VECTOR_WIDEST. Not to be called while a solve runs.
void ForceVectorWidth(VectorWidth width);
