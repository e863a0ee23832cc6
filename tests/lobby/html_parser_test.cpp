// The HTML tag scanner on a table of pages, and its attribute and link
// questions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/base/HtmlParser.h"

namespace {

using lobby::THtmlParser;

// A copy of the scanner's figures for one tag, with the equality that lets whole lists be compared
// in one check.
struct Tag {
  int kind, flags, offset, length;
  bool operator==(const Tag&) const = default;
};

// Lets gtest print a readable tag when a comparison fails. It has to stay in the same namespace as
// Tag to be found.
std::ostream& operator<<(std::ostream& out, const Tag& t) {
  return out << "{kind " << t.kind << " flags " << t.flags << " at " << t.offset << " len " << t.length << "}";
}

// The tags between the two markers.
std::vector<Tag> TagsOf(const THtmlParser& parser) {
  std::vector<Tag> tags;
  // Entries 0 and Count() - 1 are the markers. A page without tags has just those two, so the loop
  // doesn't run.
  for (int i = 1; i + 1 < parser.Count(); ++i) {
    const auto& t = parser.TagAt(i);
    tags.push_back({t.kind, t.flags, t.offset, t.length});
  }
  return tags;
}

TEST(HtmlParser, TagsOfPages) {
  // 5 + 300 + 1 = 306 characters, past the limit for a tag, so the first tag found is the "<br>"
  // at offset 306.
  const std::string longName = "<IMG " + std::string(300, 'x') + ">";
  struct Case {
    const char* name;
    std::string page;
    std::vector<Tag> tags;
  };
  // Each expected tag is kind, flags, offset and length. Flag 1 is an opening tag, 2 a closing
  // one, and 8 is added when text follows: in "<b>bold</b>" the first tag takes 0 to 2, the text 3
  // to 6, and "</b>" starts at 7. Kind 21 stands for names the scanner doesn't single out. The
  // page with NUL bytes is built with an explicit length, since a plain literal would end at its
  // first NUL.
  const Case cases[] = {
      {"one IMG tag", "<IMG SRC=a.gif>", {{4, 1, 0, 15}}},
      {"closing A", "</a>", {{0, 2, 0, 4}}},
      {"ABBR is no A", "<abbr>", {{21, 1, 0, 6}}},
      {"name followed by a tab", "<img\tsrc=x>", {{4, 1, 0, 11}}},
      {"PBOXAD is never matched", "<PBOXAD>", {{21, 1, 0, 8}}},
      {"text after a tag", "<b>bold</b>", {{21, 1 | 8, 0, 3}, {21, 2, 7, 4}}},
      {"comment holding a >", "<!-- a > b -->", {{10, 1, 0, 14}}},
      {"comment ended by --!>", "<!-- x --!><p>", {{10, 1, 0, 11}, {21, 1, 11, 3}}},
      {"declaration", "<!DOCTYPE html><html>", {{10, 1, 0, 15}, {3, 1, 15, 6}}},
      {"unclosed tag runs into the next", "<img src=a<a href=b>", {{4, 1, 0, 10}, {0, 1, 10, 10}}},
      {"unclosed tag at the end is dropped", "<title>x<img src=", {{5, 1 | 8, 0, 7}}},
      {"tag over 255 characters is text", longName + "<br>", {{21, 1, 306, 4}}},
      {"tags across the 1,024-byte blocks", std::string(1020, ' ') + "<frame src=f.htm>",
       {{7, 1, 1020, 17}}},
      {"no tags at all", "just some text", {}},
      {"empty page", "", {}},
      {"NUL bytes and high bytes", std::string("\0<\xff\x80>\0", 6), {{21, 1, 1, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THtmlParser parser(c.page);
    EXPECT_EQ(TagsOf(parser), c.tags);
    ASSERT_GE(parser.Count(), 2);
    // Masked because the leading marker may also carry the flag for text that follows it.
    EXPECT_EQ(parser.TagAt(0).flags & lobby::kTagMarker, lobby::kTagMarker);
    EXPECT_EQ(parser.TagAt(parser.Count() - 1).flags & lobby::kTagMarker, lobby::kTagMarker);
  }
  // The text before the first tag marks the leading marker.
  THtmlParser lead("hi <a>");
  EXPECT_EQ(lead.TagAt(0).flags, lobby::kTagMarker | lobby::kTagTextFollows);
}

TEST(HtmlParser, SentinelOutsideTheList) {
  THtmlParser parser("<img src=a>");
  for (int i : {parser.Count(), parser.Count() + 5, -1}) {
    const auto& t = parser.TagAt(i);
    EXPECT_EQ(t.kind, lobby::kTagUnknown);
    EXPECT_EQ(t.flags, lobby::kTagMarker);
    EXPECT_EQ(t.offset, -1);
    EXPECT_EQ(parser.RawTagText(i), "");
  }
}

TEST(HtmlParser, ReadAttribute) {
  struct Case {
    const char* tag;
    const char* name;
    bool found;
    const char* value;
  };
  // Names match in either case, spaces around "=" are allowed, and up to two layers of quotes come
  // off the value. An attribute with an empty value, quoted or not, counts as not found.
  const Case cases[] = {
      {"<IMG SRC=\"banner.gif\" WIDTH=468>", "src", true, "banner.gif"},
      {"<IMG SRC = \"banner.gif\" WIDTH=468>", "src", true, "banner.gif"},
      {"<IMG WIDTH=468 SRC=banner.gif>", "SRC", true, "banner.gif"},
      {"<IMG SRC=\"a b.gif\">", "SRC", true, "a b.gif"},
      {"<IMG SRC=\"\"x.gif\"\">", "SRC", true, "x.gif"},
      {"<IMG WIDTH=468>", "SRC", false, ""},
      {"<IMG SRC=>", "SRC", false, ""},
      {"<IMG SRC=\"\">", "SRC", false, ""},
      {"<IMG SRC>", "SRC", false, ""},
      {"<IMG SRCSET=big.gif>", "SRC", true, "SET=big.gif"},  // a word that only begins with the name counts
      {"<IMG src=x.gif EFFECT=Spray>", "effect", true, "Spray"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    THtmlParser parser(c.tag);
    lobby::TTagParam attribute;
    EXPECT_EQ(parser.ReadAttribute(c.name, 1, attribute), c.found);
    // The value has to be empty after a failed read; `attribute` is new for each case, so nothing
    // carries over.
    EXPECT_EQ(attribute.value, c.found ? c.value : "");
  }
  THtmlParser quoted("<IMG SRC=\"x\">");
  lobby::TTagParam attribute;
  ASSERT_TRUE(quoted.ReadAttribute("SRC", 1, attribute));
  EXPECT_TRUE(attribute.firstQuoteRemoved);
  EXPECT_FALSE(attribute.secondQuoteRemoved);
  // Positions count from the character after "<": in `IMG SRC="x"` the S is at 4 and the x at 9.
  // The value's position and length leave out the quotes.
  EXPECT_EQ(attribute.position, 4);
  EXPECT_EQ(attribute.valuePosition, 9);
  EXPECT_EQ(attribute.valueLength, 1);
}

TEST(HtmlParser, GetLink) {
  struct Case {
    const char* tag;
    bool result;
    int kind, addressKind;
    const char* address;
  };
  // True doesn't promise an address: "<TITLE>", a comment and an A without HREF succeed with an
  // empty one. An address loses its part from "#" on but keeps its query, so "go?x=1#top" ends at
  // "x=1".
  const Case cases[] = {
      {"<A HREF=\"http://ads.test/go?x=1#top\">", true, 0, 0, "http://ads.test/go?x=1"},
      {"<A NAME=top>", true, 0, 0, ""},
      {"<BASE HREF=http://ads.test/>", true, 1, 0, "http://ads.test/"},
      {"<BODY BACKGROUND=bg.gif>", true, 2, 2, "bg.gif"},
      {"<IMG SRC=a.gif>", true, 4, 1, "a.gif"},
      {"<FRAME SRC=f.htm#part>", true, 7, 0, "f.htm"},
      {"<FORM ACTION=/post>", true, 8, 0, "/post"},
      {"<INPUT TYPE=image SRC=b.gif>", true, 20, 0, "b.gif"},
      {"<INPUT TYPE=text>", false, 20, 0, ""},
      {"<TITLE>", true, 5, 0, ""},
      {"<!-- x -->", true, 10, 0, ""},
      {"</A>", false, 0, 0, ""},
      {"<P>", false, 21, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    THtmlParser parser(c.tag);
    lobby::TLinkParam link;
    EXPECT_EQ(parser.GetLink(1, link), c.result);
    // The kinds are compared only on success, so their figures in the failing rows are not
    // checked. The address is checked for every row and has to be empty after a failure.
    if (c.result) {
      EXPECT_EQ(link.kind, c.kind);
      EXPECT_EQ(link.addressKind, c.addressKind);
    }
    EXPECT_EQ(link.main.value, c.address);
  }
  THtmlParser old("<A HREF=new.htm OLDREF=old.htm>");
  lobby::TLinkParam link;
  ASSERT_TRUE(old.GetLink(1, link));
  // OLDREF has a field of its own and doesn't take the place of the HREF in `main`.
  EXPECT_EQ(link.oldRef.value, "old.htm");
}

TEST(HtmlParser, RawTagTextIsCutAt255) {
  const std::string page = "<a href=\"" + std::string(400, 'h') + "\">";
  THtmlParser parser(page);
  ASSERT_EQ(parser.Count(), 2);  // the tag text passed 255 characters: no tag
  const std::string img = "<img alt=\"" + std::string(200, 'a') + "\" src=x.gif>";
  THtmlParser second(img);
  // 10 + 200 + 12 = 222 characters stay under the limit, so the tag is listed between the two
  // markers and its text comes back whole.
  ASSERT_EQ(second.Count(), 3);
  EXPECT_EQ(second.RawTagText(1), img.substr(0, img.size()));
}

}  // namespace
