// The banner's routines without a window: the advertising address, the
// requests, the response headers, the picture cache and the click address.
#include <gtest/gtest.h>

#include <filesystem>

#include "lobby/base/Banner.h"
#include "platform/base/Files.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace lobby;

TEST(Banner, AdvertisingAddressAndPageRequest) {
  struct Case {
    const char* address;
    const char* host;
    const char* path;
  };
  const Case cases[] = {
      {"localhost/pub/ad.php?", "localhost", "/pub/ad.php?"},
      {"http://ads.example.test/a/b.htm", "ads.example.test", "/a/b.htm"},
      {"HTTP://ads.example.test", "ads.example.test", "/"},
      {"127.0.0.1", "127.0.0.1", "/"},
  };
  for (const Case& c : cases) {
    const AdAddress a = SplitAdAddress(c.address);
    EXPECT_EQ(a.host, c.host) << c.address;
    EXPECT_EQ(a.path, c.path) << c.address;
  }
  EXPECT_EQ(PageRequest("/pub/ad.php?", "42", "DB-FR-1-40"), "GET /pub/ad.php?ID:42:DB-FR-1-40 HTTP/1.0\r\nACCEPT:*/*\r\n\r\n");
  EXPECT_EQ(PageRequest("/pub/ad.htm", "42", "DB-FR-1-40"), "GET /pub/ad.htm HTTP/1.0\r\nACCEPT:*/*\r\n\r\n");
}

