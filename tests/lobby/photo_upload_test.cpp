// The own photo's upload text: the escape of the bytes, the type letter,
// the length that counts escaped bytes, and the size the server accepts.
#include <gtest/gtest.h>

#include <string>

#include "lobby/base/PhotoUpload.h"

using namespace lobby;

namespace {

// An escaped byte becomes 0x01 followed by the byte plus 0x40: 0x0A gives 'J' (0x4A), the bar 0x7C
// gives 0xBC. 0x01 is escaped as well, so in the result it can only announce an escape; 0x7F and
// 0xFF pass unchanged.
TEST(PhotoUpload, EscapesControlBytesAndTheBar) {
  const struct {
    std::string bytes, escaped;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {std::string("\0", 1), "\x01@"},
      {"\n", "\x01J"},
      {" ", "\x01`"},
      {"|", "\x01\xBC"},
      {"!~\x7F\xFF", "!~\x7F\xFF"},
      {"a\x01z", "a\x01\x41z"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapePhotoBytes(c.bytes), c.escaped) << c.escaped;
}

// ".jpg" counts anywhere in the name, in either case, even before another ending; without its dot,
// "jpg" gets X.
TEST(PhotoUpload, TypeLetterFromTheName) {
  const struct {
    const char* name;
    char letter;
  } cases[] = {{"me.jpg", 'J'}, {"ME.JPG", 'J'}, {"a.jpg.gif", 'J'}, {"me.gif", 'G'},
               {"me.Bmp", 'B'}, {"me.png", 'X'}, {"jpg", 'X'}};
  for (const auto& c : cases) EXPECT_EQ(PhotoTypeLetter(c.name), c.letter) << c.name;
}

TEST(PhotoUpload, TheHeaderCountsTheEscapedBytes) {
  // A, 0x01 J, 0x01 0xBC and B make 6 bytes out of 4; the bar that closes the text stays raw.
  const std::string bytes = std::string("A\n|B", 4);
  EXPECT_EQ(PhotoUploadText("me.jpg", "Tester", bytes), "@Img:JTester:6:A\x01J\x01\xBC" "B|");
}

// Accepted sizes run from 1 to the smaller limit, both included; a limit of 0 refuses even one
// byte.
TEST(PhotoUpload, SizeWithinTheSmallerOfTheLimitAndTheServerMaximum) {
  const struct {
    std::uintmax_t size;
    int limit;
    bool accepted;
  } cases[] = {
      {3000, 5120, true},  {5120, 5120, true},  {5121, 5120, false}, {0, 5120, false},
      {6000, 5120, false}, {6000, 8000, false},  // never above 5120, whatever the server says
      {3000, 2000, false}, {2000, 2000, true},   {1, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PhotoSizeAccepted(c.size, c.limit), c.accepted) << c.size << " under " << c.limit;
  EXPECT_EQ(EffectivePhotoLimit(8000), 5120);
  EXPECT_EQ(EffectivePhotoLimit(2000), 2000);
}

}  // namespace
