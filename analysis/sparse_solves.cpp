// The two triangular solves with the factor L of L L^T, front by front:
// forward in postorder, backward in reverse. Each front's columns hold its
// own unknowns' rows first, then its border's.
#include <cstdint>

#include "analysis/multifrontal.h"
#include "analysis/shared_state.h"

void SolveWithFactor(const EliminationTree& t, const FrontStructure& s, const double* factor, double* x) {
  const std::int32_t fronts = t.fronts;
  const float steps = 2.0f * static_cast<float>(fronts);
  for (std::int32_t f = 0; f < fronts; ++f) {
    StoreProgress(static_cast<float>(f) / steps);
    const std::int32_t own = t.size[f];
    const std::int32_t order = own + BorderSize(s, f);
    const std::int32_t* border = s.border + s.borderStart[f];
    double* v = x + t.first[f];
    // Column j starts at its diagonal: element i of it is column[i - j].
    const double* column = factor + s.factorStart[f];
    for (std::int32_t j = 0; j < own; column += order - j, ++j) {
      const double value = v[j] / column[0];
      v[j] = value;
      for (std::int32_t i = j + 1; i < own; ++i) v[i] = v[i] - column[i - j] * value;
      for (std::int32_t i = own; i < order; ++i) {
        x[border[i - own]] = x[border[i - own]] - column[i - j] * value;
      }
    }
  }
  for (std::int32_t f = fronts - 1; f >= 0; --f) {
    StoreProgress(static_cast<float>(2 * fronts - f) / steps);
    const std::int32_t own = t.size[f];
    const std::int32_t order = own + BorderSize(s, f);
    const std::int32_t* border = s.border + s.borderStart[f];
    double* v = x + t.first[f];
    const double* column = factor + s.factorStart[f + 1];
    for (std::int32_t j = own - 1; j >= 0; --j) {
      column -= order - j;
      double value = v[j];
      for (std::int32_t i = j + 1; i < own; ++i) value = value - column[i - j] * v[i];
      for (std::int32_t i = own; i < order; ++i) value = value - column[i - j] * x[border[i - own]];
      v[j] = value / column[0];
    }
  }
}
