// How much fill an elimination order leaves: the nonzeros of the Cholesky
// factor L that CHOLMOD's symbolic analysis counts for our nested
// dissection and for its own orders, on the same equations.
#pragma once
#include <cstdint>

struct OrderFill {
  bool ok = false;
  std::int32_t unknowns = 0;
  std::int64_t oursStored = 0;  // entries our fronts' columns take (dense fronts: zeros inside them included;
                                // a leaf its pattern's, though the factor holds them once a pattern)
  // Nonzeros of L; -1 where CHOLMOD lacks the order (METIS is optional).
  std::int64_t ours = -1;
  std::int64_t amd = -1;
  std::int64_t metis = -1;
  std::int64_t nesdis = -1;
};

// The picture in g_leftImage.
OrderFill CountOrderFill();
