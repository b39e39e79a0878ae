#include "platform/MulDiv.h"

#include <limits>

namespace orv::platform {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    // |a × b| ≤ 2^62 and |c| ≤ 2^31: both fit in 64 bits, and adding half the divisor
    // before dividing rounds the magnitude half up, that is the value half away from zero.
    const int64_t produit = int64_t(a) * int64_t(b);
    const bool negatif = (produit < 0) != (c < 0);
    const uint64_t p = produit < 0 ? uint64_t(-produit) : uint64_t(produit);
    const uint64_t d = c < 0 ? uint64_t(-int64_t(c)) : uint64_t(c);
    const uint64_t q = (p + d / 2) / d;
    const int64_t r = negatif ? -int64_t(q) : int64_t(q);
    if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min()) return -1;
    return int32_t(r);
}

}  // namespace orv::platform
