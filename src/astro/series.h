// Helpers the periodic series of the Sun and the Moon share.
#pragma once

namespace astro {

// Fractional part with truncation toward zero: frac(-1.25) is -0.25, so
// 360 * frac(rate * T) is an angle in (-360, 360).
inline double frac(double x) { return x - static_cast<double>(static_cast<long long>(x)); }

}  // namespace astro
