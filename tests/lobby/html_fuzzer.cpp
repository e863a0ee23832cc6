// The advertising server's reply as any bytes: the HTML tag scanner and the
// header reader must read only inside their input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lobby/base/Banner.h"
#include "lobby/base/HtmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that any read past the end is caught.
  const std::string page(reinterpret_cast<const char*>(data), size);
  lobby::THtmlParser parser(page);
  for (int i = -1; i <= parser.Count(); ++i) {
    (void)parser.RawTagText(i);
    lobby::TTagParam attribute;
    parser.ReadAttribute("SRC", i, attribute);
    parser.ReadAttribute("e", i, attribute);
    lobby::TLinkParam link;
    parser.GetLink(i, link);
  }
  std::vector<std::string> cookies;
  const lobby::ResponseHeader header = lobby::ReadResponseHeaders(page, cookies, true);
  if (cookies.size() > lobby::kCookiesMax || !(header.clientId.empty() || lobby::IsClientId(header.clientId))) __builtin_trap();
  return 0;
}
