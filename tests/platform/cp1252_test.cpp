/*
 * Checks the conversions between Windows-1252 bytes, UTF-8 and QString, first over all 256 byte
 * values and then on chosen edge cases.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"
#include "platform/base/Cp1252.h"

using namespace platform;

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(FromQString(ToQString(all)), all);
  EXPECT_EQ(ToQString(all).size(), 256);
}

TEST(Cp1252, KnownMappings) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(Cp1252ToUtf8("\xE9t\xE9"), "\u00E9t\u00E9");
  EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\u0178");
  // Windows-1252 assigns no character to 0x81; keeping the number lets the byte survive a round
  // trip.
  EXPECT_EQ(Cp1252ToUnicode(0x81), 0x81u);
  EXPECT_EQ(Utf8ToCp1252("\u2019\u0153"), "\x92\x9C");
  EXPECT_EQ(ToQString("\xA6"), QString(QChar(0xA6)));
}

TEST(Cp1252, UnmappableAndMalformedInput) {
  // The character takes three bytes in UTF-8 but gives a single question mark.
  EXPECT_EQ(Utf8ToCp1252("a\u4E2Db"), "a?b");
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");          // cut sequence
  EXPECT_EQ(FromQString(QString::fromUtf8("\u4E2D"), '_'), "_");
}
