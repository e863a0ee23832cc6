/*
 * Small text helpers that return new strings and leave their input alone. Positions given to or
 * returned by SubStr and FirstNonWhite count from 1, with 0 meaning not found. Text is handled
 * byte by byte as Windows-1252, so one byte is one character.
 */
#include "engine/TextRoutines.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// ("backgammon", 5, 4) gives "gamm". A count past the end is shortened; a start outside the text
// gives an empty string.
std::string SubStr(std::string_view text, int from, int count) {
  if (from < 1 || count <= 0 || static_cast<std::size_t>(from) > text.size()) return {};
  return std::string(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count)));
}

// A negative n puts the text in the second part, which keeps at most 255 characters; an n past the
// end leaves that part empty.
std::pair<std::string, std::string> SplitAt(std::string_view text, int n) {
  const std::size_t cut = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), text.size());
  return {std::string(text.substr(0, cut)), std::string(text.substr(cut, 255))};
}

std::string TrimLeadingBlanks(std::string_view text) {
  const std::size_t i = text.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(text.substr(i));
}

std::string TrimTrailingBlanks(std::string_view text) {
  const std::size_t i = text.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(text.substr(0, i + 1));
}

std::string TrimBlanks(std::string_view text) { return TrimTrailingBlanks(TrimLeadingBlanks(text)); }

std::string IntToStrWidth(long long value, int width) {
  // Widths up to 255 pad in full; a longer number is never cut.
  std::string digits = std::to_string(value);
  const std::size_t w = static_cast<std::size_t>(std::clamp(width, 0, 255));
  if (digits.size() < w) digits.insert(0, w - digits.size(), ' ');
  return digits;
}

std::string RealToStrFmt(int width, int decimals, double value) {
  // Large enough for any double: 309 digits, a sign, the point and 30 decimals make 341
  // characters.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%*.*f", std::clamp(width, 0, 255), std::clamp(decimals, 0, 30), value);
  return buf;
}

// The comparison is unsigned because accented letters could otherwise be negative and count as
// blanks.
int FirstNonWhite(std::string_view text, int start) {
  if (start < 1) start = 1;
  for (std::size_t i = static_cast<std::size_t>(start - 1); i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) > ' ') return static_cast<int>(i + 1);
  return 0;
}

// Control characters such as tabs go too, unlike in TrimBlanks.
std::string TrimWhitespace(std::string_view text) {
  const int first = FirstNonWhite(text, 1);
  if (first == 0) return {};
  std::size_t end = text.size();
  while (end > static_cast<std::size_t>(first) && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(static_cast<std::size_t>(first - 1), end - static_cast<std::size_t>(first - 1)));
}

namespace {
// Lower case of a Windows-1252 letter.
unsigned char Lower1252(unsigned char c) {
  // 0xD7 is the multiplication sign and has no lower case, though it lies among the capitals.
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}
}  // namespace

bool SameTextNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower1252(static_cast<unsigned char>(a[i])) != Lower1252(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string SafeFileName(std::string_view name, std::size_t maxLength) {
  std::string out;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Applies only until a first character is kept, so "..a.txt" becomes "a.txt". A name of dots
    // and blanks alone gives an empty result.
    if (out.empty() && (c == '.' || c == ' ')) continue;
    const bool refused = u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    out += refused ? '_' : c;
  }
  if (out.size() > maxLength) out.resize(maxLength);
  return out;
}

}  // namespace engine
