#include "engine/Dice.h"

#include <utility>

#include "engine/GameState.h"

namespace engine {

int RollDie() {
  if (TestDieSeven) {
    TestDieSeven = false;
    // A 7 would break the dice the two clients share, so it never reaches a
    // match with a remote opponent or a watched one.
    if (Game.RemoteSide == kNoSide && !Game.Spectator) return 7;
  }
  return static_cast<int>(DrawBelow(DiceSeed, 6)) + 1;
}

void ApplyOpeningRule() {
  while (Game.Dice[1] == Game.Dice[0]) Game.Dice[1] = static_cast<std::uint8_t>(RollDie());
  if (Game.Dice[1] > Game.Dice[0]) std::swap(Game.Dice[0], Game.Dice[1]);
}

void RollTurnDice(bool openingRoll) {
  Game.Dice[0] = static_cast<std::uint8_t>(RollDie());
  Game.Dice[1] = static_cast<std::uint8_t>(RollDie());
  if (openingRoll) ApplyOpeningRule();
}

}  // namespace engine
