/*
 * Prepares two columns of a ranking for display: the match counts as a total with details, and the
 * place, left blank on repeated ties.
 */
#include "lobby/base/Rankings.h"

#include <charconv>

#include "lobby/base/Text.h"

namespace lobby {

std::string FormatRankingMatches(std::string_view field) {
  if (field.empty() || field.front() != '+') return std::string(field);
  int counts[3];
  std::string_view rest = field;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (rest.empty() || rest.front() != ' ') return std::string(field);
      rest.remove_prefix(1);
    }
    if (rest.empty()) return std::string(field);
    rest.remove_prefix(1);  // the sign
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), counts[i]);
    if (ec != std::errc() || end == rest.data()) return std::string(field);
    // The loop resumes right after the digits, so each later count needs exactly one space before
    // its sign. The third count shows only in the total.
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  }
  return FormatText("%d (+%d -%d)", {static_cast<long long>(counts[0]) + counts[1] + counts[2],
                                      static_cast<long long>(counts[0]), static_cast<long long>(counts[1])});
}

std::string RankingPlaceShown(const std::vector<std::string>& lines, std::size_t index) {
  if (index >= lines.size()) return {};
  const std::string place(SplitFields(lines[index], 2).front());
  if (index == 0 || place == "NC") return place;
  // The comparison uses the line above's own place, not what was shown for it, so a third tied
  // line is blank too.
  const std::string_view previous = SplitFields(lines[index - 1], 2).front();
  return previous == place ? std::string() : place;
}

}  // namespace lobby
