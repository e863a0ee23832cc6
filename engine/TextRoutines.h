// Small pure text routines shared by the whole program. Positions are
// 1-based, as in the protocol and file descriptions they serve; only the
// space character counts as a blank except in TrimWhitespace.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The characters from position `from` on, at most `count` of them; empty
// when `from` lies beyond the end (or is below 1).
std::string SubStr(std::string_view text, int from, int count);
// The first n characters, and the characters from n + 1 on (at most 255).
std::pair<std::string, std::string> SplitAt(std::string_view text, int n);
std::string TrimLeadingBlanks(std::string_view text);
std::string TrimTrailingBlanks(std::string_view text);
std::string TrimBlanks(std::string_view text);
inline std::string CopyStr(std::string_view text) { return std::string(text); }
// Right-aligned in `width` characters; a longer number is not cut.
std::string IntToStrWidth(long long value, int width);
// Fixed notation with `decimals` decimals, right-aligned in `width`
// characters. Takes the value already converted from the 6-byte real.
std::string RealToStrFmt(int width, int decimals, double value);
// Position of the first character above the space at or after `start`; 0
// when there is none or the text is shorter than `start`.
int FirstNonWhite(std::string_view text, int start);
// The text between its first and last characters above the space.
std::string TrimWhitespace(std::string_view text);

// Windows-1252 texts equal when letters are compared without their case
// (names of players).
bool SameTextNoCase(std::string_view a, std::string_view b);

// A name from outside (an opponent's name, a server field) made fit to be
// the stem of a file name in a chosen folder: path separators, control
// characters and the characters other file systems refuse become "_",
// leading dots and blanks go (no "..", no hidden file), cut to `maxLength`.
std::string SafeFileName(std::string_view name, std::size_t maxLength);

}  // namespace engine
