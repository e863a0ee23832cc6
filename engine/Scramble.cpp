/*
 * Scrambles text by XOR with a repeating key table and reverses it with the same operation. The
 * first character holds 32 plus the key offset, so the text itself tells the reader where in the
 * table to start; the table and the escape setting must match on both sides.
 */
#include "engine/Scramble.h"

#include <algorithm>

#include "engine/Random.h"

namespace engine {

namespace {

std::uint8_t Key(const ScrambleKeyTable& keys, int offset, std::size_t i) {
  return keys[(static_cast<std::size_t>(offset) + i) % keys.size()];
}

void Cut(std::string& text, int maxLength) {
  const std::size_t limit = std::min<std::size_t>(255, static_cast<std::size_t>(std::max(maxLength, 0)));
  if (text.size() > limit) text.resize(limit);
}

}  // namespace

std::string ScrambleWithOffset(std::string_view plain, int offset, bool escape, const ScrambleKeyTable& keys) {
  std::string out(1, static_cast<char>(32 + offset));
  std::size_t i = 1;
  for (const char ch : plain) {
    const auto p = static_cast<std::uint8_t>(ch);
    const auto c = static_cast<std::uint8_t>(p ^ Key(keys, offset, i));
    // A code below 33 is replaced by a NUL and the plain character. That takes two places in the
    // output but one key step, here and when reading, so later characters keep their keys.
    if (escape && c < 33) {
      out += '\0';
      out += ch;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out;
}

std::string Unscrambled(std::string_view s, bool escape, const ScrambleKeyTable& keys) {
  std::string out;
  if (s.empty()) return out;
  const int offset = static_cast<std::uint8_t>(s[0]) - 32;
  std::size_t i = 1;
  for (std::size_t at = 1; at < s.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(s[at]);
    if (escape && b == 0) {
      if (at + 1 >= s.size()) break;  // a NUL in the last position ends the text
      out += s[at + 1];
      at += 2;
    } else {
      // A damaged offset character still gives a key position in range.
      out += static_cast<char>(b ^ Key(keys, ((offset % 22) + 22) % 22, i));
      ++at;
    }
  }
  return out;
}

void ScrambleString(std::string& text, int maxLength, bool escape) {
  text = ScrambleWithOffset(text, RunTimeRandom(10), escape);
  // The cut counts the offset character: a limit of 20 without escapes keeps 19 characters of
  // text.
  Cut(text, maxLength);
}

void UnscrambleString(std::string& text, int maxLength, bool escape) {
  text = Unscrambled(text, escape);
  Cut(text, maxLength);
}

}  // namespace engine
