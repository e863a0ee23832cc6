// The HTML tag scanner on any bytes: it must read only inside its input.
#include <cstddef>
#include <cstdint>
#include <string>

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
  return 0;
}
