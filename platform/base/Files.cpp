/*
 * Reads, replaces and looks up files, handing I/O failures back as values. The functions share no
 * state. During a write the first error recorded skips the flush and rename, and is the one
 * returned after clean-up.
 */
#include "platform/base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // A read error (a folder in the file's place, a failing disk) is thrown
  // from inside the stream buffer.
  try {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::ios_base::failure&) {
    return std::nullopt;
  }
}

std::error_code WriteFileAtomically(const fs::path& path, std::string_view bytes, unsigned mode) {
  const fs::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return {errno, std::generic_category()};
  std::error_code ec;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0 && !ec) {
    const ssize_t n = ::write(fd, p, left);
    // An interrupted call wrote nothing, so the same bytes are tried again; any other error ends
    // the loop through ec.
    if (n < 0) {
      if (errno != EINTR) ec = {errno, std::generic_category()};
      continue;
    }
    // A write may take only part: if 4 of 10 bytes went, the next pass starts at byte 4 with 6
    // left.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (!ec && ::fsync(fd) != 0) ec = {errno, std::generic_category()};
  if (::close(fd) != 0 && !ec) ec = {errno, std::generic_category()};
  // Comes after the flush and close, so a failure in either leaves the old file under its name.
  if (!ec && ::rename(temp.c_str(), path.c_str()) != 0) ec = {errno, std::generic_category()};
  if (ec) ::unlink(temp.c_str());
  return ec;
}

static bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // ASCII letters only: 'Q' (81) becomes 'q' (113), other bytes compare unchanged.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

fs::path FindFileIgnoringCase(const fs::path& folder, std::string_view name) {
  fs::path exact = folder / std::string(name);
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualIgnoringCase(it->path().filename().string(), name)) return it->path();
  }
  // A folder that cannot be listed also ends here, since its error stops the loop.
  return exact;
}

}  // namespace platform
