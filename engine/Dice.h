// The dice of a game. Both clients of a server game roll the same dice from
// the same seed, so the generator, its seed and the order of the draws are
// part of what the two clients share: the dice never draw from the run-time
// generator, and the run-time generator never draws from the dice seed.
#pragma once

#include <cstdint>

namespace engine {

// One step of the dice generator: seed := seed x 134775813 + 1 (mod 2^32).
constexpr std::uint32_t NextDiceSeed(std::uint32_t seed) { return seed * 134775813u + 1u; }

// Advances `seed` and draws a number below n: the high 32 bits of n x seed.
constexpr std::uint32_t DrawBelow(std::uint32_t& seed, std::uint32_t n) {
  seed = NextDiceSeed(seed);
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * seed) >> 32);
}

// One die (1 to 6) from DiceSeed, which it advances. The test key's 7 is
// given only when no remote opponent shares the dice.
int RollDie();

// The opening roll's rule on Game.Dice: die 2 is drawn again while it equals
// die 1, and the larger die goes first.
void ApplyOpeningRule();

// The two dice of a turn into Game.Dice, die 1 first, then the opening rule
// when asked.
void RollTurnDice(bool openingRoll);

}  // namespace engine
