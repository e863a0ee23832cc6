// The player named by a line of one of the lists whose menus share the
// lobby's player actions (the Tag's source, Tag div 100).
#pragma once

#include <string>
#include <string_view>

namespace lobby {

enum ActionSource : int {
  kFromPlayers = 1,
  kFromMatchFirst = 2,
  kFromMatchSecond = 3,
  kFromRankings = 4,
  kFromMessages = 5,
  kFromChatGeneral = 6,
  kFromChatPlayers = 7,
  kFromChatLiveFirst = 8,
  kFromChatLiveSecond = 9,
  kFromChatEndedFirst = 10,
  kFromChatEndedSecond = 11,
  kFromChatPrivate = 12,
  kFromNameField = 13,
  kFromFavourites = 20,
  kFromExcluded = 21,
};

enum PlayerAction : int {
  kActionMessage = 1,
  kActionCard = 2,
  kActionFavourite = 3,
  kActionExclude = 4,
  kActionHistory = 6,
  kActionFindMatch = 7,
};

// Player 1 or 2 of a match line ("--3: Ann/Bob >1à0[5]1600" or the
// server's form without the marks).
std::string MatchPlayer(std::string_view line, bool second);
// The opponent of an unfinished-match line ("7: Bob%Open >1à0[5]"):
// after the first ":", up to the first blank, without the tournament part.
std::string UnfinishedOpponent(std::string_view line);
// The name a source's selected line gives; empty when none.
std::string NameForAction(int source, std::string_view line);

}  // namespace lobby
