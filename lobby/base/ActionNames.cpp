/*
 * Cuts a player's name out of a list line by its separators, the source number choosing which cut
 * applies. The helpers pass views of the caller's line along, and the name is copied only at the
 * end. Placeholder lines and unknown sources give an empty name.
 */
#include "lobby/base/ActionNames.h"

#include "lobby/base/Players.h"
#include "lobby/base/Text.h"

namespace lobby {

namespace {

// Without the mark nothing is left, whereas UpTo then keeps the whole text.
std::string_view After(std::string_view text, char mark) {
  const std::size_t at = text.find(mark);
  return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

std::string_view UpTo(std::string_view text, char mark) { return text.substr(0, text.find(mark)); }

std::string WithoutDollar(std::string_view name) {
  name = Trim(name);
  if (!name.empty() && name.front() == '$') name.remove_prefix(1);
  return TrimCopy(name);
}

}  // namespace

std::string MatchPlayer(std::string_view line, bool second) {
  // "--3: Ann/Bob >1à0[5]1600" leaves "Ann/Bob ", then "Ann" or "Bob"; the second name also stops
  // at a blank, for lines with no ">".
  const std::string_view pair = UpTo(Trim(After(line, ':')), '>');
  if (!second) return TrimCopy(UpTo(pair, '/'));
  return TrimCopy(UpTo(Trim(After(pair, '/')), ' '));
}

std::string UnfinishedOpponent(std::string_view line) {
  const std::string_view name = UpTo(Trim(After(line, ':')), ' ');
  return TrimCopy(UpTo(Trim(name), '%'));
}

std::string NameForAction(int source, std::string_view line) {
  if (IsPlaceholderLine(line)) return {};
  switch (source) {
    case kFromPlayers:
    case kFromChatPlayers:
    case kFromFavourites:
    case kFromExcluded:
      return TrimCopy(line);
    case kFromMatchFirst:
    case kFromChatLiveFirst:
    case kFromChatEndedFirst:
      return MatchPlayer(line, false);
    case kFromMatchSecond:
    case kFromChatLiveSecond:
    case kFromChatEndedSecond:
      return MatchPlayer(line, true);
    case kFromRankings:
      return TrimCopy(UpTo(After(line, ':'), ':'));
    case kFromMessages:
      // The name stands between the second and third colon.
      return WithoutDollar(UpTo(After(After(line, ':'), ':'), ':'));
    case kFromChatGeneral:
    case kFromChatPrivate:
      // The first character is skipped, so "(Ann) hello" gives "Ann".
      return line.size() > 1 ? WithoutDollar(UpTo(line.substr(1), ')')) : std::string();
    case kFromNameField:
      return TrimCopy(UpTo(line, '%'));
    default:
      return {};
  }
}

}  // namespace lobby
