#include "platform/base/Real48.h"

#include <bit>
#include <cmath>

namespace platform {

namespace {
constexpr double kFractionScale = 549755813888.0;  // 2^39
}

double Real48ToDouble(const std::uint8_t* b) {
  if (b[0] == 0) return 0.0;
  std::uint64_t f = 0;
  for (int i = 1; i <= 5; ++i) f |= static_cast<std::uint64_t>(b[i]) << (8 * (i - 1));
  const bool negative = (f >> 39) & 1;
  f &= (std::uint64_t{1} << 39) - 1;
  const double v = std::ldexp(1.0 + static_cast<double>(f) / kFractionScale, b[0] - 129);
  return negative ? -v : v;
}

std::optional<Real48> DoubleToReal48(double value) {
  Real48 out{};
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0.0) return out;
  int e = 0;
  const double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
  int exponent = e + 128;                              // (2m) * 2^(e-1)
  // 2m - 1 has at most 52 fraction bits: the scaled value is exact, and
  // nearbyint rounds halves to even.
  auto f = static_cast<std::uint64_t>(std::nearbyint((2.0 * m - 1.0) * kFractionScale));
  if (f >> 39) {  // rounded up to 2: carry into the exponent
    f = 0;
    ++exponent;
  }
  if (exponent <= 0) return out;  // underflow
  if (exponent > 255) return std::nullopt;
  out[0] = static_cast<std::uint8_t>(exponent);
  if (value < 0) f |= std::uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) out[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
  return out;
}

double RoundedAsReal48(double value) {
  const double magnitude = std::fabs(value);
  // Well inside the format's range the 52-bit fraction is rounded to 39
  // bits, halves to even; a carry goes into the exponent by itself.
  if (magnitude >= 0x1p-100 && magnitude <= 0x1p100) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    constexpr int kDropped = 52 - 39;
    bits += ((std::uint64_t{1} << (kDropped - 1)) - 1) + ((bits >> kDropped) & 1);
    bits &= ~((std::uint64_t{1} << kDropped) - 1);
    return std::bit_cast<double>(bits);
  }
  const auto stored = DoubleToReal48(value);
  return stored ? Real48ToDouble(*stored) : value;
}

}  // namespace platform
