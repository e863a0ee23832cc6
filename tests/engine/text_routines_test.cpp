/*
 * Checks the small text helpers with tables of inputs and results. Positions count from 1 and 0
 * means not found, text is held as single bytes, and some results are cut to 255 characters.
 */
#include <gtest/gtest.h>

#include "engine/TextRoutines.h"

using namespace engine;

TEST(TextRoutines, SubStrAndSplitAt) {
  struct Case { const char* text; int from, count; const char* result; };
  const Case cases[] = {
      {"abc", 2, 255, "bc"}, {"abc", 5, 1, ""}, {"abc", 4, 1, ""}, {"abc", 2, 0, ""},
      {"abc", 1, 2, "ab"},   {"abc", 0, 2, ""}, {"", 1, 1, ""},    {"abc", 3, -1, ""},
  };
  // A start of 0 or past the end gives an empty text, as does a count of zero or less; a count
  // that is too large stops at the end.
  for (const Case& c : cases) EXPECT_EQ(SubStr(c.text, c.from, c.count), c.result) << c.text << " " << c.from << " " << c.count;
  EXPECT_EQ(SplitAt("hello", 2), (std::pair<std::string, std::string>{"he", "llo"}));
  EXPECT_EQ(SplitAt("hi", 5), (std::pair<std::string, std::string>{"hi", ""}));
  EXPECT_EQ(SplitAt(std::string(300, 'x'), 0).second.size(), 255u);
}

TEST(TextRoutines, Trims) {
  struct Case { const char* text; const char* leading; const char* trailing; const char* both; const char* white; };
  const Case cases[] = {
      {"", "", "", "", ""},
      {"   ", "", "", "", ""},
      {" a b ", "a b ", " a b", "a b", "a b"},
      {"\tab\t", "\tab\t", "\tab\t", "\tab\t", "ab"},  // a tab is no blank, but is white space
      {" \r\nx\x01 ", "\r\nx\x01 ", " \r\nx\x01", "\r\nx\x01", "x"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since the four checks below share the loop.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TrimLeadingBlanks(c.text), c.leading);
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailing);
    EXPECT_EQ(TrimBlanks(c.text), c.both);
    EXPECT_EQ(TrimWhitespace(c.text), c.white);
  }
  EXPECT_EQ(CopyStr("same"), "same");
}

TEST(TextRoutines, NumbersInWidth) {
  EXPECT_EQ(IntToStrWidth(7, 3), "  7");
  // The width is a minimum, so a number that is too long is never cut.
  EXPECT_EQ(IntToStrWidth(1234, 2), "1234");
  EXPECT_EQ(IntToStrWidth(-5, 4), "  -5");
  EXPECT_EQ(IntToStrWidth(0, 0), "0");
  EXPECT_EQ(IntToStrWidth(42, 60), std::string(58, ' ') + "42");  // wide columns pad in full
  EXPECT_EQ(IntToStrWidth(9, 255).size(), 255u);
  // The arguments are width, decimals and value: "3.14" has four characters and gets four blanks
  // to fill eight.
  EXPECT_EQ(RealToStrFmt(8, 2, 3.14159), "    3.14");
  EXPECT_EQ(RealToStrFmt(0, 1, -2.5), "-2.5");
  EXPECT_EQ(RealToStrFmt(6, 0, 0.35), "     0");
}

TEST(TextRoutines, FirstNonWhite) {
  for (int start : {1, 2, 255}) EXPECT_EQ(FirstNonWhite("", start), 0);
  EXPECT_EQ(FirstNonWhite("  ab", 1), 3);
  EXPECT_EQ(FirstNonWhite("  ab", 4), 4);
  // A start past the last character gives 0, the same as finding only white space.
  EXPECT_EQ(FirstNonWhite("  ab", 5), 0);
  EXPECT_EQ(FirstNonWhite(" \t\n", 1), 0);
}

TEST(TextRoutines, NamesWithoutCase) {
  EXPECT_TRUE(SameTextNoCase("Zo\xE9", "ZO\xC9"));
  // In Windows-1252 these pairs are not 0x20 apart as most accented letters are, so a plain shift
  // would miss them. The signs below are 0x20 apart and must still differ.
  EXPECT_TRUE(SameTextNoCase("\x9C\x9F", "\x8C\xFF"));
  EXPECT_FALSE(SameTextNoCase("\xD7", "\xF7"));  // multiply and divide signs are no letters
  EXPECT_FALSE(SameTextNoCase("ab", "abc"));
  EXPECT_TRUE(SameTextNoCase("", ""));
}
