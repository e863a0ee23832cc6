/*
 * Builds the HTTP/1.0 requests for an ad page and its picture as plain text, reads the answer's
 * headers, and keeps a record of fetched pictures in DATA/CACHE.DAT. Nothing here opens a
 * connection: a caller splits the address, sends the request text, and hands the response back to
 * ReadResponseHeaders, whose cookies feed the next PictureRequest and whose client id suits
 * PageRequest and BuildClickUrl. The cache keeps no state in memory; each lookup or change reads
 * the file again, and a picture's file name follows from its record's position.
 */
#include "lobby/base/Banner.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/Files.h"

namespace lobby {

namespace {

namespace fs = std::filesystem;

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper;
}

// Cuts control characters as well as blanks. The unsigned cast matters: where char is signed,
// bytes from 0x80 up would be negative and be trimmed too.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Takes the scheme in any letter case; an address without it, or with another scheme, comes back
// unchanged.
std::string_view WithoutScheme(std::string_view address) {
  if (Upper(address.substr(0, 7)) == "HTTP://") address.remove_prefix(7);
  return address;
}

// One address of the cache, with the counter that decides when its place may be reused.
struct CacheRecord {
  std::string address;
  std::int32_t counter = 0;
};

fs::path CacheFile(const fs::path& data) { return data / "DATA" / "CACHE.DAT"; }

// The records of CACHE.DAT; a short last record is left out, a length byte
// is cut to its field.
std::vector<CacheRecord> ReadCache(const fs::path& data) {
  std::vector<CacheRecord> records;
  const auto bytes = platform::ReadWholeFile(CacheFile(data));
  if (!bytes) return records;
  // A record is a length byte, the address from offset 1, and the counter at offset 254 in four
  // bytes, lowest first: 01 02 00 00 reads as 513.
  for (std::size_t at = 0; at + kCacheRecordSize <= bytes->size(); at += kCacheRecordSize) {
    CacheRecord r;
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>((*bytes)[at]), kCacheAddressMax);
    r.address = bytes->substr(at + 1, length);
    std::uint32_t counter = 0;
    for (int i = 3; i >= 0; --i) counter = (counter << 8) | static_cast<unsigned char>((*bytes)[at + 254 + i]);
    r.counter = static_cast<std::int32_t>(counter);
    records.push_back(std::move(r));
  }
  return records;
}

bool WriteCache(const fs::path& data, const std::vector<CacheRecord>& records) {
  std::string bytes;
  for (const CacheRecord& r : records) {
    std::string record(kCacheRecordSize, '\0');
    const std::size_t length = std::min(r.address.size(), kCacheAddressMax);
    record[0] = static_cast<char>(length);
    // Replaces exactly as many bytes as it writes, so the record keeps its size and the counter
    // its offset.
    record.replace(1, length, r.address.substr(0, length));
    const auto counter = static_cast<std::uint32_t>(r.counter);
    for (int i = 0; i < 4; ++i) record[254 + i] = static_cast<char>((counter >> (8 * i)) & 0xFF);
    bytes += record;
  }
  std::error_code error;
  // The error is not looked at here: if the folder can't be made, the write below fails and the
  // result is false.
  fs::create_directories(data / "DATA", error);
  return !platform::WriteFileAtomically(CacheFile(data), bytes);
}

std::string ImageName(std::size_t n) { return "IMG" + std::to_string(n) + ".GIF"; }

}  // namespace

AdAddress SplitAdAddress(std::string_view address) {
  address = WithoutScheme(address);
  const std::size_t slash = address.find('/');
  if (slash == std::string_view::npos) return {std::string(address), "/"};
  return {std::string(address.substr(0, slash)), std::string(address.substr(slash))};
}

// Refuses blanks, line breaks and non-ASCII bytes, any of which would break up or garble a request
// line. Empty text is refused too.
bool IsRequestText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c > ' ' && c < 0x7F; });
}

std::string PageRequest(std::string_view path, std::string_view clientId, std::string_view ident) {
  std::string full(path);
  // Only a path that ends in "?" carries the identification: "/p?" with "AB" and "7" asks for
  // "/p?ID:AB:7".
  if (full.ends_with('?')) full += "ID:" + std::string(clientId) + ":" + std::string(ident);
  return "GET " + full + " HTTP/1.0\r\nACCEPT:*/*\r\n\r\n";
}

std::string PicturePath(std::string_view picture) {
  picture = WithoutScheme(picture);
  const std::size_t slash = picture.find('/');
  return std::string(slash == std::string_view::npos ? picture : picture.substr(slash));
}

std::string PictureRequest(std::string_view picture, const std::vector<std::string>& cookies) {
  std::string request = "GET " + PicturePath(picture) + " HTTP/1.0\r\nACCEPT:*/*\r\n";
  // Sends each cookie up to its first blank, so "A=1; PATH=/" goes back as "A=1;".
  for (const std::string& cookie : cookies) request += "Cookie : " + cookie.substr(0, cookie.find(' ')) + "\r\n";
  return request + "\r\n\r\n";
}

std::string ResolvePicture(std::string_view src, const AdAddress& page) {
  if (Upper(src.substr(0, 7)) == "HTTP://") return std::string(src);
  if (src.starts_with('/')) return "http://" + page.host + std::string(src);
  // Keeps the page's folder with its slash: "x.gif" on page "/a/b.htm" becomes "/a/x.gif". Without
  // a slash, rfind gives npos, npos + 1 wraps to 0, and the empty folder is replaced by "/".
  const std::string folder = page.path.substr(0, page.path.rfind('/') + 1);
  return "http://" + page.host + (folder.empty() ? "/" : folder) + std::string(src);
}

