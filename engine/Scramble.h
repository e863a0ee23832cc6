// The program's reversible text scrambler: the UI message files and the
// player names of the statistics and player files are stored with it. It
// hides text from a casual look and protects nothing: never use it for a
// secret.
//
// A scrambled string starts with the key-offset character 32 + o (o in
// 0..9), then one byte per plain character p_i (i from 1): p_i XOR
// MessageKeyTable[(o + i) mod 22]. In the escape form a character whose
// scrambled value would be below 33 is stored as NUL followed by the plain
// character, so a scrambled byte is never NUL.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Changing these values makes the message files of another build and the
// names in existing statistics files unreadable.
inline constexpr std::array<std::uint8_t, 22> MessageKeyTable = {
    0xA7, 0xC3, 0x9E, 0xB1, 0xD4, 0x8B, 0xE6, 0x95, 0xCA, 0xB8, 0xF2,
    0x83, 0xAD, 0xDB, 0x9C, 0xC7, 0xE1, 0xB4, 0x8F, 0xD9, 0xA2, 0xEC};

using ScrambleKeyTable = std::array<std::uint8_t, 22>;

// The scrambled form with a given key offset (0..9), before any cut. The
// translation archives use the same scrambler under a key table of their own.
std::string ScrambleWithOffset(std::string_view plain, int offset, bool escape,
                               const ScrambleKeyTable& keys = MessageKeyTable);
std::string Unscrambled(std::string_view scrambled, bool escape, const ScrambleKeyTable& keys = MessageKeyTable);

// In place, with a key offset drawn from the run-time generator; the result
// is cut to 255 characters, then to maxLength.
void ScrambleString(std::string& text, int maxLength, bool escape);
void UnscrambleString(std::string& text, int maxLength, bool escape);

}  // namespace engine
