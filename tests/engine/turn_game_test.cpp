// Whole games and a whole match driven through the turn driver in memory,
// both sides played through the fake computer player.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Cube.h"
#include "engine/Dice.h"
#include "engine/GameRecord.h"
#include "engine/MatchSetup.h"
#include "engine/TurnDriver.h"
#include "engine/support/FakeOps.h"

using namespace engine;

namespace {

void TwoComputers() {
  Game.PlayerName = {"Blanc", "Noir"};
  Game.ComputerSide = {true, true};
  Game.ProtocolVersion = 20;
}

// Puts `count` checkers of `side` on `point` (side 1's numbering, 0 = off),
// starting at entry `entry`.
int Put(int entry, Side side, int point, int count) {
  for (int i = 0; i < count; ++i, ++entry) {
    CheckerEntry& c = Game.Board[entry];
    c.Side = side;
    if (point == 0) {
      c = {0, kZoneOff, static_cast<std::uint8_t>(i), side};
    } else {
      c = {static_cast<std::uint8_t>(PointInZoneOf(point, kWhite)), static_cast<std::uint8_t>(ZoneOfPoint(point, kWhite)),
           static_cast<std::uint8_t>(i), side};
    }
  }
  return entry;
}

bool ResultShown(const fake::Table& t, int games) {
  return std::count_if(t.Log.begin(), t.Log.end(), [](const std::string& s) { return s.rfind("result", 0) == 0; }) >=
         games;
}

}  // namespace

TEST(TurnGame, AWholeGameFromTheOpeningRollToTheResult) {
  fake::Table& t = fake::Install();
  TwoComputers();
  DiceSeed = 0;
  NewGame();
  EXPECT_EQ(Game.GamePhase, kPhaseNewGame);
  // Two local sides: the new game waits for a click.
  fake::RunSteps([] { return false; }, {}, 3);
  EXPECT_EQ(Game.GamePhase, kPhaseNewGame);

  bool first = true;
  fake::RunSteps([&] { return ResultShown(t, 1); }, [&] {
    BoardClicked = first;
    first = false;
  });
  ASSERT_TRUE(ResultShown(t, 1));

  // Phases: 6, then 0, 1 per turn, and 2, 7 at the end (3 once the next game
  // is asked for).
  ASSERT_GE(t.Phases.size(), 5u);
  EXPECT_EQ(t.Phases[0], kPhaseNewGame);
  EXPECT_EQ(t.Phases[1], kPhaseStartOfTurn);
  EXPECT_EQ(t.Phases[2], kPhaseMoving);
  auto over = std::find(t.Phases.begin(), t.Phases.end(), kPhaseGameOver);
  ASSERT_NE(over, t.Phases.end());
  ASSERT_GE(t.Phases.end() - over, 3);
  EXPECT_EQ(over[1], kPhaseEnded);
  EXPECT_EQ(over[2], kPhaseNextGame);

  // The winner bore off 15, the game record ends with its final entry.
  const Side winner = Game.SideToMove;
  EXPECT_EQ(Game.OffCount[SideIndex(winner)], 15);
  ASSERT_NE(GameRecord.Last(), nullptr);
  EXPECT_EQ(GameRecord.Last()->Position.SideByte, winner + 2);

  // Every roll came from the dice seed alone, in order: the opening roll
  // from seed 0 shows 6-1, and each later entry holds the next two draws.
  std::uint32_t seed = 0;
  int turns = 0;
  for (const TRecordEntry* e = GameRecord.First(); e; e = e->Next) {
    if (e->IsFinal()) continue;
    int d1 = static_cast<int>(DrawBelow(seed, 6)) + 1;
    int d2 = static_cast<int>(DrawBelow(seed, 6)) + 1;
    if (turns == 0) {
      while (d2 == d1) d2 = static_cast<int>(DrawBelow(seed, 6)) + 1;
      EXPECT_EQ(e->Position.Dice[0], 6);
      EXPECT_EQ(e->Position.Dice[1], 1);
    }
    EXPECT_EQ(std::minmax(d1, d2), std::minmax<int>(e->Position.Dice[0], e->Position.Dice[1])) << "turn " << turns;
    ++turns;
  }
  EXPECT_GT(turns, 10);
}

TEST(TurnGame, AForcedPassStillRollsBothDice) {
  fake::Table& t = fake::Install();
  TwoComputers();
  Game.ComputerSide = {false, false};
  NewGame();
  // Side 1 on the bar against a closed board: no roll can move it.
  Game.Board = BoardRecord{};
  Game.Board[0] = CheckerEntry{0, 0, 0, 3};
  int e = Put(kFirstEntry1, kWhite, 25, 1);
  Put(e, kWhite, 0, 14);
  e = Put(kFirstEntry2, kBlack, 19, 5);
  for (int p = 20; p <= 24; ++p) e = Put(e, kBlack, p, 2);
  RecountBarAndOff();
  Game.SideToMove = kWhite;
  Game.CubeOwner = kBlack;
  Game.CubeValue = 2;
  Game.FirstRoll = false;
  SetGamePhase(kPhaseStartOfTurn);
  DiceSeed = 12344;
  GameStep();  // no click: the pass needs no input
  EXPECT_EQ(Game.GamePhase, kPhaseNoMove);
  EXPECT_EQ(Game.Dice[0], 0);
  EXPECT_EQ(Game.Dice[1], 0);
  std::uint32_t seed = 12344;
  DrawBelow(seed, 6);
  DrawBelow(seed, 6);
  EXPECT_EQ(DiceSeed, seed);
  GameStep();
  EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  EXPECT_EQ(Game.SideToMove, kBlack);
  (void)t;
}