TEST(Banner, PictureAddressAndRequest) {
  const AdAddress page{"ads.test", "/pub/ad.php?"};
  struct Case {
    const char* src;
    const char* resolved;
    const char* host;
    const char* path;
  };
  const Case cases[] = {
      {"http://img.test/b/a.gif", "http://img.test/b/a.gif", "img.test", "/b/a.gif"},
      {"/img/a.gif", "http://ads.test/img/a.gif", "ads.test", "/img/a.gif"},
      // relative to the page's folder, not a host named "images"
      {"images/a.gif", "http://ads.test/pub/images/a.gif", "ads.test", "/pub/images/a.gif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    const std::string resolved = ResolvePicture(c.src, page);
    EXPECT_EQ(resolved, c.resolved);
    EXPECT_EQ(PictureHost(resolved), c.host);
    EXPECT_EQ(PicturePath(resolved), c.path);
  }
  EXPECT_EQ(PictureRequest("http://img.test/a.gif", {"SID=ABC; PATH=/", "X=1"}),
            "GET /a.gif HTTP/1.0\r\nACCEPT:*/*\r\nCookie : SID=ABC;\r\nCookie : X=1\r\n\r\n\r\n");
  EXPECT_FALSE(IsRequestText("/a b.gif"));
  EXPECT_FALSE(IsRequestText("/a.gif\r\nX: y"));
}

TEST(Banner, ResponseHeaders) {
  std::vector<std::string> cookies{"OLD=1"};
  const std::string response =
      "HTTP/1.0 200 OK\r\nSet-Cookie: SID=abc; path=/\r\nID: 42\r\nContent-Type: image/gif\r\nContent-Length: 120\r\n"
      "\r\nSet-Cookie: body=not-a-header\r\n";
  ResponseHeader h = ReadResponseHeaders(response, cookies, true);
  EXPECT_TRUE(h.ok);
  EXPECT_EQ(cookies, std::vector<std::string>{"SID=ABC; PATH=/"});
  EXPECT_EQ(h.clientId, "42");
  EXPECT_EQ(h.pictureName, "IMG.GIF");
  EXPECT_EQ(h.contentLength, 120);
  // Kept when not fresh.
  ReadResponseHeaders("HTTP/1.0 200 OK\r\nSet-Cookie: B=2\r\n\r\n", cookies, false);
  EXPECT_EQ(cookies.size(), 2u);

  struct Case {
    const char* response;
    bool ok;
    const char* picture;
    const char* id;
  };
  const Case cases[] = {
      {"HTTP/1.0 404 Not Found\r\n\r\n", false, "", ""},
      {"HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n\r\n", true, "IMG.JPG", ""},
      {"HTTP/1.0 200 OK\r\nID: 4:2\r\n\r\n", true, "", ""},          // would break the "@New:" fields
      {"HTTP/1.0 200 OK\r\nID: a b\r\n\r\n", true, "", ""},          // would break the request line
      {"HTTP/1.0 200 OK\nIDENT: X-9\n\n", true, "", "X-9"},
      {"garbage", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    std::vector<std::string> none;
    const ResponseHeader r = ReadResponseHeaders(c.response, none, true);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.pictureName, c.picture);
    EXPECT_EQ(r.clientId, c.id);
  }
}

TEST(Banner, CacheKeepsThirtyRecordsAndAges) {
  TempFolder tmp;
  const fs::path data = tmp.path() / "one", second = tmp.path() / "two";
  EXPECT_EQ(FindCachedImage(data, "http://a/0.gif"), "");  // no file: an empty cache
  for (int n = 0; n < 30; ++n) EXPECT_EQ(CacheImage(data, "http://a/" + std::to_string(n) + ".gif"), "IMG" + std::to_string(n) + ".GIF");
  EXPECT_EQ(fs::file_size(data / "DATA" / "CACHE.DAT"), 30u * kCacheRecordSize);
  EXPECT_EQ(FindCachedImage(data, "http://a/7.gif"), "IMG7.GIF");
  // Already cached, cache not full: nothing changes.
  CacheImage(second, "x");
  EXPECT_EQ(CacheImage(second, "x"), "");
  // The 31st picture while every counter is above 0 replaces record 0.
  EXPECT_EQ(CacheImage(data, "http://a/new.gif"), "IMG0.GIF");
  EXPECT_EQ(FindCachedImage(data, "http://a/new.gif"), "IMG0.GIF");
  EXPECT_EQ(FindCachedImage(data, "http://a/0.gif"), "");
  // Record 1 began at counter 2: after the second ageing it has run out.
  EXPECT_EQ(CacheImage(data, "http://a/newer.gif"), "IMG1.GIF");
  // A cached address keeps its record when full.
  EXPECT_EQ(CacheImage(data, "http://a/20.gif"), "IMG20.GIF");
  EXPECT_EQ(fs::file_size(data / "DATA" / "CACHE.DAT"), 30u * kCacheRecordSize);
  // A damaged file: a length byte past its field, a short last record.
  std::string bytes(kCacheRecordSize, '\0');
  bytes[0] = static_cast<char>(255);
  bytes.replace(1, 3, "abc");
  bytes += "short";
  platform::WriteFileAtomically(second / "DATA" / "CACHE.DAT", bytes);
  EXPECT_EQ(FindCachedImage(second, "abc"), "");
  EXPECT_EQ(CacheImage(second, "next"), "IMG1.GIF");
  // A long address is cut to its field.
  EXPECT_EQ(CacheImage(second, std::string(400, 'z')), "IMG2.GIF");
  EXPECT_EQ(FindCachedImage(second, std::string(253, 'z')), "IMG2.GIF");
}

TEST(Banner, ClickAddress) {
  EXPECT_EQ(BuildClickUrl("localhost/pub/ad.php?", "AD7", "42", "DB-FR-1-40", 5),
            "http://localhost/pub/Compte.exe?AD7&42-DB-FR-1-40-5");
  // The link goes as the page gives it; the browser takes only a printable
  // address without blanks.
  EXPECT_EQ(BuildClickUrl("HTTP://ads.test/x/", "http://adv.example/p?x=1&y=2", "42", "DB", 99),
            "HTTP://ads.test/x/Compte.exe?http://adv.example/p?x=1&y=2&42-DB-99");
  EXPECT_LE(BuildClickUrl("ads.test/", std::string(5000, 'l'), "1", "DB", 0).size(), kClickUrlMax);
}

}  // namespace
