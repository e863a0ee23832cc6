// The advertising banner's routines that need no window: the advertising
// address, the two requests, the response headers, the picture cache
// (DATA/CACHE.DAT and its IMG<n>.GIF files) and the click-through address.
//
// Everything here comes from the advertising server, so texts are bounded
// and checked before they reach a request line, a file name or a setting.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

inline constexpr int kCacheRecords = 30;
inline constexpr std::size_t kCacheRecordSize = 258;
inline constexpr std::size_t kCacheAddressMax = 253;
inline constexpr std::size_t kBannerHeaderMax = 1025;
inline constexpr std::size_t kBannerPageMax = 256u << 10;
inline constexpr std::size_t kBannerPictureMax = 1u << 20;
inline constexpr std::size_t kClickUrlMax = 1024;
inline constexpr std::size_t kCookiesMax = 20;

// Edit1 without "http://": the host (Label4) and the path (Label5).
struct AdAddress {
  std::string host;
  std::string path;
};
AdAddress SplitAdAddress(std::string_view address);

std::string PageRequest(std::string_view path, std::string_view clientId, std::string_view ident);
// The picture's request path: the address without "http://", from its first
// "/" on.
std::string PicturePath(std::string_view picture);
std::string PictureRequest(std::string_view picture, const std::vector<std::string>& cookies);
// Where a picture address found in a page points: an absolute http address
// names its host; anything else is relative to the page (its host and the
// folder of its path).
std::string ResolvePicture(std::string_view src, const AdAddress& page);
// The host of a resolved picture address.
std::string PictureHost(std::string_view picture);
// True when a text can go into a request line: printable, no blank.
bool IsRequestText(std::string_view text);

// What the response header says.
struct ResponseHeader {
  bool ok = false;               // a "200" status line
  std::string pictureName;       // "IMG.GIF", "IMG.JPG" or empty
  std::string clientId;          // from an "ID" line, when it is a fit id
  long long contentLength = -1;  // -1 when none
};
// Reads the header lines (up to the first empty line) in upper case; each
// SET-COOKIE value is added to `cookies` (emptied first when `fresh`).
ResponseHeader ReadResponseHeaders(std::string_view response, std::vector<std::string>& cookies, bool fresh);
// An id the ad server may give: 1 to 50 of A-Z, 0-9, "_" and "-".
bool IsClientId(std::string_view id);

// The cache file of a picture address, "IMG<n>.GIF", or empty.
std::string FindCachedImage(const std::filesystem::path& dataFolder, std::string_view address);
// Records the address in the cache and gives its file name; empty when the
// address was already there and the cache not yet full.
std::string CacheImage(const std::filesystem::path& dataFolder, std::string_view address);

// Edit1 up to its last "/" + "Compte.exe?" + link + "&" + id + "-" + ident
// + "-" + number, with "http://" in front, as it stands: the browser takes it
// as one argument, and only a printable address without blanks is opened.
std::string BuildClickUrl(std::string_view adAddress, std::string_view link, std::string_view clientId,
                          std::string_view ident, int number);

}  // namespace lobby
