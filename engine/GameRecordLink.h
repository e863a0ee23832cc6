// What the turn driver, the cube and the match set-up write into the game
// record of the current game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Operations.h"

namespace engine {

// Clears the game record and starts it again.
void RecordRestart();
// Appends the position (cube, board) with a side byte: 1 or 2 the side to
// move, 3 or 4 a final position won by byte - 2.
void RecordAddPosition(std::uint8_t sideByte);
// The stored cube word of the current entry (final-entry marks).
void RecordSetCubeWord(std::int16_t cubeWord);
// Cuts the record after the current entry and clears its part moves.
void RecordCutAfterCurrent();
void RecordClearPartMoves();
void RecordStoreTurnStart(bool doubleOffered, int cubeValue);
void RecordStoreDice(int die1, int die2);
// The current entry's part moves, from-points in the numbering of `side`.
RemoteMoves RecordPartMoves(Side side);

}  // namespace engine
