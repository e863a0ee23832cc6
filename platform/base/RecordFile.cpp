/*
 * Maps record numbers to byte offsets on a POSIX descriptor and moves whole records with pread and
 * pwrite. The position is kept in the object, not in the kernel's file offset, so Seek makes no
 * system call and a failed transfer leaves the position where it was. Open and Create close the
 * earlier file first; until one of them succeeds, Seek, Read and Write give NotOpen. System
 * failures carry errno in the generic category, the class's own failures the category defined
 * here.
 */
#include "platform/base/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

class Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "record file"; }
  std::string message(int c) const override {
    switch (static_cast<RecordFileError>(c)) {
      case RecordFileError::EndOfFile: return "end of file";
      case RecordFileError::NotOpen: return "file not open";
      case RecordFileError::WrongSize: return "buffer is not one record";
    }
    return "record file error";
  }
};

// Must run right after the failing call: a later library call may change errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

const std::error_category& RecordFileCategory() {
  // One instance for the whole program, because error categories are compared by address.
  static const Category category;
  return category;
}

std::error_code make_error_code(RecordFileError e) {
  return {static_cast<int>(e), RecordFileCategory()};
}

std::error_code RecordFile::Open(const std::filesystem::path& path, Mode mode) {
  Close();
  fd_ = ::open(path.c_str(), (mode == Mode::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd_ < 0) return LastError();
  position_ = 0;
  return {};
}

std::error_code RecordFile::Create(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return LastError();
  position_ = 0;
  return {};
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  position_ = 0;
}

std::error_code RecordFile::Seek(std::int64_t record) {
  if (fd_ < 0) return RecordFileError::NotOpen;
  if (record < 0) return std::make_error_code(std::errc::invalid_argument);
  // The file's size is not consulted: past the end, Read gives EndOfFile and Write makes the file
  // grow.
  position_ = record;
  return {};
}

std::int64_t RecordFile::SizeInRecords() const {
  if (fd_ < 0) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  // The division drops a partial last record: 25 bytes in records of 10 count as 2.
  return static_cast<std::int64_t>(st.st_size) / static_cast<std::int64_t>(recordSize_);
}

std::error_code RecordFile::Read(std::span<std::uint8_t> record) {
  if (fd_ < 0) return RecordFileError::NotOpen;
  if (record.size() != recordSize_) return RecordFileError::WrongSize;
  std::size_t got = 0;
  const auto offset = static_cast<off_t>(position_ * static_cast<std::int64_t>(recordSize_));
  while (got < recordSize_) {
    // pread may deliver less than asked, so each pass goes on after the bytes already got.
    const ssize_t n = ::pread(fd_, record.data() + got, recordSize_ - got,
                              offset + static_cast<off_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // Also reached in the middle of a record: the buffer then holds its first bytes, but position_
    // stays.
    if (n == 0) return RecordFileError::EndOfFile;
    got += static_cast<std::size_t>(n);
  }
  ++position_;
  return {};
}

std::error_code RecordFile::Write(std::span<const std::uint8_t> record) {
  if (fd_ < 0) return RecordFileError::NotOpen;
  if (record.size() != recordSize_) return RecordFileError::WrongSize;
  std::size_t put = 0;
  const auto offset = static_cast<off_t>(position_ * static_cast<std::int64_t>(recordSize_));
  while (put < recordSize_) {
    // After a failure part way, the first bytes are already in the file; position_ still names
    // this record.
    const ssize_t n = ::pwrite(fd_, record.data() + put, recordSize_ - put,
                               offset + static_cast<off_t>(put));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    put += static_cast<std::size_t>(n);
  }
  ++position_;
  return {};
}

}  // namespace platform
