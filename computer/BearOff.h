// The bear-off table: for every way of spreading at most 15 checkers over the
// six home points, the expected number of rolls to bear them all off, x 1000
// (DATA/ENDGAME.DAT), and the race values built on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "computer/Moves.h"
#include "computer/Style.h"

namespace computer {

constexpr int kBearOffPositions = 54264;  // C(21, 6), index 0 included
constexpr int kEndgameFileSize = 2 * (kBearOffPositions - 1);

// The loaded table (value k at [k - 1]); empty when there is none.
extern std::vector<std::uint16_t> EndgameTable;

// Loads the table from `path`. Anything but a readable file of exactly
// 108,526 bytes leaves no table; `error` then says why.
bool LoadEndgameTable(const std::string& path, std::string* error = nullptr);
void FreeEndgameTable();
// Parses a file image; false (and no table) unless it has the exact size.
bool ReadEndgameTable(const std::vector<std::uint8_t>& bytes, std::vector<std::uint16_t>& table,
                      std::string* error = nullptr);

// Six upper-case hex digits: own checkers on points 6, 5, 4, 3, 2, 1.
std::string BearOffCode(const PointBoard& b);
// 0 to 54,263; -1 for a code that is not six hex digits totalling at most 15.
int BearOffIndex(const std::string& code);
// The same straight from the counts on points 1-6 (counts[0] = point 1).
int BearOffIndexOfCounts(const int counts[6]);
// The index of the own home board; -1 when a count is out of range.
int BearOffIndexOf(const PointBoard& b);
// The table value of the own home board; 0 without a table, without a home
// checker or for an impossible board.
std::uint16_t BearOffValue(const PointBoard& b);

bool BearOffUsable(const EvalContext& ctx, const PointBoard& b);
bool BearOffRace(const EvalContext& ctx, const PointBoard& b);
bool IsShortBearOff(const EvalContext& ctx, const PointBoard& b);
// A race value for the own side, at most 1.1. Borne-off counts are 15 less
// the checkers on the board, as the game counts them.
double BearOffEquity(const PointBoard& b, int selector);

}  // namespace computer
