// The user's unfinished matches as their dialog judges them: the presence
// of the opponent, which lines may be deleted, the present-only filter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobby {

enum Presence : int {
  kOpponentAbsent = 0,
  kOpponentPresent = 1,
  kOpponentBusy = 2,        // playing or just arrived
  kResumableAbsent = 3,     // absent, but the match can go on without him
};

// The opponent of a line up to its first ">" (drawing) or first blank
// (buttons), without the tournament part.
std::string UnfinishedOpponentOf(std::string_view line, bool uptoScore);
// Drawing gives 3 for an absent opponent of a "[-" line, the buttons 1.
int PresenceCode(std::string_view line, bool forDrawing);
// Unlimited, HyperGammon, NackGammon and unrated matches; rated ones stay.
bool CanDeleteUnfinished(std::string_view line);
// The lines whose opponent is connected, or which hold "[-".
std::vector<std::string> PresentOnly(const std::vector<std::string>& lines);

}  // namespace lobby
