/*
 * Judges lines of unfinished matches by searching their text, and by looking up among the players
 * the opponent's name that UnfinishedOpponentOf cuts out.
 */
#include "lobby/base/Unfinished.h"

#include "lobby/base/Players.h"
#include "lobby/base/Text.h"

namespace lobby {

std::string UnfinishedOpponentOf(std::string_view line, bool uptoScore) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view name = Trim(line.substr(colon + 1));
  // When the end mark is missing, the whole rest is taken. For the buttons, "3:Bob%x 2" gives
  // "Bob%x" here and "Bob" below.
  name = Trim(name.substr(0, name.find(uptoScore ? '>' : ' ')));
  return TrimCopy(name.substr(0, name.find('%')));
}

int PresenceCode(std::string_view line, bool forDrawing) {
  const auto record = FindPlayer(UnfinishedOpponentOf(line, forDrawing));
  if (!record) {
    if (line.find("[-") != std::string_view::npos) return forDrawing ? kResumableAbsent : kOpponentPresent;
    return kOpponentAbsent;
  }
  return record->State == kStateBusy || record->State == kStateWaiting ? kOpponentBusy : kOpponentPresent;
}

bool CanDeleteUnfinished(std::string_view line) {
  // "[1000" covers both 10000 and 10001, and "[200" covers 20000 + n for n up to 99, such as
  // "[20007]".
  return line.find("[9999]") != std::string_view::npos || line.find("[1000") != std::string_view::npos ||
         line.find("[200") != std::string_view::npos;
}

std::vector<std::string> PresentOnly(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (line.find("[-") != std::string::npos || IndexOfPlayer(UnfinishedOpponentOf(line, false)) >= 0)
      out.push_back(line);
  return out;
}

}  // namespace lobby
