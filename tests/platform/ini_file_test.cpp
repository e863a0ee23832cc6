/*
 * Checks the INI reader and writer on text in memory, then once through a real file: lookups,
 * typed reads with defaults, and edits that keep the layout.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/Files.h"
#include "platform/base/IniFile.h"

using platform::IniFile;
namespace fs = std::filesystem;

TEST(IniFile, CaseInsensitiveNamesAndTypedReads) {
  IniFile ini;
  // Blanks around names and values are dropped, while the quotes keep the blank at the end of
  // "Blanc ".
  ini.SetText(
      "; settings\r\n[Display]\r\nLangage=1\r\nCoord = 0 \r\nName=  \"Blanc \" \r\n"
      "Hex=$1F\r\nHex2=0x10\r\nBad=12a\r\nHuge=99999999999\r\n[NET]\r\nlogin=Marie\r\n");
  EXPECT_EQ(ini.ReadInteger("display", "LANGAGE", 2), 1);
  EXPECT_FALSE(ini.ReadBool("Display", "coord", true));
  EXPECT_EQ(ini.ReadString("Display", "Name", ""), "Blanc ");
  EXPECT_EQ(ini.ReadInteger("Display", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Display", "Hex2", 0), 16);
  // "12a" is not a number as a whole and 99999999999 exceeds 32 bits, so both give the default.
  EXPECT_EQ(ini.ReadInteger("Display", "Bad", 5), 5);
  EXPECT_EQ(ini.ReadInteger("Display", "Huge", 5), 5);
  EXPECT_TRUE(ini.ReadBool("Display", "Bad", true));
  EXPECT_EQ(ini.ReadString("Net", "Login", ""), "Marie");
  EXPECT_EQ(ini.ReadString("Net", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Nowhere", "Login", "d"), "d");
  // Keys come back in file order and in the file's spelling.
  EXPECT_EQ(ini.ReadSection("DISPLAY"),
            (std::vector<std::string>{"Langage", "Coord", "Name", "Hex", "Hex2", "Bad", "Huge"}));
  EXPECT_TRUE(ini.ReadSection("none").empty());
  EXPECT_TRUE(ini.ValueExists("net", "LOGIN"));
}

TEST(IniFile, WritesKeepOrderAndComments) {
  IniFile ini;
  ini.SetText("; top\n[A]\nx=1\n\n[B]\ny=2\n");
  ini.WriteInteger("a", "X", 5);   // replaces, keeps the key's spelling
  ini.WriteString("A", "z", "new");  // appended to its section
  ini.WriteBool("C", "flag", true);  // a new section at the end
  // Bare newlines come out as CR LF, z joins its section before the blank line, and a blank line
  // precedes the new section.
  EXPECT_EQ(ini.Text(), "; top\r\n[A]\r\nx=5\r\nz=new\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nflag=1\r\n");
  ini.DeleteKey("A", "x");
  ini.EraseSection("b");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "C"}));
}

TEST(IniFile, ValueCannotStartALine) {
  IniFile ini;
  // Written as it stands, this value would read back as a second [Net] header and a Pass key.
  ini.WriteString("Net", "Login", "x\r\n[Net]\r\nPass=stolen");
  IniFile back;
  back.SetText(ini.Text());
  EXPECT_EQ(back.ReadSections(), (std::vector<std::string>{"Net"}));
  EXPECT_EQ(back.ReadSection("Net"), (std::vector<std::string>{"Login"}));
}

TEST(IniFile, MissingFileReadsEmptyAndUpdateWritesIt) {
  const fs::path dir = fs::temp_directory_path() / "dicebrook-ini-test";
  // Clears what an interrupted earlier run may have left behind, since the test needs the file to
  // be missing.
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    IniFile ini(dir / "QUILLM.INI");
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.WriteString("Players", "White", "Andr\xE9");
    // A false result means success: the reads below depend on the file having been written.
    ASSERT_FALSE(ini.UpdateFile());
  }
  IniFile again(dir / "QUILLM.INI");
  EXPECT_EQ(again.ReadString("players", "white", ""), "Andr\xE9");
  // The accented letter stays the single byte E9 on disk, with no conversion to UTF-8.
  EXPECT_EQ(platform::ReadWholeFile(dir / "QUILLM.INI"), "[Players]\r\nWhite=Andr\xE9\r\n");
  fs::remove_all(dir);
}
