// The lines of a player's match history: stored as "date time opponent
// points points length rating rating note", shown in seven columns and
// sorted by a column's key, newest or best first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobby {

inline constexpr int kMsgHistoryNote = 338;

// The n-th (from 1) blank-separated word; empty when missing.
std::string HistWord(std::string_view text, int n);
// The server's line with its date in the local clock.
std::string HistoryStoredLine(std::string_view serverLine);
std::string HistColumnText(std::string_view line, int column);
std::string HistSortKey(std::string_view line, int column);
// Descending by the column's key.
void SortHistory(std::vector<std::string>& lines, int column);

}  // namespace lobby
