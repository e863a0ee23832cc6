/*
 * Exercises fixed-size record files, byte-order helpers and whole-file helpers, mostly against
 * real files on disk. Tests built on the fixture work in their own temporary directory, which is
 * emptied before the body runs and deleted afterwards. RecordFile calls and WriteFileAtomically
 * return an error value that tests true on failure, so ASSERT_FALSE around them means the call
 * must succeed. ReadWholeFile is the other way round: its result tests false when the file cannot
 * be read.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "platform/base/Bytes.h"
#include "platform/base/Files.h"
#include "platform/base/RecordFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("dicebrook-rf-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run skips TearDown, so leftovers under the same name are cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

using RecordFileTest = TempDir;

}  // namespace

TEST_F(RecordFileTest, WriteSeekReadByRecord) {
  RecordFile f(4);
  ASSERT_FALSE(f.Create(dir_ / "r.dat"));
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::array<std::uint8_t, 4> rec{};
    PutU32(rec, 0, 1000 + i);
    ASSERT_FALSE(f.Write(rec));
  }
  EXPECT_EQ(f.SizeInRecords(), 3);
  // Seek and Position count records, not bytes: reading record 1 yields 1001 and leaves the
  // position at 2.
  ASSERT_FALSE(f.Seek(1));
  std::array<std::uint8_t, 4> rec{};
  ASSERT_FALSE(f.Read(rec));
  EXPECT_EQ(GetU32(rec, 0), 1001u);
  EXPECT_EQ(f.Position(), 2);
  // Overwrite record 0 and read everything back from a fresh open.
  PutU32(rec, 0, 7);
  ASSERT_FALSE(f.Seek(0));
  ASSERT_FALSE(f.Write(rec));
  f.Close();
  ASSERT_FALSE(f.Open(dir_ / "r.dat", RecordFile::Mode::ReadOnly));
  std::vector<std::uint32_t> seen;
  while (!f.Read(rec)) seen.push_back(GetU32(rec, 0));
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{7, 1001, 1002}));
}

TEST_F(RecordFileTest, PartialLastRecordIsEndOfFile) {
  // Ten bytes hold two whole 4-byte records; the two left over are not counted, and the third read
  // reports the end.
  std::ofstream(dir_ / "p.dat", std::ios::binary) << std::string(10, 'x');
  RecordFile f(4);
  ASSERT_FALSE(f.Open(dir_ / "p.dat"));
  EXPECT_EQ(f.SizeInRecords(), 2);
  std::array<std::uint8_t, 4> rec{};
  EXPECT_FALSE(f.Read(rec));
  EXPECT_FALSE(f.Read(rec));
  EXPECT_EQ(f.Read(rec), RecordFileError::EndOfFile);
}

TEST_F(RecordFileTest, ErrorsAreResultCodes) {
  RecordFile f(4);
  std::array<std::uint8_t, 4> rec{};
  EXPECT_EQ(f.Read(rec), RecordFileError::NotOpen);
  EXPECT_EQ(f.Open(dir_ / "missing.dat"), std::errc::no_such_file_or_directory);
  ASSERT_FALSE(f.Create(dir_ / "w.dat"));
  std::array<std::uint8_t, 3> small{};
  EXPECT_EQ(f.Write(small), RecordFileError::WrongSize);
  ASSERT_FALSE(f.Open(dir_ / "w.dat", RecordFile::Mode::ReadOnly));
  // The buffer has the full four bytes, so only the open mode can make this write fail.
  EXPECT_TRUE(f.Write(rec));  // read-only
  EXPECT_TRUE(f.Create(dir_ / "no" / "such" / "dir.dat"));
}

TEST(Bytes, DoublesAsStored) {
  std::array<Byte, 8> b{};
  PutF64(b, 0, 45356.588194);
  EXPECT_EQ(GetF64(b, 0), 45356.588194);
  PutF64(b, 0, 1.0);
  // 1.0 is 0x3FF0000000000000, so finding 0x3F in the last byte pins the stored order as
  // little-endian.
  EXPECT_EQ(b[7], 0x3F);
  EXPECT_EQ(b[6], 0xF0);
}

using FilesTest = TempDir;

TEST_F(FilesTest, AtomicWriteReplacesOrKeeps) {
  const fs::path p = dir_ / "a.ini";
  ASSERT_FALSE(WriteFileAtomically(p, "one"));
  ASSERT_FALSE(WriteFileAtomically(p, "two"));
  EXPECT_EQ(ReadWholeFile(p), "two");
  EXPECT_FALSE(fs::exists(dir_ / "a.ini.tmp"));
  // A failed write leaves the old file untouched.
  fs::create_directory(dir_ / "a.ini.tmp");
  // The directory now occupying the temporary name blocks the write before a.ini is replaced.
  EXPECT_TRUE(WriteFileAtomically(p, "three"));
  EXPECT_EQ(ReadWholeFile(p), "two");
  EXPECT_FALSE(ReadWholeFile(dir_ / "none"));
}

TEST_F(FilesTest, FindsFilesIgnoringCase) {
  std::ofstream(dir_ / "String.Dat") << "x";
  EXPECT_EQ(FindFileIgnoringCase(dir_, "String.DAT"), dir_ / "String.Dat");
  EXPECT_EQ(FindFileIgnoringCase(dir_, "String.Dat"), dir_ / "String.Dat");
  // Without a match, the requested name comes back joined to the directory rather than an empty
  // path.
  EXPECT_EQ(FindFileIgnoringCase(dir_, "Other.DAT"), dir_ / "Other.DAT");
}
