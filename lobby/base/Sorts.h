// The lobby's orders and checks that need no window: the player sort and the
// match sort with their keys, the characters a login may hold, and whether
// a match between two ratings may count for the rating.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"

namespace lobby {

// Header8's sorted section (its absolute value) as a sort choice; any other
// value keeps `current`.
int SortChoiceOfSection(int sortedValue, int current);

struct PlayerSortOrder {
  int Choice = kSortName;  // kSortName..kSortSex; others do not sort
  bool Ascending = true;
  bool MembersFirst = false;
  // The lobby's shown players lose their hidden lines; the chat's mirror
  // keeps every player.
  bool DropHidden = true;
};

// The number key of the line at `position` (Elo, experience, state, sex).
double PlayerNumberKey(const PlayerLine& line, int position, const PlayerSortOrder& order);
// The text key of a line (name, country).
std::string PlayerTextKey(const PlayerLine& line, const PlayerSortOrder& order);
// Drops the hidden players, then sorts the list in place. The keys hold the
// position of the line, so lines with equal values keep a stable order.
void SortPlayers(PlayerList& players, const PlayerSortOrder& order);

// Highest average rating first; members' matches first when asked.
double MatchSortKey(std::string_view liveMatchLine, bool membersFirst);
void SortMatches(std::vector<std::string>& liveMatches, bool membersFirst);

// 0 when the nickname and the password are made of allowed characters,
// else the message to show (115 for the nickname, 116 for the password).
// `invisible`: the first parameter was "/Invisible", nothing is checked.
int LoginCharsFault(std::string_view nickname, std::string_view password, bool invisible);

// The rating check of an invitation: may a match between the user (rating
// a, experience c) and the other player (b, d) count for the rating, under
// the thresholds T1 to T4.
bool InvitationRatingCheck(double a, double b, double c, double d, const std::array<int, 4>& thresholds);

// A match length code (a leading "-" ignored) as the lists show it: 9999
// unlimited, 10000 HyperGammon, 10001 NackGammon, 20000 + n an unrated
// n-point match, any other the code itself. `pointsUnit`: the live-match
// list's form, with the points unit after the numbers.
std::string LengthColumnText(std::string_view code, bool pointsUnit);
// The unrated length n of a code 20000 + n, 0 for any other code.
int UnratedLength(int code);

}  // namespace lobby
