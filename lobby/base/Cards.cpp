/*
 * Turns the server's card texts into a PlayerCard, and a map position into text and back. Fields
 * are picked by position, so their order is fixed; a missing one reads as empty, or as 0 where a
 * number is expected.
 */
#include "lobby/base/Cards.h"

#include "lobby/base/Text.h"

namespace lobby {

namespace {

std::string Field(const Fields& f, std::size_t i) {
  return i < f.size() ? std::string(f[i].substr(0, kCardTextMax)) : std::string();
}

std::string Unescaped(std::string text) {
  // The bytes 0x80 and 0x81 stand for a colon inside a field and are turned back only after the
  // split.
  for (char& c : text)
    if (c == '\x80' || c == '\x81') c = ':';
  return text;
}

}  // namespace

PlayerCard ParsePlayerCard(std::string_view info, std::string_view info2, std::string_view summary) {
  PlayerCard card;
  const auto f = SplitFields(info, 9);
  card.FullName = Unescaped(Field(f, 0));
  card.Text1 = Unescaped(Field(f, 1));
  card.Sex = Field(f, 2);
  card.Text2 = Unescaped(Field(f, 3));
  card.Rating = ParseDecimal(Field(f, 4)).value_or(0);
  card.Experience = ParseInt(Field(f, 5)).value_or(0);
  card.Flags = Field(f, 6);
  // Fewer than three flags are replaced as a whole, not filled up.
  if (card.Flags.size() < 3) card.Flags = kDefaultCardFlags;
  card.Country = Field(f, 7);
  card.Further = Field(f, 8);
  // A second text overrides country and further text, even with empty fields.
  if (!info2.empty()) {
    const auto g = SplitFields(info2, 3);
    card.Country = Field(g, 0);
    card.Further = Field(g, 1);
    card.Nickname = Field(g, 2);
  }
  card.Summary = std::string(summary.substr(0, kCardTextMax));
  const auto s = SplitFields(summary, 7);
  card.Address = Field(s, 3);
  card.Email = Field(s, 4);
  card.Position = Field(s, 5);
  card.Photo = Field(s, 6);
  return card;
}

MapPosition ParseMapPosition(std::string_view text) {
  MapPosition p;
  int* fields[] = {&p.X, &p.Y, &p.Map};
  for (int* field : fields) {
    const std::size_t slash = text.find('/');
    *field = ParseInt(text.substr(0, slash)).value_or(0);
    // "120/45" sets X and Y and leaves Map at its initial value.
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return p;
}

std::string MapPositionText(const MapPosition& p) {
  return std::to_string(p.X) + "/" + std::to_string(p.Y) + "/" + std::to_string(p.Map);
}

}  // namespace lobby
