// The lines of the server's rankings: "place:name:points:experience or
// players[:matches:country]", ties showing their place once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobby {

// "+5 -2 +1" as "8 (+5 -2)"; anything else unchanged.
std::string FormatRankingMatches(std::string_view field);
// The place to write on line `index`: blank when it repeats the line
// above's, "NC" always.
std::string RankingPlaceShown(const std::vector<std::string>& lines, std::size_t index);

}  // namespace lobby
