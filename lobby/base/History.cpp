/*
 * Cuts a history line at its blanks and builds from the words a stored line, a column's text or a
 * sort key. HistWord serves all three, so the word order is their shared format: a word added or
 * dropped shifts the later columns. No state is kept between calls.
 */
#include "lobby/base/History.h"

#include <algorithm>

#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"

namespace lobby {

std::string HistWord(std::string_view text, int n) {
  text = Trim(text);
  // Trimming after each cut makes a run of blanks count as one separator.
  for (int i = 1; i < n; ++i) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {};
    text = Trim(text.substr(blank + 1));
  }
  return std::string(text.substr(0, text.find(' ')));
}

std::string HistoryStoredLine(std::string_view serverLine) {
  std::string when = HistWord(serverLine, 1) + " " + HistWord(serverLine, 2);
  std::replace(when.begin(), when.end(), '-', '/');
  if (std::string local = ServerMomentAsLocal(when); !local.empty()) when = local;
  for (int word = 3; word <= 9; ++word) when += " " + HistWord(serverLine, word);
  return when;
}

std::string HistColumnText(std::string_view line, int column) {
  switch (column) {
    case 1: return HistWord(line, 1) + "  " + HistWord(line, 2).substr(0, 5);
    case 2: return HistWord(line, 3);
    case 3: return HistWord(line, 4) + "-" + HistWord(line, 5);
    case 4: {
      const std::string code = HistWord(line, 6);
      const auto n = ParseInt(code);
      if (!n) return code;
      // 10000 shows as "7", 10001 as "1", and 20005 loses its offset and shows as "5".
      if (*n == 10000) return "7";
      if (*n == 10001) return "1";
      return std::to_string(*n > 20000 ? *n - 20000 : *n);
    }
    case 5: return HistWord(line, 8);
    case 6: return HistWord(line, 7);
    case 7: return HistWord(line, 9);
    default: return {};
  }
}

std::string HistoryNoteText(std::string_view code) {
  const auto n = ParseInt(code);
  // 400 - 338 is 62, so codes 1 to 61 reach messages 339 to 399.
  if (!n || *n <= 0 || *n >= 400 - kMsgHistoryNote) return {};
  return MessageText(kMsgHistoryNote + *n);
}

std::string HistSortKey(std::string_view line, int column) {
  const std::string upper = UpperCase(line);
  switch (column) {
    case 1: {
      const std::string date = HistWord(upper, 1);
      if (date.size() < 8) return date + HistWord(upper, 2);
      const std::string first = date.substr(0, 2), second = date.substr(3, 2);
      const bool english = Prefs.Language == kLanguageEnglish;
      // Year, month, day, so that text order is date order: "25/12/03" gives "031225", as does
      // "12/25/03" in English.
      return date.substr(6, 2) + (english ? first + second : second + first) + HistWord(upper, 2);
    }
    case 3: {
      // In 64 bits: the server's numbers may be as large as an int holds.
      const long long margin = static_cast<long long>(ParseInt(HistWord(upper, 4)).value_or(0)) -
                               ParseInt(HistWord(upper, 5)).value_or(0);
      // The clamp keeps the code within 1 to 255, and strings compare bytes as unsigned: 5 - 3
      // gives code 72.
      return std::string(1, static_cast<char>(70 + std::clamp(margin, -69LL, 185LL)));
    }
    // Adding 100 gives 0 to 899 three digits, so 5 sorts below 11 as "105" and "111".
    case 4: return std::to_string(static_cast<long long>(ParseInt(HistWord(upper, 6)).value_or(0)) + 100);
    default: return HistColumnText(upper, column);
  }
}

void SortHistory(std::vector<std::string>& lines, int column) {
  std::stable_sort(lines.begin(), lines.end(), [column](const std::string& a, const std::string& b) {
    return HistSortKey(a, column) > HistSortKey(b, column);
  });
}

}  // namespace lobby
