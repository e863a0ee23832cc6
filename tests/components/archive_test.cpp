// Translation archives: the writer's output read back, and archives that are
// short, damaged or oddly laid out.
#include <gtest/gtest.h>

#include <sstream>

#include "components/Archive.h"
#include "components/TranslationText.h"

namespace {

using components::ArchiveSection;
using components::WriteArchive;
using Lines = std::vector<std::string>;

Lines Read(const std::string& archive, std::string_view section) {
  std::istringstream in(archive);
  return components::ReadArchiveSection(in, section);
}

const std::vector<ArchiveSection> kSections = {
    {"Main.US", {"MainForm=TMainForm", " Caption=Board", " Hint=a=b", std::string(" List=0:\x01\x1f\xe9\x80", 12)}},
    {"Server.US", {"Button1=TButton", " Caption=Connect"}},
};

TEST(Archive, SectionsReadBackByNameIgnoringCase) {
  const std::string archive = WriteArchive(kSections);
  EXPECT_EQ(archive.substr(0, 4), "DBTR");
  EXPECT_EQ(Read(archive, "main.us"), kSections[0].lines);
  EXPECT_EQ(Read(archive, "SERVER.US"), kSections[1].lines);
  EXPECT_TRUE(Read(archive, "Chat.US").empty());
}

TEST(Archive, EveryByteValueSurvivesTheScrambler) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  for (int offset = 0; offset < 10; ++offset) {
    const std::string stored = components::ScrambleArchiveLine(all.substr(0, 120), offset);
    EXPECT_EQ(stored[0], 32 + offset);
    EXPECT_EQ(components::DescrambleArchiveLine(stored), all.substr(0, 120));
    EXPECT_EQ(components::DescrambleArchiveLine(stored, 10), all.substr(0, 10));
  }
}

TEST(Archive, DuplicateSectionsApplyBothInDirectoryOrder) {
  const std::string archive = WriteArchive({{"Dbl.US", {"A=TButton"}}, {"Other", {"B=TButton"}}, {"DBL.us", {"C=TButton"}}});
  EXPECT_EQ(Read(archive, "Dbl.US"), (Lines{"A=TButton", "C=TButton"}));
}

TEST(Archive, ASectionWithoutEndMarkerRunsOnToTheEnd) {
  std::string archive = WriteArchive({{"One", {"A=TButton"}}, {"Two", {"B=TButton", " Caption=x"}}});
  // Remove the first section's end marker record: it runs into the second.
  const std::string marker = components::ScrambleArchiveLine(components::kArchiveEndMarker, 1);
  const std::size_t at = archive.find(static_cast<char>(marker.size()) + marker, components::kArchiveHeaderSize);
  ASSERT_NE(at, std::string::npos);
  archive.erase(at, marker.size() + 1);
  EXPECT_EQ(Read(archive, "One"), (Lines{"A=TButton", "B=TButton", " Caption=x"}));
  // Without the last marker, the last section stops at the end of the file.
  std::string cut = WriteArchive({{"One", {"A=TButton"}}, {"Two", {"B=TButton", " Caption=x"}}});
  const std::string last = components::ScrambleArchiveLine(components::kArchiveEndMarker, 2);
  cut.erase(cut.size() - last.size() - 1);
  EXPECT_EQ(Read(cut, "Two"), (Lines{"B=TButton", " Caption=x"}));
}

TEST(Archive, ShortOrDamagedArchivesGiveWhatCanBeRead) {
  const std::string good = WriteArchive(kSections);
  // No header, a header cut short, no sections at all.
  for (std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{3424}}) EXPECT_TRUE(Read(good.substr(0, size), "Main.US").empty()) << size;
  std::string none = good;
  none[6] = '\xff';
  none[7] = '\xff';  // count - 1 = -1
  EXPECT_TRUE(Read(none, "Main.US").empty());
  // Cut inside the second record: the first line only.
  const std::size_t firstRecord = components::kArchiveHeaderSize + 1 + static_cast<unsigned char>(good[components::kArchiveHeaderSize]);
  EXPECT_EQ(Read(good.substr(0, firstRecord + 3), "Main.US"), Lines{kSections[0].lines[0]});
  // An offset beyond the file is ignored; a too long name length is cut to 12.
  std::string far = good;
  far[8 + 13 + 3] = '\x7f';
  EXPECT_TRUE(Read(far, "Main.US").empty());
  EXPECT_EQ(Read(far, "Server.US"), kSections[1].lines);
  std::string longName = good;
  longName[8] = '\xff';
  EXPECT_TRUE(Read(longName, "Main.US").empty());
  // A huge count is held to the directory's 201 entries.
  std::string many = good;
  many[6] = '\xff';
  many[7] = '\x7f';
  EXPECT_EQ(Read(many, "Server.US"), kSections[1].lines);
}

TEST(Archive, TheWriterRefusesWhatCannotBeStored) {
  EXPECT_THROW(WriteArchive({{"ThirteenChars", {}}}), std::invalid_argument);
  EXPECT_THROW(WriteArchive({{"A", {std::string(255, 'x')}}}), std::invalid_argument);
  EXPECT_NO_THROW(WriteArchive({{"A", {std::string(200, 'x')}}}));
  EXPECT_THROW(WriteArchive(std::vector<ArchiveSection>(202, ArchiveSection{"A", {}})), std::invalid_argument);
  EXPECT_EQ(WriteArchive({}).size(), static_cast<std::size_t>(components::kArchiveHeaderSize));
}

TEST(TranslationText, ReadableFormEscapesBreaksAndBackslashes) {
  const std::string line = std::string(" Hint=Un\xfd\xfe") + "deux \\ \xe9t\xe9";
  const std::string readable = components::ReadableLine(line);
  EXPECT_EQ(readable, " Hint=Un\\r\\ndeux \\\\ \xc3\xa9t\xc3\xa9");
  EXPECT_EQ(components::LineFromReadable(readable), line);
  EXPECT_THROW(components::LineFromReadable("\xc3\xbd"), std::invalid_argument);  // would read as CR
  EXPECT_THROW(components::LineFromReadable("\\t"), std::invalid_argument);
  EXPECT_THROW(components::LineFromReadable("\xe4\xb8\xad"), std::invalid_argument);  // not in Windows-1252
  EXPECT_EQ(components::ReadableLines("# note\r\nA=TLabel\r\n\r\n Caption=x\n"), (Lines{"A=TLabel", " Caption=x"}));
}

}  // namespace
