/*
 * Subtracts several scaled source rows from one target row, loading and storing each target
 * element once however many updates there are. The loops run from the widest to the scalar one,
 * and each returns the first index it did not handle, where the next continues. All of them take
 * the updates in the same order, so the vector width does not change the result.
 */
#include "analysis/exact/delayed_updates.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "analysis/double_pair.h"
#include "analysis/vector_width.h"

static double UpdatedElement(double value, const double* const* sources, const double* factors,
                             std::int32_t count, std::int64_t i) {
  // The order of u matters: every subtraction rounds, so another order could change the last bits.
  for (std::int32_t u = 0; u < count; ++u) value = value - factors[u] * sources[u][i];
  return value;
}

// One path per vector width; each lane rounds the product, then the
// difference, as the scalar loop does.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx512f"))) static std::int64_t Update8(
    double* target, const double* const* sources, const double* factors, std::int32_t count,
    std::int64_t i, std::int64_t last) {
  // The array sets the limit for count: more than DELAYED_UPDATES_MAX updates would write past its
  // end.
  __m512d scale[DELAYED_UPDATES_MAX];
  for (std::int32_t u = 0; u < count; ++u) scale[u] = _mm512_set1_pd(factors[u]);
  for (; i + 7 <= last; i += 8) {
    __m512d value = _mm512_loadu_pd(target + i);
    for (std::int32_t u = 0; u < count; ++u) {
      value = _mm512_sub_pd(value, _mm512_mul_pd(scale[u], _mm512_loadu_pd(sources[u] + i)));
    }
    _mm512_storeu_pd(target + i, value);
  }
  return i;
}

__attribute__((target("avx"))) static std::int64_t Update4(
    double* target, const double* const* sources, const double* factors, std::int32_t count,
    std::int64_t i, std::int64_t last) {
  __m256d scale[DELAYED_UPDATES_MAX];
  for (std::int32_t u = 0; u < count; ++u) scale[u] = _mm256_set1_pd(factors[u]);
  // Each subtraction needs the previous result for the same elements. Four independent vectors let
  // the processor overlap these chains instead of waiting for each one.
  for (; i + 15 <= last; i += 16) {
    __m256d a = _mm256_loadu_pd(target + i), b = _mm256_loadu_pd(target + i + 4);
    __m256d c = _mm256_loadu_pd(target + i + 8), d = _mm256_loadu_pd(target + i + 12);
    for (std::int32_t u = 0; u < count; ++u) {
      const double* source = sources[u] + i;
      a = _mm256_sub_pd(a, _mm256_mul_pd(scale[u], _mm256_loadu_pd(source)));
      b = _mm256_sub_pd(b, _mm256_mul_pd(scale[u], _mm256_loadu_pd(source + 4)));
      c = _mm256_sub_pd(c, _mm256_mul_pd(scale[u], _mm256_loadu_pd(source + 8)));
      d = _mm256_sub_pd(d, _mm256_mul_pd(scale[u], _mm256_loadu_pd(source + 12)));
    }
    _mm256_storeu_pd(target + i, a);
    _mm256_storeu_pd(target + i + 4, b);
    _mm256_storeu_pd(target + i + 8, c);
    _mm256_storeu_pd(target + i + 12, d);
  }
  for (; i + 3 <= last; i += 4) {
    __m256d value = _mm256_loadu_pd(target + i);
    for (std::int32_t u = 0; u < count; ++u) {
      value = _mm256_sub_pd(value, _mm256_mul_pd(scale[u], _mm256_loadu_pd(sources[u] + i)));
    }
    _mm256_storeu_pd(target + i, value);
  }
  return i;
}

#endif

static std::int64_t Update2(double* target, const double* const* sources, const double* factors,
                            std::int32_t count, std::int64_t i, std::int64_t last) {
  DoublePair scale[DELAYED_UPDATES_MAX];
  for (std::int32_t u = 0; u < count; ++u) scale[u] = SplatPair(factors[u]);
  for (; i + 1 <= last; i += 2) {
    DoublePair value = LoadPair(target + i);
    for (std::int32_t u = 0; u < count; ++u) {
      value = SubPair(value, MulPair(scale[u], LoadPair(sources[u] + i)));
    }
    StorePair(target + i, value);
  }
  return i;
}

void ApplyDelayedUpdates(double* target, const double* const* sources, const double* factors,
                         std::int32_t count, std::int32_t length) {
  const VectorWidth width = VectorWidthInUse();
  // The last index is inclusive. A length of 0 gives -1 and no loop runs; a length of 1, as for a
  // right-hand side, goes straight to the scalar loop.
  const std::int64_t last = static_cast<std::int64_t>(length) - 1;
  std::int64_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (width == VECTOR_8) i = Update8(target, sources, factors, count, i, last);
  // The comparison is >= so that this loop also takes what Update8 leaves. With length 29, Update8
  // does elements 0 to 23, Update4 does 24 to 27, Update2 finds no pair and the scalar loop does
  // 28.
  if (width >= VECTOR_4) i = Update4(target, sources, factors, count, i, last);
#else
  (void)width;
#endif
  i = Update2(target, sources, factors, count, i, last);
  for (; i <= last; ++i) target[i] = UpdatedElement(target[i], sources, factors, count, i);
}
