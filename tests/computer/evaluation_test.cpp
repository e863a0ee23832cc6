#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "computer/Evaluation.h"
#include "computer/Style.h"
#include "computer/support/Boards.h"

using namespace computer;
using testboards::Make;

namespace {

EvalContext Money() { return EvalContext{}; }

TEST(Evaluation, SpecifiedValues) {
  const EvalContext ctx = Money();
  // An impossible starting value, so that finding 1.0 afterwards proves EvaluateBoard wrote the
  // factor.
  double gf = -7;
  // Own side all off; the opponent has none off and a checker in our home.
  const PointBoard gammonish = Make({}, {{3, 1}, {20, 14}});
  // All fifteen opposing checkers are still on the board and one stands on our point 3, so the win
  // counts 3. With fourteen left, one is already off and it counts 1; with fifteen but none in our
  // home it counts 2.
  EXPECT_EQ(EvaluateBoard(ctx, gammonish, gf), 3.0);
  EXPECT_EQ(gf, 1.0);  // defined even where the evaluation has no factor
  EXPECT_EQ(EvaluateBoard(ctx, Make({}, {{3, 1}, {20, 13}}), gf), 1.0);
  EXPECT_EQ(EvaluateBoard(ctx, Make({}, {{20, 15}}), gf), 2.0);
  // And from the losing side.
  EXPECT_EQ(EvaluateBoard(ctx, engine::MirrorBoard(gammonish), gf), -3.0);

  EXPECT_DOUBLE_EQ(EvaluateBoard(ctx, testboards::Start(), gf), 0.0);

  EXPECT_DOUBLE_EQ(RatioShape(0.75, true), 0.25);
  EXPECT_DOUBLE_EQ(RatioShape(0.75, false), 0.5);
  EXPECT_EQ(RatioShape(0.5, false), 0.0);

  EXPECT_EQ(RaceScore(1000, 1000), 0.0);
  EXPECT_NEAR(RaceScore(2000, 1000), -0.951184, 1e-6);
  // Maps a score between -1 and 1 to a chance between 0 and 1: (-0.951184 + 1) / 2 = 0.024408.
  EXPECT_NEAR((RaceScore(2000, 1000) + 1) / 2, 0.024408, 1e-6);
}

// With GammonOn set and the cube at 1 the multiplier must be exactly 1. Lifting either condition
// on the same board must bring it above 1, which shows that the 1 came from the rule and not from
// the position.
TEST(Evaluation, CubeOneWithGammonRuleCountsSingle) {
  EvalContext ctx = Money();
  ctx.GammonOn = true;
  const PointBoard b = Make({{7, 3}, {6, 3}, {4, 3}, {3, 3}, {2, 3}}, {{1, 5}, {5, 10}});
  EXPECT_EQ(WinMultiplier(ctx, 1, b, 1, 1.5), 1.0);
  EXPECT_EQ(WinMultiplier(ctx, 1, b, 2, 1.5), 1.0);
  ctx.GammonOn = false;
  EXPECT_GT(WinMultiplier(ctx, 1, b, 2, 1.5), 1.0);  // the opponent is far from home
  ctx.GammonOn = true;
  EXPECT_GT(WinMultiplier(ctx, 2, b, 2, 1.5), 1.0);  // the cube has been turned
}

TEST(Evaluation, MatchPointCountsTheWinnersScore) {
  EvalContext ctx = Money();
  ctx.MatchMode = true;
  ctx.MatchLength = 5;
  ctx.OwnSide = engine::kBlack;
  ctx.MatchScore = {0, 4};  // side 2 needs one point
  const PointBoard b = Make({{7, 3}, {6, 3}, {4, 3}, {3, 3}, {2, 3}}, {{1, 5}, {5, 10}});
  EXPECT_EQ(WinMultiplier(ctx, 1, b, 2, 1.5), 1.0);  // its win ends the match
  // The flipped context looks from the side with 0 points, which still needs all five, so extra
  // points are worth something to it.
  EXPECT_GT(WinMultiplier(ctx.Flipped(), 1, b, 2, 1.5), 1.0);
}

TEST(Evaluation, MirrorSymmetric) {
  int engaged = 0;
  for (bool match : {false, true}) {
    for (bool linear : {false, true}) {
      EvalContext ctx = Money();
      ctx.LinearShapes = linear;
      ctx.CubeValue = 2;
      if (match) {
        ctx.MatchMode = true;
        ctx.MatchLength = 7;
        // An uneven score, so a flip that forgot to exchange the two scores would break the
        // symmetry.
        ctx.MatchScore = {3, 5};
      }
      for (const PointBoard& b : testboards::RandomPositions(40, 60)) {
        double gf, gfMirror;
        const double v = EvaluateBoard(ctx, b, gf);
        const double m = EvaluateBoard(ctx.Flipped(), engine::MirrorBoard(b), gfMirror);
        ASSERT_NEAR(v, -m, 1e-9) << testboards::Describe(b);
        // The factor is centred on 1: if one side sees 1.2, the other must see 0.8.
        ASSERT_NEAR(gf, 2 - gfMirror, 1e-9);
        engaged += gf != 1.0;
      }
    }
  }
  // Guards against a hollow pass: with every factor at the neutral 1, the check on their sum would
  // prove nothing.
  EXPECT_GT(engaged, 100);
}

TEST(Evaluation, MirrorSymmetricWithCountsBeyondALegalBoard) {
  // Counts a legal board never holds take other paths through the sums;
  // both sides must still agree.
  const EvalContext ctx = Money();
  // Counts stop at 127 because a board holds signed bytes, and mirroring has to be able to negate
  // them.
  const PointBoard boards[] = {
      Make({{6, 20}, {8, 3}, {25, 2}}, {{1, 2}, {19, 16}, {0, 1}}),
      Make({{13, 60}, {3, 1}}, {{12, 90}, {20, 4}}),
      Make({{24, 127}, {1, 127}}, {{2, 127}, {23, 126}}),
      Make({{7, 16}, {5, 3}, {4, 1}}, {{22, 17}, {10, 2}}),
  };
  for (const PointBoard& b : boards) {
    double gf, gfMirror;
    const double v = EvaluateBoard(ctx, b, gf);
    const double m = EvaluateBoard(ctx.Flipped(), engine::MirrorBoard(b), gfMirror);
    EXPECT_TRUE(std::isfinite(v)) << testboards::Describe(b);
    EXPECT_NEAR(v, -m, 1e-9) << testboards::Describe(b);
    EXPECT_NEAR(gf, 2 - gfMirror, 1e-9) << testboards::Describe(b);
  }
}

TEST(Evaluation, LongestPrimeIsTheFirstLongestRunStartingOnPoints1To12) {
  // Every set of made points on 1-18 (and a few reaching 24), against a
  // plain scan: the runs that start on 1-12, the first of the longest, its
  // length capped at 6, and the opponent's checkers below its start.
  auto expected = [](std::uint32_t made) {
    Prime best;
    for (int s = 1; s <= 12; ++s) {
      // A run starts where a point is made and the one below it is not. Bit 0 is never set in
      // these sets, so a run may start on point 1.
      if ((made >> s & 1) == 0 || (made >> (s - 1) & 1) != 0) continue;
      int n = 0;
      while (s + n <= 24 && (made >> (s + n) & 1) != 0) ++n;
      // The strict comparison keeps the earlier of two equal runs: with 2-4 and 8-10 made, the
      // start is 2.
      if (n > best.Length) best = {n, s, 0};
    }
    // The cap waits until the longest run is known. With 1-6 and 8-14 made, the seven-point run
    // from 8 wins and is reported with length 6; capping inside the loop would have kept the start
    // at 1.
    best.Length = std::min(best.Length, 6);
    return best;
  };
  std::vector<std::uint32_t> sets;
  for (std::uint32_t x = 0; x < (1u << 18); ++x) sets.push_back(x << 1);
  // These tails fill points from 13 up, which lets a run that starts by point 12 continue as far
  // as 24.
  for (std::uint32_t tail : {0x3Fu, 0xFFFu, 0xF0Fu, 0xABCu})
    for (std::uint32_t head : {0x0u, 0xFFFu, 0x800u, 0xC00u, 0x7FFu, 0x3Fu, 0xF3Fu})
      sets.push_back((head | tail << 12) << 1);
  for (std::uint32_t made : sets) {
    PointBoard b{};
    for (int k = 1; k <= 24; ++k)
      if (made >> k & 1) b[k] = 2;
      else if (k % 5 == 0) b[k] = 1;  // blots are no part of a prime
    b[0] = -2;                        // the opponent's checkers behind any prime
    // Point 3 is never given a blot, so if it is not made it gets one opposing checker. That
    // checker is behind a prime starting above 3: a run from 4 counts 2 + 1 = 3.
    if (b[3] == 0) b[3] = -1;
    const Prime want = expected(made), got = LongestPrime(b);
    ASSERT_EQ(got.Length, want.Length) << std::hex << made;
    ASSERT_EQ(got.Start, want.Start) << std::hex << made;
    ASSERT_EQ(got.Behind, 2 + (b[3] < 0 && want.Start > 3 ? 1 : 0)) << std::hex << made;
  }
}

TEST(Evaluation, OpeningReplies) {
  // Making the 5-point with 3-1 is the standard reply, and evaluations stay
  // in the range the formulas allow.
  const EvalContext ctx = Money();
  EvalScorer scorer(ctx);
  TMoveList list;
  GenerateMoves(testboards::Start(), 3, 1, list, false, &scorer);
  EXPECT_EQ(list[0].Board, Make({{5, 2}, {6, 4}, {8, 2}, {13, 5}, {24, 2}}, {{1, 2}, {12, 5}, {17, 3}, {19, 5}}));
  for (const auto& p : list) EXPECT_LT(std::abs(p.Eval), 3.5);
}

// Blitz stands before prime here, while SetComputerStyle takes prime before blitz.
struct StyleCase {
  const char* what;
  double breadth, points, blitz, prime, race, cube, margin;
  int wantBreadth;
  double wantPoints, wantBlitz, wantPrime, wantRace, wantCube, wantMargin;
};

TEST(Style, SetComputerStyle) {
  const StyleCase cases[] = {
      {"weights 1 1 1 2", 0.2, 1, 1, 1, 2, 0.5, 0.12, 5, 20, 20, 20, 40, 0.5, 0.12},
      {"all weights 0", 0, 0, 0, 0, 0, 0.5, 0.12, 1, 0, 0, 0, 0, 0.5, 0.12},
      // Weights, cube factor and margin are taken as they are.
      {"negative values", -1, -1, 1, 1, 2, -2, -0.5, 1, -100.0 / 3, 100.0 / 3, 100.0 / 3, 200.0 / 3, -2, -0.5},
      {"a bold cube", 0.2, 1, 1, 1, 1, 1.2, 0.12, 5, 25, 25, 25, 25, 1.2, 0.12},
      {"huge values", 100, 1, 1, 1, 1, 9, 50, 255, 25, 25, 25, 25, 9, 50},
  };
  for (const auto& c : cases) {
    SetComputerStyle(false, c.breadth, 0, 0.45, c.points, c.prime, c.blitz, c.race, c.cube, c.margin);
    const Style& s = CurrentStyle;
    EXPECT_EQ(s.Breadth, c.wantBreadth) << c.what;
    EXPECT_DOUBLE_EQ(s.PointsWeight, c.wantPoints) << c.what;
    EXPECT_DOUBLE_EQ(s.BlitzWeight, c.wantBlitz) << c.what;
    EXPECT_DOUBLE_EQ(s.PrimeWeight, c.wantPrime) << c.what;
    EXPECT_DOUBLE_EQ(s.RaceWeight, c.wantRace) << c.what;
    EXPECT_DOUBLE_EQ(s.CubeFactor, c.wantCube) << c.what;
    EXPECT_DOUBLE_EQ(s.Margin, c.wantMargin) << c.what;
    EXPECT_TRUE(s.SkipDoublets);
  }
  // The argument order is by record offset: 51, 57, 21, 27, 39 (prime), 33 (blitz).
  SetComputerStyle(true, 0.2, 0.2, 0.3, 1, 2, 3, 4, 0.5, 0.1);
  EXPECT_DOUBLE_EQ(CurrentStyle.PrimeWeight, 20);
  EXPECT_DOUBLE_EQ(CurrentStyle.BlitzWeight, 30);
  EXPECT_DOUBLE_EQ(CurrentStyle.LookAheadBlend, 0.3);
  EXPECT_FALSE(CurrentStyle.SkipDoublets);
  CurrentStyle = Style{};
}

TEST(Style, ExpertProfile) {
  engine::ComputerPlayerRecord expert;
  expert.R = {0.35, 0.19, 0.35, 0.29, 0.78, 0.52, 0.0, 0.58, 1.0};
  const Style s = StyleOf(expert);
  EXPECT_EQ(s.Breadth, 11);
  EXPECT_EQ(s.UnusedBreadth, 1);
  EXPECT_DOUBLE_EQ(s.LookAheadBlend, 0.35);
  // The four weights add up to 1.61, and 0.19 / 1.61 * 100 = 11.8012.
  EXPECT_NEAR(s.PointsWeight, 11.8012, 1e-4);
  EXPECT_NEAR(s.BlitzWeight, 21.7391, 1e-4);
  EXPECT_NEAR(s.PrimeWeight, 18.0124, 1e-4);
  EXPECT_NEAR(s.RaceWeight, 48.4472, 1e-4);
  EXPECT_DOUBLE_EQ(s.CubeFactor, 0.58);
  EXPECT_DOUBLE_EQ(s.Margin, 1.0);
  EXPECT_TRUE(s.SkipDoublets);
}

}  // namespace
