// The readable form of translation lines, in which translators keep the
// per-window sources under data/translations/ and the French dump is
// written: the lines of the archive (component "Name=Class", property
// " Prop=value"), in UTF-8, with a carriage return written "\r", a line
// feed "\n" and a backslash "\\". Inside the program the same lines are
// Windows-1252 with bytes 253 and 254 for CR and LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace components {

inline constexpr char kCrByte = static_cast<char>(253);
inline constexpr char kLfByte = static_cast<char>(254);

std::string ReadableLine(std::string_view line);
// Throws std::invalid_argument for a character Windows-1252 lacks, a
// literal character that would read as CR or LF, or an unknown escape.
std::string LineFromReadable(std::string_view readable);

// Lines of a readable file: blank lines and lines starting with "#" are
// left out; a trailing CR of each line is dropped.
std::vector<std::string> ReadableLines(std::string_view fileText);

// Names of sections, components and properties compare without regard to
// the case of ASCII letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace components
