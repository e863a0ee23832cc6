// The text form of a position exchanged with the server and the other
// players' clients: a view flag, 26 point characters (80 + count), the side
// to move and the cube owner as characters, ":", the cube value, ":", the
// dice seed, and a final "D" when written during the move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameModel.h"
#include "engine/PointBoard.h"

namespace engine {

// The standard start seen from the side to move (characters 2 to 27).
inline constexpr std::string_view kStandardStartCounts = "PNPPPPUPSPPPKUPPPMPKPPPPRP";

// The fields of a position string exactly as written, checked but not yet
// turned to the reader's view.
struct PositionFields {
  bool ViewFlag = false;  // true when the first character is "0"
  PointBoard Counts{};
  Side SideField = kWhite;
  Side OwnerField = kNoSide;
  int CubeValue = 1;
  std::uint32_t Seed = 0;
  bool DuringMove = false;  // the text ended with "D"
};

// Parses a position string; none when it is malformed: shorter than its
// fixed part, a count beyond 15 on a point or 15 checkers of a side, a side
// other than 1 or 2, an owner other than 0 to 2, a cube that is not a power
// of two from 1 to 128, a seed that is not a 32-bit number (signed or
// unsigned), or anything after the seed but one "D".
std::optional<PositionFields> ParsePositionString(std::string_view text);

// The text of given fields (the writer's last step): the seed is written as
// a signed 32-bit number.
std::string FormatPositionString(const PositionFields& fields);

// The position string of the current game. With `duringMove` (only used when
// the protocol version is above 17) it is the during-the-move variant, whose
// seed is the one before the current roll.
std::string WritePositionString(bool duringMove);

// The position string of a game about to begin, whose starter (the side to
// move) has not moved: unlike the strings written after a move, it names the
// starter as the side to move, so a client that resumes or watches the game
// from it gives the first turn to the starter.
std::string WriteGameStartPositionString();

// Sets the board, side to move, cube and dice seed of the game from a
// position string. A malformed string changes nothing and gives false.
// When a side has no checker left on the board a new game is set up.
bool ApplyPositionString(std::string_view text);

}  // namespace engine
