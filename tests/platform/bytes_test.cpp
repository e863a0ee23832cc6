/*
 * Checks the field accessors that read and write numbers and short strings at byte offsets in a
 * buffer, including their bounds.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/base/Bytes.h"

using namespace platform;

TEST(Bytes, LittleEndianFieldsAtTheirOffsets) {
  std::array<Byte, 16> buf{};
  PutI16(buf, 0, -2);
  PutU16(buf, 2, 0x0301);
  PutU32(buf, 4, 0x12345678u);
  PutI32(buf, 8, -596792289);
  PutU8(buf, 12, 0xAB);
  // -596792289 is 0xDC6DAC1F in two's complement, stored lowest byte first as 1F AC 6D DC.
  const std::array<Byte, 13> expected{0xFE, 0xFF, 0x01, 0x03, 0x78, 0x56, 0x34, 0x12, 0x1F, 0xAC, 0x6D, 0xDC, 0xAB};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(buf[i], expected[i]) << "byte " << i;
  EXPECT_EQ(GetI16(buf, 0), -2);
  EXPECT_EQ(GetU16(buf, 0), 0xFFFE);
  EXPECT_EQ(GetU16(buf, 2), 0x0301);
  EXPECT_EQ(GetU32(buf, 4), 0x12345678u);
  EXPECT_EQ(GetI32(buf, 8), -596792289);
  EXPECT_EQ(GetU32(buf, 8), 3698175007u);
  EXPECT_EQ(GetU8(buf, 12), 0xAB);
}

TEST(Bytes, ShortStringsAreCutAndZeroFilled) {
  std::array<Byte, 8> buf;
  buf.fill(0xEE);
  // The length byte sits at offset 1 and the five characters at 2 to 6, so bytes 0 and 7 act as
  // guards.
  PutShortString(buf, 1, "abcdefgh", 5);
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(buf[1], 5);
  EXPECT_EQ(GetShortString(buf, 1, 5), "abcde");
  EXPECT_EQ(buf[7], 0xEE);
  PutShortString(buf, 1, "x", 5);
  EXPECT_EQ(GetShortString(buf, 1, 5), "x");
  // A zero here shows that the rest of "abcde" was wiped.
  EXPECT_EQ(buf[3], 0);
  // A damaged length byte reads no further than the field.
  buf[1] = 200;
  EXPECT_EQ(GetShortString(buf, 1, 5).size(), 5u);
}

TEST(Bytes, FieldsBeyondTheBufferThrow) {
  std::array<Byte, 4> buf{};
  EXPECT_THROW(PutU32(buf, 1, 0), std::out_of_range);
  EXPECT_THROW(GetU16(buf, 3), std::out_of_range);
  EXPECT_THROW(GetU8(buf, 4), std::out_of_range);
  // A capacity of 4 needs five bytes with the length byte, so even an empty string does not fit.
  EXPECT_THROW(PutShortString(buf, 0, "", 4), std::out_of_range);
  EXPECT_NO_THROW(GetU32(buf, 0));
}
