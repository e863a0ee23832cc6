// Bit sets of a PointBoard's indices by the sign of their counts, eight
// counts at a time: the move generator and the evaluation visit only the
// indices that hold checkers.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/PointBoard.h"

namespace computer {

enum class CountSign { Positive, Negative, BelowMinusOne };

// Bit k of the result for each index k (0-25) of `b` whose count has the
// sign asked for.
inline std::uint32_t IndexBits(const engine::PointBoard& b, CountSign sign) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
  // The bytes of `x` whose count has the sign, as their top bits.
  auto tops = [sign](std::uint64_t x) {
    // A count below -1 is one whose complement is positive.
    if (sign == CountSign::BelowMinusOne) x = ~x;
    if (sign == CountSign::Negative) return x & kHigh;
    return (((x & kLow) + kLow) | x) & ~x & kHigh;  // non-zero, sign bit clear
  };
  // Gathers the eight top bits into the low byte.
  auto gather = [](std::uint64_t t) { return static_cast<std::uint32_t>(((t >> 7) * 0x0102040810204080ull) >> 56); };
  static_assert(sizeof(engine::PointBoard) == 26);
  std::uint64_t w[4];
  std::memcpy(&w[0], b.data(), 8);
  std::memcpy(&w[1], b.data() + 8, 8);
  std::memcpy(&w[2], b.data() + 16, 8);
  std::memcpy(&w[3], b.data() + 18, 8);  // indices 18-25
  return gather(tops(w[0])) | gather(tops(w[1])) << 8 | gather(tops(w[2])) << 16 | gather(tops(w[3])) << 18;
}

}  // namespace computer
