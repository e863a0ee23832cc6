/*
 * Checks the chance of winning a match from a given score and the take and double points built on
 * such chances. Fixed rows pin the functions that take plain scores; the last test then reaches
 * the same numbers through engine::Game, whose length may be stored as a code.
 */
#include <gtest/gtest.h>

#include "computer/MatchEquity.h"
#include "engine/GameState.h"

using namespace computer;

namespace {

// The lead is y - x, where x and y are the points each side still needs; a side that needs none
// has won, whatever the lead says.
TEST(MatchWinChance, TableAndFormula) {
  struct Case {
    int lead, x, y;
    double p;
  } cases[] = {
      {0, 1, 1, 0.50},      {1, 1, 2, 0.70},         {-1, 2, 1, 0.30},       {0, 0, 3, 1.0},
      {0, 3, 0, 0.0},       {0, 16, 16, 0.5},        {10, 16, 26, 0.765625}, {-13, 16, 3, 0.047392},
      {-12, 16, 4, 0.036364}, {14, 1, 15, 0.99},     {-14, 15, 1, 0.01},
      // A side that has already won has won, even against a long deficit.
      {23, -3, 20, 1.0},    {-23, 20, -3, 0.0},
  };
  for (const auto& c : cases) EXPECT_NEAR(MatchWinChance(c.lead, c.x, c.y), c.p, 1e-6) << c.x << " " << c.y;
  for (int x = 1; x <= 15; ++x)
    for (int y = 1; y <= 15; ++y) EXPECT_NEAR(MatchWinChance(y - x, x, y) + MatchWinChance(x - y, y, x), 1.0, 1e-12);
  // At 3-1 in a match to 5 the sides need 2 and 4 points, a lead of 2.
  EXPECT_NEAR(MatchWinChanceAt(3, 1, 5), MatchWinChance(2, 2, 4), 1e-12);
}

TEST(MatchWindows, TakeAndDoublePoints) {
  struct Case {
    int l, d, r, c;
    double takeDead, takeLive, doubleDead, doubleLive;
  } cases[] = {
      {5, 0, 0, 1, 0.25, 0.25, 0.5, 0.5},
      {5, 3, 1, 1, 0.34, 0.17, 0.370370, 0.779221},
      {5, 1, 3, 1, 0.20, 0.20, 0.629630, 0.629630},
      {7, 0, 0, 2, 0.25, 0.25, 0.5, 0.5},
      {5, 4, 0, 1, 0.0, 0.0, 1.0, 1.0},
  };
  // In the 3-1 row a take that wins levels the match at 3-3, worth 0.5, and one that loses ends
  // it. If passing is worth 0.17, the dead-cube take point is 0.17 / 0.5 = 0.34.
  for (const auto& c : cases) {
    EXPECT_NEAR(TakePointFor(c.d, c.r, c.c, c.l, true), c.takeDead, 1e-4) << c.l << c.d << c.r;
    EXPECT_NEAR(TakePointFor(c.d, c.r, c.c, c.l, false), c.takeLive, 1e-4) << c.l << c.d << c.r;
    EXPECT_NEAR(DoublePointFor(c.d, c.r, c.c, c.l, true), c.doubleDead, 1e-4) << c.l << c.d << c.r;
    EXPECT_NEAR(DoublePointFor(c.d, c.r, c.c, c.l, false), c.doubleLive, 1e-4) << c.l << c.d << c.r;
  }
}

TEST(MatchWindows, LengthCodesAndTheGameState) {
  EXPECT_EQ(NormalisedMatchLength(5), 5);
  EXPECT_EQ(NormalisedMatchLength(20005), 5);
  EXPECT_EQ(NormalisedMatchLength(-5), 5);
  EXPECT_EQ(NormalisedMatchLength(10000), 7);
  EXPECT_EQ(NormalisedMatchLength(9999), 9999);

  engine::GameState saved = engine::Game;
  engine::Game.SideToMove = engine::kBlack;
  engine::Game.MatchScore = {1, 3};  // side 2 doubles from 3
  engine::Game.CubeValue = 1;
  // All three codes stand for 5 points, so the results must equal the 3-1 row of the table above.
  for (int code : {5, 20005, -5}) {
    engine::Game.MatchLength = code;
    EXPECT_NEAR(TakePoint(false), 0.17, 1e-4) << code;
    EXPECT_NEAR(DoublePoint(true), 0.370370, 1e-4) << code;
  }
  engine::Game.MatchScore = {0, 0};
  engine::Game.CubeValue = 2;
  engine::Game.MatchLength = 10000;
  // Code 10000 is read as 7 points, which makes this the 7-point row at 0-0 with the cube on 2.
  EXPECT_NEAR(TakePoint(true), 0.25, 1e-4);
  // A side to move outside 1-2 never reads past the scores.
  engine::Game.SideToMove = 3;
  EXPECT_EQ(TakePoint(true), 1.0);
  EXPECT_EQ(DoublePoint(true), 1.0);
  engine::Game = saved;
}

}  // namespace
