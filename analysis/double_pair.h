// Two doubles per instruction on every target the kernels build for: SSE2
// on x86, SIMD128 in WebAssembly, and two plain doubles elsewhere. Each
// operation rounds lane by lane exactly as the scalar loops do, so the
// 2-wide paths give the same bits on all of them.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

using DoublePair = __m128d;
inline DoublePair LoadPair(const double* p) { return _mm_loadu_pd(p); }
inline void StorePair(double* p, DoublePair v) { _mm_storeu_pd(p, v); }
inline DoublePair SplatPair(double value) { return _mm_set1_pd(value); }
inline DoublePair MulPair(DoublePair a, DoublePair b) { return _mm_mul_pd(a, b); }
inline DoublePair SubPair(DoublePair a, DoublePair b) { return _mm_sub_pd(a, b); }

#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>

using DoublePair = v128_t;
inline DoublePair LoadPair(const double* p) { return wasm_v128_load(p); }
inline void StorePair(double* p, DoublePair v) { wasm_v128_store(p, v); }
inline DoublePair SplatPair(double value) { return wasm_f64x2_splat(value); }
inline DoublePair MulPair(DoublePair a, DoublePair b) { return wasm_f64x2_mul(a, b); }
inline DoublePair SubPair(DoublePair a, DoublePair b) { return wasm_f64x2_sub(a, b); }

#else
struct DoublePair {
  double lo, hi;
};
inline DoublePair LoadPair(const double* p) { return {p[0], p[1]}; }
inline void StorePair(double* p, DoublePair v) {
  p[0] = v.lo;
  p[1] = v.hi;
}
inline DoublePair SplatPair(double value) { return {value, value}; }
inline DoublePair MulPair(DoublePair a, DoublePair b) { return {a.lo * b.lo, a.hi * b.hi}; }
inline DoublePair SubPair(DoublePair a, DoublePair b) { return {a.lo - b.lo, a.hi - b.hi}; }
#endif
