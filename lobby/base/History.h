// The lines of a player's match history: stored as "date time opponent
// points points length rating rating note", shown in seven columns and
// sorted by a column's key, newest or best first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobby {

inline constexpr int kMsgHistoryNote = 338;
// The most lines a history may hold: the largest count the server is asked
// for; a server that sends more is not followed.
inline constexpr int kHistoryLinesMax = 150;
// The note of a note code (message 338 + code), empty for 0, for a code
// beyond the message table, or for what is not a number.
std::string HistoryNoteText(std::string_view code);

// The n-th (from 1) blank-separated word; empty when missing.
std::string HistWord(std::string_view text, int n);
// The server's line with its date in the local clock.
std::string HistoryStoredLine(std::string_view serverLine);
std::string HistColumnText(std::string_view line, int column);
std::string HistSortKey(std::string_view line, int column);
// Descending by the column's key.
void SortHistory(std::vector<std::string>& lines, int column);

}  // namespace lobby
