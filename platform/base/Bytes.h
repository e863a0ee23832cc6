// Little-endian fields of the program's fixed-size binary records, read and
// written one by one into a byte buffer (never by casting a struct). An
// offset that would reach past the buffer throws std::out_of_range: that is a
// mistake in the caller's layout, never something outside input can cause.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

using Byte = std::uint8_t;
using ByteSpan = std::span<Byte>;
using ConstByteSpan = std::span<const Byte>;

namespace bytes_detail {
inline void Check(std::size_t size, std::size_t offset, std::size_t width) {
  if (offset > size || width > size - offset) throw std::out_of_range("record field beyond its buffer");
}
}  // namespace bytes_detail

inline void PutU8(ByteSpan buf, std::size_t off, std::uint8_t v) {
  bytes_detail::Check(buf.size(), off, 1);
  buf[off] = v;
}

inline void PutU16(ByteSpan buf, std::size_t off, std::uint16_t v) {
  bytes_detail::Check(buf.size(), off, 2);
  buf[off] = static_cast<Byte>(v);
  buf[off + 1] = static_cast<Byte>(v >> 8);
}

inline void PutI16(ByteSpan buf, std::size_t off, std::int16_t v) { PutU16(buf, off, static_cast<std::uint16_t>(v)); }

inline void PutU32(ByteSpan buf, std::size_t off, std::uint32_t v) {
  bytes_detail::Check(buf.size(), off, 4);
  for (int i = 0; i < 4; ++i) buf[off + i] = static_cast<Byte>(v >> (8 * i));
}

inline void PutI32(ByteSpan buf, std::size_t off, std::int32_t v) { PutU32(buf, off, static_cast<std::uint32_t>(v)); }

inline std::uint8_t GetU8(ConstByteSpan buf, std::size_t off) {
  bytes_detail::Check(buf.size(), off, 1);
  return buf[off];
}

inline std::uint16_t GetU16(ConstByteSpan buf, std::size_t off) {
  bytes_detail::Check(buf.size(), off, 2);
  return static_cast<std::uint16_t>(buf[off] | (buf[off + 1] << 8));
}

inline std::int16_t GetI16(ConstByteSpan buf, std::size_t off) { return static_cast<std::int16_t>(GetU16(buf, off)); }

inline std::uint32_t GetU32(ConstByteSpan buf, std::size_t off) {
  bytes_detail::Check(buf.size(), off, 4);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | buf[off + i];
  return v;
}

inline std::int32_t GetI32(ConstByteSpan buf, std::size_t off) { return static_cast<std::int32_t>(GetU32(buf, off)); }

// An 8-byte IEEE double (the stored date-time of a match record).
inline void PutF64(ByteSpan buf, std::size_t off, double v) {
  bytes_detail::Check(buf.size(), off, 8);
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) buf[off + i] = static_cast<Byte>(bits >> (8 * i));
}

inline double GetF64(ConstByteSpan buf, std::size_t off) {
  bytes_detail::Check(buf.size(), off, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | buf[off + i];
  return std::bit_cast<double>(bits);
}

// A short string of fixed width: one length byte, then `width` character
// bytes. The text is cut to `width` characters and the rest is zero-filled.
inline void PutShortString(ByteSpan buf, std::size_t off, std::string_view text, std::size_t width) {
  bytes_detail::Check(buf.size(), off, width + 1);
  const std::size_t n = text.size() < width ? text.size() : width;
  buf[off] = static_cast<Byte>(n);
  for (std::size_t i = 0; i < width; ++i) buf[off + 1 + i] = i < n ? static_cast<Byte>(text[i]) : 0;
}

// Reads a short string of fixed width; a length byte above the width (a
// damaged record) is taken as the width.
inline std::string GetShortString(ConstByteSpan buf, std::size_t off, std::size_t width) {
  bytes_detail::Check(buf.size(), off, width + 1);
  std::size_t n = buf[off];
  if (n > width) n = width;
  return std::string(reinterpret_cast<const char*>(buf.data() + off + 1), n);
}

}  // namespace platform
