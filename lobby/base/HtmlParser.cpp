/*
 * Scans a page byte by byte into a flat list of tags, then answers questions about a tag from the
 * page's own bytes. Feed is a state machine whose state, tag start and collected text live in
 * members, so a tag may span two blocks. The list holds only kinds, flags, offsets and lengths;
 * RawTagText cuts the tag out of the page again, ReadAttribute searches that text, and GetLink
 * picks the attribute that holds the address for the tag's kind.
 */
#include "lobby/base/HtmlParser.h"

#include <algorithm>

namespace lobby {

// A name's position is its HtmlTagKind value, so the order must match the enum.
const std::array<std::string_view, 23> HtmlTagTable = {
    "A",  "BASE", "BODY", "HTML", "IMG", "TITLE", "AREA", "FRAME", "FORM",  "PAGEBOX", "!",     "DD",
    "DL", "DT",   "H1",   "H2",   "H3",  "H4",    "H5",   "H6",    "INPUT", "UNKNOWN", "PBOXAD"};

namespace {

constexpr std::size_t kBlock = 1024;
// Names are looked up in the entries before "UNKNOWN" only.
constexpr int kLookedUp = kTagUnknown + 1;

// Without the cast, bytes from 0x80 up could be negative and pass for blanks.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int KindOf(std::string_view name) {
  for (int k = 0; k < kLookedUp; ++k) {
    const std::string_view entry = HtmlTagTable[k];
    if (name.substr(0, entry.size()) != entry) continue;
    if (name.size() == entry.size()) return k;
    // A whole word must match: "AREA" begins with "A", but the "R" after it sends the search on to
    // the entry "AREA".
    const char next = name[entry.size()];
    if (next == '\t' || next == '\n' || next == '\r' || next == ' ') return k;
  }
  return kTagUnknown;
}

}  // namespace

THtmlParser::THtmlParser(std::string_view page) : page_(page) { Parse(); }

void THtmlParser::Parse() {
  tags_.clear();
  state_ = 0;
  start_ = 0;
  text_.clear();
  hyphens_ = 0;
  // A marker stands at each end of the list, so tags_.back() exists from the first byte on and the
  // first real tag has index 1.
  tags_.push_back({kTagMarker, kTagUnknown, 0, 0});
  // A page is at most what a 32-bit offset counts.
  const std::size_t size = std::min<std::size_t>(page_.size(), 0x7FFFFFF0u);
  for (std::size_t block = 0; block < size; block += kBlock) {
    const std::size_t end = std::min(size, block + kBlock);
    for (std::size_t p = block; p < end; ++p) Feed(page_[p], static_cast<std::int32_t>(p));
  }
  tags_.push_back({kTagMarker, kTagUnknown, start_, 0});
}

// State 0 is the start of the page or the byte after a tag, 1 is text, 2 a tag, 3 a declaration
// and 4 a declaration that opens with a hyphen. Two tags side by side go from 0 straight to 2, so
// the first does not get the text flag.
void THtmlParser::Feed(char byte, std::int32_t p) {
  switch (state_) {
    case 0:
      start_ = p;
      if (byte == '<') {
        state_ = 2;
        text_.clear();
      } else {
        state_ = 1;
      }
      return;
    case 1:
      if (byte == '<') {
        tags_.back().flags |= kTagTextFollows;
        start_ = p;
        state_ = 2;
        text_.clear();
      }
      return;
    case 2:
      if (byte == '<') {
        // A "<" inside a tag ends it just before: "<b <i>" gives two tags of three bytes.
        AddTag(p - start_);
        start_ = p;
        text_.clear();
      } else if (byte == '>') {
        AddTag(p - start_ + 1);
        state_ = 0;
        start_ = p + 1;
      } else {
        text_ += byte;
        // With no end after 255 characters the "<" counts as text: no tag is added and the scan
        // waits for the next "<".
        if (text_.size() >= kTagTextMax) {
          state_ = 1;
        } else if (text_ == "!") {
          state_ = 3;
          hyphens_ = 0;
        }
      }
      return;
    case 3:
      if (byte == '-' && p == start_ + 2) {
        state_ = 4;
        hyphens_ = 0;
      } else if (byte == '>') {
        AddDeclaration(p - start_ + 1);
        state_ = 0;
        start_ = p + 1;
      }
      return;
    case 4:
      // hyphens_ counts the hyphens just before the current byte, so a ">" inside the comment is
      // passed over unless a hyphen precedes it.
      if (byte == '-') {
        ++hyphens_;
      } else if (byte == '>' && hyphens_ > 0) {
        AddDeclaration(p - start_ + 1);
        state_ = 0;
        start_ = p + 1;
      } else if (!(byte == '!' && hyphens_ == 2)) {
        // Other bytes break the run; a "!" after exactly two hyphens does not, so "--!>" ends the
        // comment as well.
        hyphens_ = 0;
      }
      return;
    default:
      return;
  }
}

void THtmlParser::AddDeclaration(std::int32_t length) { tags_.push_back({kTagOpening, kTagDeclaration, start_, length}); }

