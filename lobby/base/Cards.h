// A player card as the server sends it: "GetInfo:" (name, free texts, sex,
// rating, experience, flags, country, further text), the optional
// "GetInfo2:" (country, further text, nickname) and "Summary:" (game counts,
// last connection, address, e-mail, map position, photo). Every text comes
// from another player: it is cut to a bound and the colons escaped on the
// way up (bytes 0x80 and 0x81) read back as ":".
#pragma once

#include <string>
#include <string_view>

namespace lobby {

inline constexpr std::size_t kCardTextMax = 255;
inline constexpr const char* kDefaultCardFlags = "TTFTT";

struct PlayerCard {
  std::string FullName, Text1, Sex, Text2, Flags, Country, Further, Nickname;
  double Rating = 0;
  int Experience = 0;
  // The summary: its whole text (the game counts and the last connection
  // are read from it), then the fields after the last connection.
  std::string Summary, Address, Email, Position, Photo;

  bool PlaysWhite() const { return Flags.size() > 0 && Flags[0] == 'T'; }
  bool ReadsGeneralChat() const { return Flags.size() > 1 && Flags[1] == 'T'; }
  bool Member() const { return Flags.size() > 2 && Flags[2] == 'T'; }
};

PlayerCard ParsePlayerCard(std::string_view info, std::string_view info2, std::string_view summary);

// "x/y/n": the marker's centre on the map and the map number; a field that
// is not a number counts as 0.
struct MapPosition {
  int X = 0, Y = 0, Map = 0;
};
MapPosition ParseMapPosition(std::string_view text);
std::string MapPositionText(const MapPosition& position);

}  // namespace lobby
