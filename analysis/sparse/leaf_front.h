// A leaf's front from its pattern to its update matrix, in one pass over
// its columns (leaf_patterns.h). A leaf has no children: its front is its
// own system, which the pattern keeps, so it is built, factored and stored
// without the row map, the node table or a second look at a column.
#pragma once
#include <cstdint>

// Builds the front of a leaf of `own` unknowns and `order` rows (its
// layout as front_kernels.h draws it) from the pattern's couplings and
// degrees, factors it as FactorColumns and UpdateTrailing would, but only
// where its masks have rows (every product left out has a zero factor, and
// every entry meets the others in the same order, so the bits are the
// same), writes its columns as the pattern keeps them into `held`, and its
// update matrix, packed, to `update`, which may overlap the front from
// below. False at a pivot that is not positive.
bool FactorLeaf(double* front, std::int64_t ld, const std::uint64_t* masks, const std::uint64_t* couplings,
                const std::uint8_t* degrees, std::int32_t own, std::int32_t order, double* held, double* update);

// The columns of a leaf factored as a dense front, as its pattern keeps
// them, one after another into `held`.
void CompressColumns(const double* front, std::int64_t ld, const std::uint64_t* masks, std::int32_t own,
                     double* held);
