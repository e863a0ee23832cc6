// Windows-1252 <-> Unicode. Every byte maps to a code point and back, the
// five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) to the C1 controls of
// the same value, so any byte string survives a round trip.
#pragma once

#include <string>
#include <string_view>

namespace platform {

char32_t Cp1252ToUnicode(unsigned char byte);
// The byte of a code point; `fallback` when the code point has none.
unsigned char UnicodeToCp1252(char32_t cp, unsigned char fallback = '?');

std::string Cp1252ToUtf8(std::string_view bytes);
// Malformed UTF-8 sequences and unmappable characters become `fallback`.
std::string Utf8ToCp1252(std::string_view utf8, unsigned char fallback = '?');

}  // namespace platform
