/*
 * Checks that the dice depend on the global DiceSeed alone, apart from a forced test seven, and
 * that each draw moves the seed on. Equal seeds therefore give equal dice, which is why the tests
 * compare the seed as well as the numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Dice.h"
#include "engine/GameState.h"
#include "engine/Random.h"

using namespace engine;

namespace {

std::vector<int> Roll(std::uint32_t seed, int n) {
  DiceSeed = seed;
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(RollDie());
  return out;
}

}  // namespace

TEST(Dice, SequencesFromKnownSeeds) {
  struct Case {
    std::uint32_t seed;
    std::vector<int> dice;
    std::uint32_t seedAfter;
  };
  // Seed 1 repeats seed 0's dice from the second one on, because one draw takes the seed from 0 to
  // 1.
  const Case cases[] = {
      {0, {1, 1, 6, 2, 2, 5, 2, 1, 3, 3}, 1828254910u},
      {1, {1, 6, 2, 2, 5, 2, 1, 3, 3, 1}, 352239543u},
      {12344, {3, 3, 5, 3, 2, 5, 4, 6, 6, 2}, 1145834294u},
      {1000000000, {2, 5, 5, 2, 4, 2, 3, 4, 1, 3}, 2079026878u},
      {4294967295u, {6, 2, 4, 1, 6, 1, 3, 6, 2, 5}, 3304270277u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(Roll(c.seed, 10), c.dice);
    EXPECT_EQ(DiceSeed, c.seedAfter);
  }
}

TEST(Dice, RunTimeDrawsLeaveTheDiceAlone) {
  DiceSeed = 0;
  SeedRunTimeRandom(7);
  EXPECT_EQ(RollDie(), 1);
  for (int i = 0; i < 100; ++i) RunTimeRandom(6);
  SeedRunTimeRandom();
  // Carries on seed 0's sequence 1, 1, 6 as if the run-time draws had not happened.
  EXPECT_EQ(RollDie(), 1);
  EXPECT_EQ(RollDie(), 6);
}

TEST(Dice, OpeningRollRerollsDoubletsLargerFirst) {
  Game = GameState{};
  DiceSeed = 0;
  RollTurnDice(true);
  // Seed 0 gives 1, 1, 6: the doublet costs one further draw, and the larger die is then put
  // first.
  EXPECT_EQ(Game.Dice[0], 6);
  EXPECT_EQ(Game.Dice[1], 1);
  // The rejected draw still advanced the seed: three draws were made.
  EXPECT_EQ(DiceSeed, 3698175007u);
  EXPECT_EQ(static_cast<std::int32_t>(DiceSeed), -596792289);

  // A normal roll keeps the doublet and the order.
  DiceSeed = 0;
  RollTurnDice(false);
  EXPECT_EQ(Game.Dice[0], 1);
  EXPECT_EQ(Game.Dice[1], 1);
}

TEST(Dice, TestSevenOnlyWithoutARemoteOpponent) {
  Game = GameState{};
  DiceSeed = 0;
  TestDieSeven = true;
  // The seven replaces a draw, so the seed stays at 0, and the flag works once.
  EXPECT_EQ(RollDie(), 7);
  EXPECT_FALSE(TestDieSeven);
  EXPECT_EQ(DiceSeed, 0u);

  Game.RemoteSide = kBlack;
  TestDieSeven = true;
  EXPECT_EQ(RollDie(), 1);
  EXPECT_FALSE(TestDieSeven);
  EXPECT_EQ(RollDie(), 1);  // the dice stay the shared ones
  Game = GameState{};
}
