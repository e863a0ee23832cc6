// THtmlParser: cuts an HTML page into a flat list of tags, names each tag's
// kind, and reads a tag's attributes and the address it points to. It
// builds no structure and decodes no entity: the banner only needs the
// first picture and the first link of an advertising page.
//
// The page comes from the network, so the scanner takes any bytes: it
// reads only inside its input and keeps at most 255 characters of a tag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lobby {

enum HtmlTagKind : std::uint8_t {
  kTagA = 0, kTagBase = 1, kTagBody = 2, kTagHtml = 3, kTagImg = 4, kTagTitle = 5, kTagArea = 6, kTagFrame = 7,
  kTagForm = 8, kTagPageBox = 9, kTagDeclaration = 10, kTagDd = 11, kTagDl = 12, kTagDt = 13, kTagH1 = 14,
  kTagInput = 20, kTagUnknown = 21, kTagPBoxAd = 22,
};
extern const std::array<std::string_view, 23> HtmlTagTable;

enum HtmlTagFlag : std::uint8_t { kTagOpening = 1, kTagClosing = 2, kTagMarker = 4, kTagTextFollows = 8 };

struct TTag {
  std::uint8_t flags = 0;
  std::uint8_t kind = kTagUnknown;
  std::int32_t offset = 0;  // of the tag's "<" in the page
  std::int32_t length = 0;
};

struct TTagParam {
  int position = 0;       // of the attribute in the tag text
  int valuePosition = 0;  // of its value
  int valueLength = 0;
  std::string value;
  bool firstQuoteRemoved = false;
  bool secondQuoteRemoved = false;
};

enum HtmlAddressKind { kAddressPage = 0, kAddressPicture = 1, kAddressBackground = 2 };

struct TLinkParam {
  int kind = kTagUnknown;
  int addressKind = kAddressPage;
  TTagParam main;    // HREF, SRC, BACKGROUND or ACTION
  TTagParam oldRef;  // OLDREF
};

inline constexpr std::size_t kTagTextMax = 255;

class THtmlParser {
 public:
  // Scans the whole page at once; the page stays with the caller and must
  // outlive the parser.
  explicit THtmlParser(std::string_view page);

  void Parse();
  int Count() const { return static_cast<int>(tags_.size()); }
  // Tag i, or the sentinel (kind 21, marker, offset -1) outside the list.
  const TTag& TagAt(int i) const;
  // The tag's bytes from its "<", at most 255.
  std::string RawTagText(int i) const;
  bool ReadAttribute(std::string_view name, int i, TTagParam& attribute) const;
  bool GetLink(int i, TLinkParam& link) const;

 private:
  void Feed(char byte, std::int32_t p);
  void AddTag(std::int32_t length);
  void AddDeclaration(std::int32_t length);

  std::string_view page_;
  std::vector<TTag> tags_;
  TTag sentinel_{kTagMarker, kTagUnknown, -1, 0};
  int state_ = 0;
  std::int32_t start_ = 0;
  std::string text_;
  int hyphens_ = 0;
};

}  // namespace lobby
