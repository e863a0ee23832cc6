// The plain text form of a PointBoard used by the command-line tools: 26
// signed counts separated by blanks.
#pragma once

#include <string>

#include "computer/Moves.h"

namespace computer {

std::string FormatBoard(const PointBoard& b);

// Reads "26 counts, die, die" and whatever follows (left in `rest`, trimmed).
// Refuses counts out of range, bars of the wrong sign, more than 15 checkers
// a side and dice outside 1-6, with the reason in `error`.
bool ParseBoardLine(const std::string& line, PointBoard& board, int& a, int& b, std::string& rest,
                    std::string& error);

}  // namespace computer
