// Computes the bear-off table from the rules alone: the expected number of
// rolls to bear off each home distribution, with the play that minimises it.
#pragma once

#include <cstdint>
#include <vector>

namespace computer {

// Values 1 to 54,263 (index k at [k - 1]), rolls x 1000, rounded.
std::vector<std::uint16_t> ComputeEndgameTable();
// The little-endian file image of a table.
std::vector<std::uint8_t> EndgameFileImage(const std::vector<std::uint16_t>& table);

}  // namespace computer