TEST(TurnGame, AWholeMatchWithCubeResignationGammonAndCrawford) {
  fake::Table& t = fake::Install();
  TwoComputers();
  DiceSeed = 4242;
  Game.MatchMode = true;
  Game.CubeLimit = 128;
  MatchRecord r;
  r.Name = {"Blanc", "Noir"};
  r.MatchLength = 5;
  r.InUse = true;
  ShowMatchHeader(r);

  int game = 0;
  int doubles = 0, takesAsked = 0;
  int doublesAskedInCrawford = 0;
  bool resigned = false;
  Ops.ComputerDoubles = [&](const PointBoard&, Side side, Side) {
    if (Game.CrawfordGame) ++doublesAskedInCrawford;
    // Game 1: the first chance doubles (and is refused); game 2: side 1
    // doubles before its last roll.
    if (game == 0 && doubles == 0) return ++doubles, true;
    if (game == 1 && side == kWhite) return ++doubles, true;
    return false;
  };
  Ops.ComputerTakes = [&](const PointBoard&, Side) {
    ++takesAsked;
    return game != 0;
  };

  NewGame();
  Game.SideToMove = kWhite;
  int resultsSeen = 0;
  fake::RunSteps([&] { return t.MatchOver && Game.GamePhase == kPhaseEnded; }, [&] {
    const int results =
        static_cast<int>(std::count_if(t.Log.begin(), t.Log.end(), [](auto& s) { return s.rfind("result", 0) == 0; }));
    if (results != resultsSeen) {
      resultsSeen = results;
      game = results;
    }
    if (Game.GamePhase == kPhaseNewGame) {
      BoardClicked = true;
      if (game == 1 && Game.Board[kFirstEntry1].Zone != kZoneOff) {
        // Side 1 three checkers from home, side 2 far from bearing off.
        Game.Board = BoardRecord{};
        Game.Board[0] = CheckerEntry{0, 0, 0, 3};
        int e = Put(kFirstEntry1, kWhite, 1, 3);
        Put(e, kWhite, 0, 12);
        Put(kFirstEntry2, kBlack, 12, 15);
        RecountBarAndOff();
        Game.SideToMove = kWhite;
      }
    }
    if (game == 2 && !resigned && Game.GamePhase == kPhaseStartOfTurn && Game.SideToMove == kWhite &&
        !Game.FirstRoll) {
      // A single game is refused (side 2 would win a backgammon), a
      // backgammon is accepted.
      t.ResignDialog = {kResignSingle};
      ResignGame();
      EXPECT_TRUE(t.Saw("msg 50 notice"));
      EXPECT_EQ(Game.PendingResign, 0);
      t.ResignDialog = {kResignBackgammon};
      ResignGame();
      EXPECT_EQ(Game.PendingResign, -kResignBackgammon);
      resigned = true;
    }
  }, 20000);

  ASSERT_TRUE(t.MatchOver);
  std::vector<std::string> results;
  for (auto& s : t.Log)
    if (s.rfind("result", 0) == 0) results.push_back(s);
  ASSERT_GE(results.size(), 4u);
  // Game 1: the refused double gives the doubler one point at cube 1.
  EXPECT_NE(results[0].find(" x1 cube 1"), std::string::npos) << results[0];
  // Game 2: taken at 2, then a gammon by side 1: 4 points, 4-1 or 5-0.
  EXPECT_EQ(results[1], "result 1 x2 cube 2");
  // Game 3 is the Crawford game: message 47, no double asked, side 2 wins
  // the resigned backgammon.
  EXPECT_TRUE(t.Saw("msg 47"));
  EXPECT_EQ(doublesAskedInCrawford, 0);
  EXPECT_EQ(results[2], "result 2 x3 cube 1");
  EXPECT_EQ(takesAsked, 2);
  // The match ended with a winner at 5 or more, and match mode is left.
  EXPECT_FALSE(Game.MatchMode);
  EXPECT_TRUE(Game.MatchScore[0] >= 5 || Game.MatchScore[1] >= 5);
  EXPECT_EQ(Game.CurrentMatchRecord.CrawfordState, 2);
  // After the match the driver stays in phase 7.
  fake::RunSteps([] { return false; }, {}, 5);
  EXPECT_EQ(Game.GamePhase, kPhaseEnded);
}

TEST(TurnGame, ARefusedDoubleEndsWithTheDoublersFinalEntry) {
  fake::Table& t = fake::Install();
  TwoComputers();
  Ops.ComputerDoubles = [](const PointBoard&, Side, Side) { return true; };
  Ops.ComputerTakes = [](const PointBoard&, Side) { return false; };
  NewGame();
  Game.SideToMove = kBlack;
  bool first = true;
  fake::RunSteps([&] { return Game.GamePhase == kPhaseGameOver; }, [&] {
    BoardClicked = first;
    first = false;
  });
  const TRecordEntry* last = GameRecord.Last();
  ASSERT_NE(last, nullptr);
  // Side 2 rolled the opening; side 1 doubled and side 2 refused.
  EXPECT_EQ(last->Position.SideByte, kWhite + 2);
  EXPECT_EQ(last->Position.CubeWord, kCubeWordRefused);
  EXPECT_EQ(Game.SideToMove, kWhite);
  EXPECT_TRUE(t.Saw("msg 10 notice"));
  GameStep();
  EXPECT_EQ(Game.GameValue, 1);
}
