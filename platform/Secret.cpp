/*
 * Seals and opens text with libsodium under a key file belonging to the user. ProtectSecret reads
 * the key and makes one if that fails; UnprotectSecret only reads it, since a new key could not
 * open an old value. The sealed buffer holds the nonce, then the tag and encrypted text, and is
 * stored as base64 behind the prefix. Failures come back as an empty optional.
 */
#include "platform/Secret.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

constexpr std::string_view kPrefix = "P1:";

// One read may return fewer bytes than asked, so it loops; a file that ends early counts as
// failure, and a call interrupted by a signal is repeated.
bool ReadAll(int fd, unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

std::optional<Key> ReadKey(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<Key> key;
  struct stat st {};
  // The checks use the open descriptor, so they apply to the very file that is read: a regular
  // one, owned by this user and exactly one key long.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
      st.st_size == static_cast<off_t>(Key().size())) {
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);  // keep it the owner's alone
    Key k{};
    if (ReadAll(fd, k.data(), k.size())) key = k;
    // Wipes the local copy only; the caller wipes the returned one.
    sodium_memzero(k.data(), k.size());
  }
  ::close(fd);
  return key;
}

std::optional<Key> MakeKey(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  ::chmod(path.parent_path().c_str(), 0700);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // O_EXCL lets just one process create the file, and a loser of that race reads the winner's key.
  // An existing file that ReadKey rejects is not overwritten, and the result is then empty.
  if (fd < 0) return errno == EEXIST ? ReadKey(path) : std::nullopt;
  Key k{};
  randombytes_buf(k.data(), k.size());
  const bool ok = WriteAll(fd, k.data(), k.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // A partial file left here would fail ReadKey's size check and also block the next creation.
  if (!ok) {
    ::unlink(path.c_str());
    return std::nullopt;
  }
  return k;
}

bool SodiumReady() {
  // Runs once per process; sodium_init returns 1 when the library was already initialised, which
  // also counts as ready.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

fs::path SecretKeyPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  // A relative path is ignored in favour of the home directory.
  if (config && *config == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : "/tmp") / ".config";
  }
  return base / "dicebrook" / "key";
}

std::optional<std::string> ProtectSecret(std::string_view clear) {
  if (!SodiumReady()) return std::nullopt;
  const fs::path path = SecretKeyPath();
  std::optional<Key> key = ReadKey(path);
  if (!key) key = MakeKey(path);
  if (!key) return std::nullopt;

  // With a 24-byte nonce and a 16-byte tag, 10 bytes of clear text take 50 bytes, which become 68
  // base64 characters.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + clear.size());
  unsigned char* nonce = sealed.data();
  // A new nonce for each call is required, because secretbox loses its secrecy when a nonce
  // repeats under one key.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(clear.data()), clear.size(), nonce,
                        key->data());
  sodium_memzero(key->data(), key->size());

  const int variant = sodium_base64_VARIANT_ORIGINAL;
  std::string text(sodium_base64_encoded_len(sealed.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), variant);
  text.resize(text.size() - 1);  // the terminating NUL
  return std::string(kPrefix) + text;
}

std::optional<std::string> UnprotectSecret(std::string_view stored) {
  if (!stored.starts_with(kPrefix) || !SodiumReady()) return std::nullopt;
  stored.remove_prefix(kPrefix.size());
  if (stored.empty()) return std::nullopt;
  // Decoded bytes never outnumber their base64 characters, so this size is enough.
  std::vector<unsigned char> sealed(stored.size());
  std::size_t length = 0;
  if (sodium_base642bin(sealed.data(), sealed.size(), stored.data(), stored.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  std::optional<Key> key = ReadKey(SecretKeyPath());
  if (!key) return std::nullopt;
  const unsigned char* nonce = sealed.data();
  // The length check above keeps both subtractions from wrapping: 50 bytes leave a box of 26 and a
  // clear text of 10.
  const std::size_t boxLength = length - crypto_secretbox_NONCEBYTES;
  std::string clear(boxLength - crypto_secretbox_MACBYTES, '\0');
  const int failed = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                                nonce + crypto_secretbox_NONCEBYTES, boxLength, nonce,
                                                key->data());
  // Wiped before the result is tested, so that the failure path does not skip it.
  sodium_memzero(key->data(), key->size());
  if (failed != 0) return std::nullopt;
  return clear;
}

}  // namespace platform
