/*
 * Checks the scrambling of texts, where the first byte carries an offset from 0 to 9 and the rest
 * holds the text. In the escape form some characters become a pair that starts with NUL.
 * ScrambleWithOffset takes the offset as an argument, so the tests can go through all ten, while
 * ScrambleString picks its own and cuts the result to a limit. Both are undone by reading the
 * offset back from the text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Random.h"
#include "engine/Scramble.h"

using namespace engine;

namespace {
std::string AllBytes() {
  std::string s;
  for (int b = 1; b < 256; ++b) s += static_cast<char>(b);
  s += '\0';
  return s;
}
}  // namespace

TEST(Scramble, RoundTripsWithAndWithoutEscape) {
  const std::string texts[] = {"", "Expert", "Marie-Hélène 3", std::string("a\0b", 3),
                               AllBytes().substr(0, 120), AllBytes().substr(120)};
  for (const bool escape : {false, true}) {
    for (int o = 0; o < 10; ++o) {
      for (const auto& plain : texts) {
        const std::string s = ScrambleWithOffset(plain, o, escape);
        EXPECT_EQ(Unscrambled(s, escape), plain) << "offset " << o << " escape " << escape;
      }
    }
  }
}

TEST(Scramble, EscapeFormShape) {
  const std::string plain = AllBytes();
  for (int o = 0; o < 10; ++o) {
    const std::string s = ScrambleWithOffset(plain, o, true);
    EXPECT_EQ(s[0], 32 + o);
    // NUL only as the first byte of an escape pair, holding the plain byte.
    std::size_t escaped = 0;
    for (std::size_t at = 1; at < s.size(); ++at) {
      if (s[at] == '\0') {
        ++escaped;
        // Steps over the second byte of the pair, which may be below 33 or NUL itself and must not
        // count as a new escape.
        ++at;
      } else {
        EXPECT_GE(static_cast<unsigned char>(s[at]), 33u);
      }
    }
    EXPECT_GT(escaped, 0u);
    EXPECT_EQ(s.size(), 1 + plain.size() + escaped);
    EXPECT_EQ(ScrambleWithOffset(plain, o, false).size(), 1 + plain.size());
  }
}

TEST(Scramble, InPlaceFormsCutAndVaryTheOffset) {
  SeedRunTimeRandom(3);
  std::set<char> offsets;
  for (int n = 0; n < 200; ++n) {
    std::string t = "Quillmarble";
    ScrambleString(t, 255, false);
    offsets.insert(t[0]);
    EXPECT_GE(t[0], 32);
    EXPECT_LE(t[0], 41);
    UnscrambleString(t, 255, false);
    EXPECT_EQ(t, "Quillmarble");
  }
  EXPECT_EQ(offsets.size(), 10u);

  std::string longText(300, 'x');
  ScrambleString(longText, 1000, true);
  EXPECT_EQ(longText.size(), 255u);
  std::string name = "ABCDEFGHIJKLMNOPQRSTU";
  // The limit counts the offset byte too, so 19 of the 21 letters remain and T and U are lost.
  ScrambleString(name, 20, false);  // offset + 19 characters
  UnscrambleString(name, 255, false);
  EXPECT_EQ(name, "ABCDEFGHIJKLMNOPQRS");

  // A trailing NUL with nothing after it ends the text.
  std::string s = ScrambleWithOffset("ab", 0, true) + std::string(1, '\0');
  EXPECT_EQ(Unscrambled(s, true), "ab");
}
