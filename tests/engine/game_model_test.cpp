/*
 * Checks the conversions between the ways the engine names a place: a point from 0 to 25 as one
 * side counts it, a zone with a point inside it, and a board of signed counts. Point p of side 2
 * is point 25 - p of side 1, while the zones are the same for both sides. The start layouts, the
 * match length codes and the question of who plays a side are covered too. Tests that use the
 * global Game reset it first.
 */
#include <gtest/gtest.h>

#include "engine/GameState.h"

using namespace engine;

TEST(GameModel, PointConversions) {
  struct Case { int point; Side side; int zone; int pointInZone; };
  // Quarters hold six points each in side 1's numbering: 13 is the first point of the third
  // quarter. Side 2's 7 is side 1's 18, the sixth point of that same quarter.
  const Case cases[] = {
      {0, kWhite, kZoneBar2, 1},   {25, kWhite, kZoneBar1, 1}, {25, kBlack, kZoneBar2, 1},
      {0, kBlack, kZoneBar1, 1},   {13, kWhite, kZoneQuarter3, 1}, {24, kWhite, kZoneQuarter4, 6},
      {1, kBlack, kZoneQuarter4, 6}, {6, kWhite, kZoneQuarter1, 6}, {7, kBlack, kZoneQuarter3, 6},
      {26, kWhite, kZoneInFlight, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.point << " side " << int(c.side));
    EXPECT_EQ(ZoneOfPoint(c.point, c.side), c.zone);
    EXPECT_EQ(PointInZoneOf(c.point, c.side), c.pointInZone);
  }
  EXPECT_EQ(PointOfPlace(kZoneQuarter3, 4), 16);
  // On a bar the point inside the zone does not matter: 0 and 3 are accepted as well as the usual
  // 1.
  EXPECT_EQ(PointOfPlace(kZoneBar1, 0), 25);
  EXPECT_EQ(PointOfPlace(kZoneBar2, 3), 0);
  EXPECT_EQ(PointOfPlace(kZoneOff, 1), kNoPoint);
  // Every board point goes to its place and back, in both numberings.
  for (int p = 0; p <= 25; ++p)
    for (Side s : {kWhite, kBlack}) {
      const int own1 = s == kWhite ? p : 25 - p;
      EXPECT_EQ(PointOfPlace(ZoneOfPoint(p, s), PointInZoneOf(p, s)), own1);
    }
}

TEST(GameModel, MatchLengthCodes) {
  EXPECT_EQ(EffectiveMatchLength(20005), 5);
  EXPECT_EQ(EffectiveMatchLength(-7), 7);
  EXPECT_EQ(EffectiveMatchLength(9999), 9999);
  EXPECT_TRUE(IsUnratedMatch(20001));
  // The unrated codes begin above 20000, since 20000 itself would leave a length of 0.
  EXPECT_FALSE(IsUnratedMatch(20000));
  EXPECT_FALSE(IsUnratedMatch(5));
}

namespace {
// Counts per point (side 1's numbering) of one side, with 26 = borne off.
std::array<int, 27> Layout(Side side) {
  std::array<int, 27> n{};
  for (int e = FirstEntryOf(side); e < FirstEntryOf(side) + kCheckersPerSide; ++e) {
    const CheckerEntry& c = Game.Board[e];
    EXPECT_EQ(c.Side, side);
    // Borne-off checkers are counted apart because PointOfPlace has no point for them.
    if (c.Zone == kZoneOff) ++n[26];
    else ++n[PointOfPlace(c.Zone, c.PointInZone)];
  }
  return n;
}
}  // namespace

TEST(GameModel, StartPositions) {
  struct Case { int code; std::vector<std::pair<int, int>> white, black; int off; };
  const Case cases[] = {
      {1, {{24, 2}, {13, 5}, {8, 3}, {6, 5}}, {{1, 2}, {12, 5}, {17, 3}, {19, 5}}, 0},
      {kNackGammon, {{24, 2}, {13, 4}, {8, 3}, {6, 4}, {23, 2}}, {{1, 2}, {12, 4}, {17, 3}, {19, 4}, {2, 2}}, 0},
      {kHyperGammon, {{24, 1}, {23, 1}, {22, 1}}, {{1, 1}, {2, 1}, {3, 1}}, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Game = GameState{};
    // The code to set before SetInitialPosition, which chooses the layout by it.
    Game.ServerMatchLength = c.code;
    SetInitialPosition();
    for (auto [side, stacks] : {std::pair{kWhite, c.white}, std::pair{kBlack, c.black}}) {
      std::array<int, 27> want{};
      for (auto [p, k] : stacks) want[p] = k;
      want[26] = c.off;
      // Compares the whole array, so a checker on a point that should be empty fails too.
      EXPECT_EQ(Layout(side), want);
    }
    EXPECT_EQ(Game.OffCount[0], c.off);
    EXPECT_EQ(Game.OffCount[1], c.off);
    // Heights count up from 0 on each point.
    for (Side s : {kWhite, kBlack})
      for (int p = 1; p <= 24; ++p) {
        // With n checkers on a point the top one has height n - 1, as 4 for a stack of five. An
        // empty point gives the sentinel entry, not a checker.
        const int top = TopCheckerAt(Game.Board, p, s);
        const int n = CheckersAt(Game.Board, p, s);
        if (n) EXPECT_EQ(Game.Board[top].Height, n - 1);
        else EXPECT_EQ(top, kSentinelEntry);
      }
  }
}

TEST(GameModel, SidePredicates) {
  Game = GameState{};
  Game.RemoteSide = kBlack;
  Game.ComputerSide = {true, false};
  EXPECT_TRUE(IsComputerSide(kWhite));
  EXPECT_TRUE(IsRemoteSide(kBlack));
  EXPECT_FALSE(IsRemoteSide(kWhite));
  // Side 1 is not remote, but the computer plays it, so it is no local human either.
  EXPECT_FALSE(IsLocalHumanSide(kWhite));
  Game = GameState{};
  Game.Spectator = true;
  // For a spectator both sides are remote, although no RemoteSide was set after the reset.
  EXPECT_TRUE(IsRemoteSide(kWhite));
  EXPECT_TRUE(IsRemoteSide(kBlack));
}

#include "engine/PointBoard.h"

TEST(GameModel, PointBoardOfTheStart) {
  Game = GameState{};
  Game.ServerMatchLength = 1;
  SetInitialPosition();
  const PointBoard w = MakePointBoard(Game.Board, kWhite);
  const PointBoard expected = {0, -2, 0, 0, 0, 0, 5, 0, 3, 0, 0, 0, -5, 5, 0, 0, 0, -3, 0, -5, 0, 0, 0, 0, 2, 0};
  EXPECT_EQ(w, expected);
  // The standard start is symmetric, so both sides see the same board.
  EXPECT_EQ(MakePointBoard(Game.Board, kBlack), expected);
  // Mirroring shows the board from the other side, so doing it twice must give the same board
  // back.
  EXPECT_EQ(MirrorBoard(MirrorBoard(w)), w);
  // A side-2 checker on its bar is at index 0 for side 1 and 25 for side 2.
  Game.Board[16].Zone = kZoneBar2;
  EXPECT_EQ(MakePointBoard(Game.Board, kWhite)[0], -1);
  EXPECT_EQ(MakePointBoard(Game.Board, kBlack)[25], 1);
}
