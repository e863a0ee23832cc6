// A typed file of fixed-size records: open, seek, read and write by record
// number. Every failure comes back as a result code; nothing throws. A last
// record cut short counts as the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace platform {

enum class RecordFileError {
  EndOfFile = 1,  // no whole record left to read
  NotOpen,
  WrongSize,      // a buffer that is not one record long
};
const std::error_category& RecordFileCategory();
std::error_code make_error_code(RecordFileError e);

class RecordFile {
 public:
  enum class Mode { ReadOnly, ReadWrite };

  explicit RecordFile(std::size_t recordSize) : recordSize_(recordSize) {}
  ~RecordFile() { Close(); }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens an existing file at record 0.
  std::error_code Open(const std::filesystem::path& path, Mode mode = Mode::ReadWrite);
  // Creates the file, or empties an existing one, and opens it for writing.
  std::error_code Create(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  std::error_code Seek(std::int64_t record);
  std::int64_t Position() const { return position_; }
  // Whole records in the file; -1 when it is not open.
  std::int64_t SizeInRecords() const;
  bool AtEnd() const { return position_ >= SizeInRecords(); }

  // One record at the current position, which then moves on by one.
  std::error_code Read(std::span<std::uint8_t> record);
  std::error_code Write(std::span<const std::uint8_t> record);

  std::size_t RecordSize() const { return recordSize_; }

 private:
  std::size_t recordSize_;
  int fd_ = -1;
  std::int64_t position_ = 0;
};

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::RecordFileError> : std::true_type {};
