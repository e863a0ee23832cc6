/*
 * Converts between Windows-1252 bytes, code points and UTF-8. The string functions work one
 * character at a time through the two single-character functions, which share the kHigh table for
 * 0x80 to 0x9F; outside that range byte and code point are equal.
 */
#include "platform/base/Cp1252.h"

#include <array>

namespace platform {

namespace {

// 0x80-0x9F; the unassigned bytes keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Handles code points up to 0xFFFF only, which covers whatever Cp1252ToUnicode returns.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
}

unsigned char UnicodeToCp1252(char32_t cp, unsigned char fallback) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  // Code points 0x80 to 0x9F also land here: U+0081 is in the table, U+0080 is not and gives the
  // fallback.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return fallback;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view s, unsigned char fallback) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t cp = 0;
    bool ok = len > 0 && i + len <= s.size();
    if (ok) {
      // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3, the mask 0x0F and
      // cp runs 0x2, 0x82, 0x20AC, which is byte 0x80.
      cp = len == 1 ? b : (b & (0x7F >> len));
      for (int k = 1; k < len; ++k) {
        const unsigned char cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) { ok = false; break; }
        cp = (cp << 6) | (cb & 0x3F);
      }
    }
    if (!ok) {
      out += static_cast<char>(fallback);
      // Skips one byte only, so that decoding resumes at the next one: E2 41 becomes "?A".
      ++i;
      continue;
    }
    out += static_cast<char>(UnicodeToCp1252(cp, fallback));
    i += len;
  }
  return out;
}

}  // namespace platform