std::string PictureHost(std::string_view picture) {
  picture = WithoutScheme(picture);
  return std::string(picture.substr(0, picture.find('/')));
}

// Lower case is refused; ids read from a response arrive here already in upper case.
bool IsClientId(std::string_view id) {
  return !id.empty() && id.size() <= 50 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// With `fresh` false, new cookies join those of earlier responses, up to kCookiesMax in all.
// Reading stops at the first empty line, so the body is never taken for headers.
ResponseHeader ReadResponseHeaders(std::string_view response, std::vector<std::string>& cookies, bool fresh) {
  if (fresh) cookies.clear();
  ResponseHeader header;
  bool first = true;
  while (!response.empty()) {
    const std::size_t end = response.find('\n');
    std::string_view raw = response.substr(0, end);
    response = end == std::string_view::npos ? std::string_view() : response.substr(end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    if (raw.empty()) break;
    // Matching ignores case this way, but cookie values and the client id are also kept in upper
    // case.
    const std::string line = Upper(raw);
    if (first) {
      first = false;
      // In "HTTP/1.0 200 OK" the four characters from offset 8 are " 200"; the size test comes
      // first so that substr can't throw.
      header.ok = line.starts_with("HTTP/1.") && line.size() >= 12 && line.substr(8, 4) == " 200";
    }
    const std::size_t cookie = line.find("SET-COOKIE");
    if (cookie != std::string::npos) {
      const std::size_t colon = line.find(':', cookie);
      const std::string value(Trim(colon == std::string::npos ? std::string_view() : std::string_view(line).substr(colon + 1)));
      // A cookie goes back in a request line.
      if (IsRequestText(value.substr(0, value.find(' '))) && cookies.size() < kCookiesMax) cookies.push_back(value);
    } else if (line.starts_with("ID")) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        const std::string_view id = Trim(std::string_view(line).substr(colon + 1));
        if (IsClientId(id)) header.clientId = std::string(id);
      }
    }
    if (line.find(": IMAGE") != std::string::npos) {
      if (line.find("GIF") != std::string::npos) header.pictureName = "IMG.GIF";
      else if (line.find("JPG") != std::string::npos || line.find("JPEG") != std::string::npos) header.pictureName = "IMG.JPG";
    }
    if (line.starts_with("CONTENT-LENGTH:")) {
      const std::string_view digits = Trim(std::string_view(line).substr(15));
      // Twelve digits at most keep stoll within range; any other value leaves the header's default
      // length.
      if (!digits.empty() && digits.size() <= 12 && std::all_of(digits.begin(), digits.end(), ::isdigit))
        header.contentLength = std::stoll(std::string(digits));
    }
  }
  return header;
}

// Looks no further than kCacheRecords, the same limit CacheImage cuts the list to. Empty when the
// address has no record.
std::string FindCachedImage(const fs::path& dataFolder, std::string_view address) {
  const auto records = ReadCache(dataFolder);
  for (std::size_t n = 0; n < records.size() && n < static_cast<std::size_t>(kCacheRecords); ++n)
    if (records[n].address == address) return ImageName(n);
  return {};
}

// Returns the file name to store the picture under, or an empty string when the cache file can't
// be written. While there is room, an address that already has a record also gives an empty
// string.
std::string CacheImage(const fs::path& dataFolder, std::string_view address) {
  auto records = ReadCache(dataFolder);
  if (records.size() > static_cast<std::size_t>(kCacheRecords)) records.resize(kCacheRecords);
  const std::string cut(address.substr(0, kCacheAddressMax));
  if (records.size() < static_cast<std::size_t>(kCacheRecords)) {
    for (const CacheRecord& r : records)
      if (r.address == cut) return {};
    const std::size_t n = records.size();
    // Counters start at 1, 2, 3 and so on, so once the cache is full the oldest records run out
    // first: the first new address takes record 0 (1 to 0), the next one record 1 (2 to 1 to 0).
    records.push_back({cut, static_cast<std::int32_t>(n + 1)});
    if (!WriteCache(dataFolder, records)) return {};
    return ImageName(n);
  }
  // A full cache ages: the address's own record, else the first run out,
  // else the first.
  for (CacheRecord& r : records) r.counter -= 1;
  // The size stands for "none chosen yet"; each search below runs only while it still holds.
  std::size_t use = records.size();
  for (std::size_t n = 0; n < records.size() && use == records.size(); ++n)
    if (records[n].address == cut) use = n;
  for (std::size_t n = 0; n < records.size() && use == records.size(); ++n)
    if (records[n].counter <= 0) use = n;
  if (use == records.size()) use = 0;
  records[use] = {cut, kCacheRecords};
  if (!WriteCache(dataFolder, records)) return {};
  return ImageName(use);
}

std::string BuildClickUrl(std::string_view adAddress, std::string_view link, std::string_view clientId,
                          std::string_view ident, int number) {
  const std::size_t slash = adAddress.rfind('/');
  std::string url(slash == std::string_view::npos ? std::string_view() : adAddress.substr(0, slash + 1));
  url += "Compte.exe?" + std::string(link) + "&" + std::string(clientId) + "-" + std::string(ident) + "-" + std::to_string(number);
  if (Upper(url.substr(0, 7)) != "HTTP://") url = "http://" + url;
  if (url.size() > kClickUrlMax) url.resize(kClickUrlMax);
  return url;
}

}  // namespace lobby
