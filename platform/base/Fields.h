// Little-endian fields of the program's fixed-size records, read and written
// byte by byte at their offsets (never by casting a struct), and the Pascal
// short strings (a length byte, then a fixed room of characters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline void PutU8(std::uint8_t* p, std::uint8_t v) { p[0] = v; }
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutI16(std::uint8_t* p, std::int16_t v) { PutU16(p, static_cast<std::uint16_t>(v)); }
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutI32(std::uint8_t* p, std::int32_t v) { PutU32(p, static_cast<std::uint32_t>(v)); }
void PutF64(std::uint8_t* p, double v);

inline std::uint8_t GetU8(const std::uint8_t* p) { return p[0]; }
inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t GetI16(const std::uint8_t* p) { return static_cast<std::int16_t>(GetU16(p)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetU32(p)); }
double GetF64(const std::uint8_t* p);

// A short string in a field of 1 + room bytes: the text is cut to the room
// (and to 255); the bytes after it are zero.
void PutShortString(std::uint8_t* p, std::size_t room, std::string_view text);
// The text of such a field; a length byte above the room reads as the room.
std::string GetShortString(const std::uint8_t* p, std::size_t room);

}  // namespace platform
