/*
 * Stores doubles as eight little-endian bytes and text as a length byte plus a fixed room. The
 * functions get bare pointers, so the caller must provide 8 or room + 1 bytes.
 */
#include "platform/base/Fields.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

void PutF64(std::uint8_t* p, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

double GetF64(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

void PutShortString(std::uint8_t* p, std::size_t room, std::string_view text) {
  // With a room of 4, "abcdef" is stored as 4, a, b, c, d.
  const std::size_t n = std::min({text.size(), room, std::size_t{255}});
  p[0] = static_cast<std::uint8_t>(n);
  std::memcpy(p + 1, text.data(), n);
  std::memset(p + 1 + n, 0, room - n);
}

std::string GetShortString(const std::uint8_t* p, std::size_t room) {
  const std::size_t n = std::min<std::size_t>(p[0], room);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

}  // namespace platform
