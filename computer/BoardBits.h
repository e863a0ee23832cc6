// Bit sets of a PointBoard's indices by the sign of their counts, eight
// counts at a time: the move generator and the evaluation visit only the
// indices that hold checkers.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/PointBoard.h"

namespace computer {

enum class CountSign { Positive, Negative, BelowMinusOne };

// Bit k of the result for each index k (0-25) of `b` whose count has the
// sign asked for, eight counts in a 64-bit word at a time (IndexBits below
// uses vector compares where the processor has them).
inline std::uint32_t IndexBitsByWords(const engine::PointBoard& b, CountSign sign) {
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

inline std::uint32_t IndexBits(const engine::PointBoard& b, CountSign sign) {
#if defined(__SSE2__)
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data()));        // indices 0-15
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + 10));  // indices 10-25
  auto bits = [](__m128i lowSide, __m128i highSide) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(lowSide) | _mm_movemask_epi8(highSide) << 10);
  };
  const __m128i zero = _mm_setzero_si128(), minusOne = _mm_set1_epi8(-1);
  switch (sign) {
    case CountSign::Positive:
      return bits(_mm_cmpgt_epi8(low, zero), _mm_cmpgt_epi8(high, zero));
    case CountSign::Negative:
      return bits(_mm_cmpgt_epi8(zero, low), _mm_cmpgt_epi8(zero, high));
    case CountSign::BelowMinusOne:
      return bits(_mm_cmpgt_epi8(minusOne, low), _mm_cmpgt_epi8(minusOne, high));
  }
#endif
  return IndexBitsByWords(b, sign);
}

}  // namespace computer