void THtmlParser::AddTag(std::int32_t length) {
  TTag tag{kTagOpening, kTagUnknown, start_, length};
  if (!text_.empty() && text_[0] == '!') {
    tag.kind = kTagDeclaration;
  } else {
    std::string name(text_);
    std::transform(name.begin(), name.end(), name.begin(), Upper);
    std::string_view rest(name);
    if (!rest.empty() && rest[0] == '/') {
      // This replaces the opening flag, which is why GetLink turns closing tags down.
      tag.flags = kTagClosing;
      rest.remove_prefix(1);
    }
    tag.kind = static_cast<std::uint8_t>(KindOf(rest));
  }
  tags_.push_back(tag);
}

const TTag& THtmlParser::TagAt(int i) const {
  // The sentinel's offset and length make RawTagText return an empty text, so an index out of
  // range needs no test there.
  if (i < 0 || i >= Count()) return sentinel_;
  return tags_[static_cast<std::size_t>(i)];
}

std::string THtmlParser::RawTagText(int i) const {
  const TTag& tag = TagAt(i);
  if (tag.offset < 0 || tag.length <= 0 || static_cast<std::size_t>(tag.offset) >= page_.size()) return {};
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(tag.length), kTagTextMax);
  return std::string(page_.substr(static_cast<std::size_t>(tag.offset), length));
}

bool THtmlParser::ReadAttribute(std::string_view name, int i, TTagParam& attribute) const {
  attribute = TTagParam{};
  const std::string raw = RawTagText(i);
  if (raw.size() < 2 || name.empty()) return false;
  const std::string_view text = std::string_view(raw).substr(1, raw.size() - 2);
  const auto sameStart = [&](std::size_t at) {
    if (text.size() - at < name.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k)
      if (Upper(text[at + k]) != Upper(name[k])) return false;
    return true;
  };
  // The first word that begins with the name.
  std::size_t at = 0;
  bool found = false;
  while (at < text.size()) {
    while (at < text.size() && IsSeparator(text[at])) ++at;
    if (at >= text.size()) break;
    if (sameStart(at)) {
      found = true;
      break;
    }
    while (at < text.size() && !IsSeparator(text[at])) ++at;
  }
  if (!found) return false;
  attribute.position = static_cast<int>(at);
  std::size_t v = at + name.size();
  while (v < text.size() && IsSeparator(text[v])) ++v;
  // The "=" may have blanks on both sides or be missing altogether: "HREF x" yields "x" too.
  if (v < text.size() && text[v] == '=') {
    ++v;
    while (v < text.size() && IsSeparator(text[v])) ++v;
  }
  if (v >= text.size()) return false;
  std::size_t end;
  if (text[v] == '"') {
    // A quoted value may hold blanks: it ends before the next quote.
    ++v;
    attribute.firstQuoteRemoved = true;
    if (v < text.size() && text[v] == '"') {
      ++v;
      attribute.secondQuoteRemoved = true;
    }
    // A missing end quote lets the value run to the end of the tag.
    end = std::min(text.find('"', v), text.size());
  } else {
    end = v;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
  }
  if (end <= v) return false;
  // Positions count from the byte after "<": in a href="x.htm" the value starts at 8 and has
  // length 5.
  attribute.valuePosition = static_cast<int>(v);
  attribute.valueLength = static_cast<int>(end - v);
  attribute.value = std::string(text.substr(v, end - v));
  return true;
}

// For a handled kind other than INPUT the result is true even when the address is missing and
// main.value is empty, so callers must test the value.
bool THtmlParser::GetLink(int i, TLinkParam& link) const {
  link = TLinkParam{};
  const TTag& tag = TagAt(i);
  if (!(tag.flags & kTagOpening)) return false;
  link.kind = tag.kind;
  ReadAttribute("OLDREF", i, link.oldRef);
  // "p.htm#top" becomes "p.htm" and "#top" alone becomes empty; valueLength is kept in step.
  const auto cutFragment = [&] {
    const std::size_t hash = link.main.value.find('#');
    if (hash != std::string::npos) {
      link.main.value.resize(hash);
      link.main.valueLength = static_cast<int>(hash);
    }
  };
  switch (tag.kind) {
    case kTagA:
      ReadAttribute("HREF", i, link.main);
      cutFragment();
      return true;
    case kTagBase:
    case kTagArea:
      ReadAttribute("HREF", i, link.main);
      return true;
    case kTagBody:
      link.addressKind = kAddressBackground;
      ReadAttribute("BACKGROUND", i, link.main);
      return true;
    case kTagImg:
      link.addressKind = kAddressPicture;
      ReadAttribute("SRC", i, link.main);
      return true;
    case kTagFrame:
      ReadAttribute("SRC", i, link.main);
      cutFragment();
      return true;
    case kTagForm:
      ReadAttribute("ACTION", i, link.main);
      return true;
    case kTagInput:
      return ReadAttribute("SRC", i, link.main);
    case kTagTitle:
    case kTagDeclaration:
      return true;
    default:
      return false;
  }
}

}  // namespace lobby
