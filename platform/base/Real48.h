// The 6-byte real of the program's files: byte 0 the exponent biased by 129
// (0 means zero), bytes 1-5 a 39-bit fraction with the least significant
// byte first, the sign in bit 7 of byte 5.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

using Real48 = std::array<std::uint8_t, 6>;

double Real48ToDouble(const std::uint8_t* bytes);
inline double Real48ToDouble(const Real48& r) { return Real48ToDouble(r.data()); }

// Rounded to the nearest fraction; values too small for the format become
// zero. Nothing for infinities, NaN and values beyond about 1.7e38.
std::optional<Real48> DoubleToReal48(double value);

// The value a 6-byte real keeps of `value` (stored, then read back), or
// `value` itself where the format cannot hold it; without the byte form, for
// sort keys made by the thousand.
double RoundedAsReal48(double value);

}  // namespace platform
