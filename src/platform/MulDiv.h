// a × b / c with a 64-bit intermediate product, as the services that share a teacher's
// annual service between its parts compute it. The quotient is rounded to the nearest
// integer, halves away from zero.
//
// Nothing here raises.
#pragma once

#include <cstdint>

namespace orv::platform {

// a × b / c rounded half away from zero; −1 when c is 0 or when the quotient does not fit
// in 32 bits (the callers take −1 as "no value").
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace orv::platform
