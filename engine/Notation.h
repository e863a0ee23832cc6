// Move notation and the text export of a game.
//
// Style 1 names each point after its half of the board in side 1's numbering
// (message 2 + number for 1-12, message 3 + 25 - point for 13-24; bar and
// tray "0"; "-" or "x" on a hit). Style 0 numbers the points 1-24 in the
// mover's own numbering ("B" for the bar, "0" off, "/" and "*" on a hit).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/GameModel.h"
#include "engine/GameRecord.h"
#include "engine/PointBoard.h"

namespace engine {

// 1 (the default) or 0: the setting [Rules] Notation, read at each use so
// that the settings file and the options dialog both reach it.
int NotationStyle();

// One place in the current style; `point` in the mover's numbering.
std::string PointText(int point, bool isDestination, Side side);
// One part move: `from` in the mover's numbering; `board` is the position at
// the start of the turn seen from the mover. Ends with a blank.
std::string PartMoveText(int from, int die, Side side, const PointBoard& board);
// Joins b into a when a ends where b starts (a becomes the whole move, b
// empty); a first move that hits never merges.
void MergePartMoves(std::string& a, std::string& b);
// The text of a whole turn: from-points in the mover's numbering.
std::string PlayText(Side side, const PointBoard& board, const std::array<int, 4>& from, int die1, int die2);
// "d1:d2 " and the turn's play, or message 31 when the entry has no dice.
std::string EntryText(const TRecordEntry& entry);

// The move list of the game record, as the text export and the printed page
// show it: each turn's line (side 2's indented by four blanks), a cube line
// before a turn that changed the cube, and message 19 for the final entry and
// after a cube action that ended the game (nothing follows it).
std::vector<std::string> MoveListLines();
// The lines the list would hold if no cube action ended it: one per entry,
// one more per cube change. The printed page sizes its rows by it.
int MoveListLineCount();

// Writes the current game as a text file: the board drawn with characters
// (line-drawing frame or plain), the side to move, the cube and every turn
// of the game record with the cube actions between them. Written beside the
// target and renamed over it; the error is returned.
std::error_code ExportGameText(const std::string& fileName, bool lineDrawing, char side2Char, char side1Char);
// The same text, for the print preview and tests (CRLF line ends).
std::string GameText(bool lineDrawing, char side2Char, char side1Char);

}  // namespace engine
