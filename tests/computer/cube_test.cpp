#include <gtest/gtest.h>

#include <cstdlib>

#include "computer/BearOff.h"
#include "computer/CubeDecisions.h"
#include "computer/Player.h"
#include "computer/support/Boards.h"
#include "engine/GameState.h"

using namespace computer;
using testboards::Make;

namespace {

// The doubler's average as the decisions see it (linear shapes).
double Average(EvalContext ctx, const PointBoard& b) {
  ctx.LinearShapes = true;
  return Searcher(ctx, {}).RollAverage(b);
}

TEST(CubeDecisions, Thresholds) {
  struct Case {
    double cubeFactor;
    bool owned;
    double doubleAbove, takeAbove;
    int length = 0, doublerScore = 0, receiverScore = 0;  // match play when length > 0
  } cases[] = {
      {0.5, false, 0.2353, -0.35},
      {0.5, true, 0.3529, -0.35},
      {1.0, false, 0.3529, -0.175},
      {1.0, true, 0.5294, -0.175},
      {0.58, false, 0.2541, -0.322},
      // 5 points, 3-1: double point 0.7792 (+0.1 centred), take point 0.17.
      {0.5, false, 0.8922, -0.462, 5, 3, 1},
      // 5 points, 0-0: the same windows as money play.
      {0.5, true, 0.3529, -0.35, 5, 0, 0},
  };
  const auto positions = testboards::RandomPositions(30, 0);
  for (const auto& c : cases) {
    EvalContext ctx;
    ctx.S.CubeFactor = c.cubeFactor;
    if (c.length > 0) {
      ctx.MatchMode = true;
      ctx.MatchLength = c.length;
      ctx.MatchScore = {c.doublerScore, c.receiverScore};
    }
    int doubles = 0, passes = 0, checked = 0;
    for (const PointBoard& b : positions) {
      const double e = Average(ctx, b);
      // Skip values within rounding of a threshold.
      if (std::abs(e - c.doubleAbove) < 1e-3 || std::abs(-e - c.takeAbove) < 1e-3) continue;
      if (c.length > 0 && c.doubleAbove > 0.8 && e > 0.95) continue;  // too near the 1.0 cap to tell
      ++checked;
      const bool d = ComputerDoubles(ctx, {}, b, c.owned ? engine::kWhite : engine::kNoSide);
      EXPECT_EQ(d, e > c.doubleAbove && e <= 1.0) << e << " match " << c.length;
      const bool t = ComputerTakes(ctx, {}, b);
      EXPECT_EQ(t, -e > c.takeAbove) << e << " match " << c.length;
      doubles += d;
      passes += !t;
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(doubles, 0);
    EXPECT_GT(passes, 0);
  }
}

TEST(CubeDecisions, OwnershipAndMatchScore) {
  // A race well ahead (E about 0.84), and a position too good to double
  // (a gammon is likely: E above 1).
  const PointBoard strong = Make({{6, 4}, {5, 4}, {4, 3}, {3, 2}, {2, 2}}, {{20, 5}, {19, 4}, {18, 3}, {16, 3}});
  const PointBoard tooGood = Make({{6, 3}, {5, 3}, {4, 3}, {3, 3}, {2, 3}}, {{0, 2}, {10, 13}});
  EvalContext ctx;
  ASSERT_GT(Average(ctx, strong), 0.5);
  ASSERT_GT(Average(ctx, tooGood), 1.0);
  EXPECT_FALSE(ComputerDoubles(ctx, {}, tooGood, engine::kNoSide));
  // The other side owns the cube: no double, whatever the position.
  EXPECT_FALSE(ComputerDoubles(ctx, {}, strong, engine::kBlack));
  EXPECT_TRUE(ComputerDoubles(ctx, {}, strong, engine::kWhite));

  // Match play: a doubler who wins the match with the cube as it is never
  // doubles, and the receiver always takes.
  ctx.MatchMode = true;
  ctx.MatchLength = 5;
  ctx.MatchScore = {4, 0};
  EXPECT_FALSE(ComputerDoubles(ctx, {}, strong, engine::kNoSide));
  EXPECT_TRUE(ComputerTakes(ctx, {}, strong));
  // The same score in an unrated or resumed match code (normalised lengths).
  ctx.MatchScore = {0, 0};
  EXPECT_TRUE(ComputerDoubles(ctx, {}, strong, engine::kNoSide));
  EXPECT_FALSE(ComputerTakes(ctx, {}, strong));
}

TEST(CubeDecisions, ProgressOfADecision) {
  std::vector<int> codes;
  SearchHooks hooks;
  hooks.Poll = [] { return false; };
  hooks.Progress = [&](int code, const PointBoard&, const TMoveCandidate*, double) { codes.push_back(code); };
  ComputerDoubles(EvalContext{}, hooks, testboards::Start(), engine::kNoSide);
  EXPECT_EQ(codes, (std::vector<int>{5, 6, 6, 6, 6, 6, 6, 7, 4}));
  codes.clear();
  int polls = 0;
  hooks.Poll = [&] { return ++polls == 3; };
  ComputerTakes(EvalContext{}, hooks, testboards::Start());
  EXPECT_EQ(codes, (std::vector<int>{5, 6, 6, 7, 4}));
}

TEST(CubeDecisions, ShortBearOffRace) {
  const char* dir = std::getenv("DICEBROOK_PROGRAM_DIR");
  ASSERT_TRUE(LoadEndgameTable(std::string(dir ? dir : ".") + "/DATA/ENDGAME.DAT"));
  EvalContext ctx;
  // One checker on the 1-point against two on the opponent's 6-point.
  const PointBoard race = Make({{1, 1}}, {{19, 2}});
  ASSERT_TRUE(IsShortBearOff(ctx, race));
  EXPECT_TRUE(ComputerDoubles(ctx, {}, race, engine::kWhite));  // threshold 0, value 1.0
  // Eleven own checkers off and none of the opponent's: the race value is
  // 1.1, above what the computer doubles with.
  EXPECT_FALSE(ComputerDoubles(ctx, {}, Make({{1, 4}}, {{19, 15}}), engine::kNoSide));
  FreeEndgameTable();
}

}  // namespace

namespace {

TEST(CubeDecisions, TheGameSnapshotNormalisesMatchCodes) {
  const engine::GameState saved = engine::Game;
  engine::Game.MatchMode = true;
  engine::Game.MatchScore = {4, 1};
  engine::Game.CubeValue = 1;
  // A strong race for side 1, which needs one point: never doubles, and the
  // side it doubles always takes, whatever way the length is coded.
  const PointBoard strong = Make({{6, 4}, {5, 4}, {4, 3}, {3, 2}, {2, 2}}, {{20, 5}, {19, 4}, {18, 3}, {16, 3}});
  for (int code : {5, 20005, -5}) {
    engine::Game.MatchLength = code;
    EXPECT_EQ(MakeEvalContext(engine::kWhite).MatchLength, 5) << code;
    EXPECT_FALSE(ComputerDoubles(strong, engine::kWhite, engine::kNoSide)) << code;
    EXPECT_TRUE(ComputerTakes(strong, engine::kWhite)) << code;
  }
  engine::Game.MatchLength = 10000;
  EXPECT_EQ(MakeEvalContext(engine::kWhite).MatchLength, 7);
  engine::Game = saved;
}

}  // namespace
