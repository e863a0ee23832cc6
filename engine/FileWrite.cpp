/*
 * Writes the bytes to a temporary file in the target's own folder, syncs it and renames it over
 * the target, so another program finds either the old contents or the new.
 */
#include "engine/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace engine {

std::error_code WriteFileReplacing(const std::string& path, std::string_view bytes) {
  std::vector<char> temp(path.begin(), path.end());
  const std::string_view suffix = ".tmpXXXXXX";
  temp.insert(temp.end(), suffix.begin(), suffix.end());
  temp.push_back('\0');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return {errno, std::generic_category()};
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.data());
    return std::error_code(err, std::generic_category());
  };
  for (std::size_t done = 0; done < bytes.size();) {
    // write may take fewer bytes than asked, so each pass goes on from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // mkstemp makes the file private; a saved game is an ordinary user file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0) return fail(errno);
  // From here on fail can't be used, because it would close the descriptor a second time; errno is
  // saved before unlink can change it.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.data());
    return {err, std::generic_category()};
  }
  if (::rename(temp.data(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.data());
    return {err, std::generic_category()};
  }
  return {};
}

}  // namespace engine
