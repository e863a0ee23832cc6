/*
 * Checks who may double, what a finished game is worth, and how a game changes the match score and
 * the Crawford state. The doubling rules run mostly on a plain input struct, game values on a
 * position built in the global Game, and match scoring on a separate MatchRecord. The match length
 * is also a code throughout: 9999 is a series, 10000 HyperGammon, 10001 NackGammon, and 20000 + n
 * an unrated match to n points.
 */
#include <gtest/gtest.h>

#include "engine/Cube.h"
#include "engine/GameState.h"
#include "engine/support/FakeOps.h"

using namespace engine;

TEST(Cube, CanDoubleTable) {
  struct Case {
    const char* what;
    DoubleTestInput in;
    bool expected;
  };
  // A position in which doubling is allowed. Each case changes just the fields it names, so a
  // refusal can be traced to them.
  auto base = [] {
    DoubleTestInput in;
    in.SideToMove = kWhite;
    in.CubeValue = 1;
    in.ProtocolVersion = 20;
    return in;
  };
  auto with = [&](auto f) {
    DoubleTestInput in = base();
    f(in);
    return in;
  };
  // In a match the cube is dead once the own score plus its present value reaches the length: at 5
  // points, 3 + 2 refuses and 2 + 2 = 4 allows. For code 20007 the length is 7, so 6 + 1 refuses
  // and 5 + 1 allows. HyperGammon compares with the raw 10000, so a score of 6 still allows it.
  // Separately, the cube stops at 8 in a 7-point match and at 128 in a series, while protocol 19
  // stops at 8 even there.
  const Case cases[] = {
      {"centred cube, money game", base(), true},
      {"before the opening roll", with([](auto& i) { i.FirstRoll = true; }), false},
      {"during a saved move", with([](auto& i) { i.MidMovePosition = true; }), false},
      {"opponent owns the cube", with([](auto& i) { i.CubeOwner = kBlack; }), false},
      {"own cube", with([](auto& i) { i.CubeOwner = kWhite; i.CubeValue = 2; }), true},
      {"old protocol stops at 8", with([](auto& i) { i.ProtocolVersion = 19; i.CubeValue = 8; i.MatchLength = 9999; }), false},
      {"old protocol below 8", with([](auto& i) { i.ProtocolVersion = 8; i.CubeValue = 4; }), true},
      {"series: 64 to 128 allowed", with([](auto& i) { i.MatchLength = 9999; i.CubeValue = 64; }), true},
      {"series: stops at 128", with([](auto& i) { i.MatchLength = 9999; i.CubeValue = 128; }), false},
      {"7-point: 4 to 8 allowed", with([](auto& i) { i.MatchMode = true; i.MatchLength = 7; i.CubeValue = 4; }), true},
      {"7-point: stops at 8", with([](auto& i) { i.MatchMode = true; i.MatchLength = 7; i.CubeValue = 8; }), false},
      {"Crawford game", with([](auto& i) { i.MatchMode = true; i.MatchLength = 5; i.CrawfordGame = true; }), false},
      {"Crawford flag outside match mode", with([](auto& i) { i.CrawfordGame = true; }), true},
      {"5-point, 3 away with cube 2: dead", with([](auto& i) { i.MatchMode = true; i.MatchLength = 5; i.OwnScore = 3; i.CubeValue = 2; i.CubeOwner = kWhite; }), false},
      {"5-point, 2 points with cube 2", with([](auto& i) { i.MatchMode = true; i.MatchLength = 5; i.OwnScore = 2; i.CubeValue = 2; i.CubeOwner = kWhite; }), true},
      {"unrated 20007 is a 7-point match", with([](auto& i) { i.MatchMode = true; i.MatchLength = 20007; i.OwnScore = 6; }), false},
      {"unrated 20007 early", with([](auto& i) { i.MatchMode = true; i.MatchLength = 20007; i.OwnScore = 5; }), true},
      {"unrated 20007 stops at 8", with([](auto& i) { i.MatchMode = true; i.MatchLength = 20007; i.CubeValue = 8; i.CubeOwner = kWhite; }), false},
      {"negative length in match mode", with([](auto& i) { i.MatchMode = true; i.MatchLength = -7; }), false},
      {"series never dead", with([](auto& i) { i.MatchMode = true; i.MatchLength = 9999; i.OwnScore = 20000; i.CubeValue = 32; i.CubeOwner = kWhite; }), true},
      {"HyperGammon compares 10000", with([](auto& i) { i.MatchMode = true; i.MatchLength = 10000; i.OwnScore = 6; }), true},
      {"side 2, side 1 owns", with([](auto& i) { i.SideToMove = kBlack; i.CubeOwner = kWhite; i.CubeValue = 2; }), false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanDouble(c.in), c.expected) << c.what;
}

TEST(Cube, CanDoubleReadsTheGame) {
  Game = GameState{};
  Game.SideToMove = kBlack;
  Game.ProtocolVersion = 20;
  Game.MatchMode = true;
  Game.MatchLength = 5;
  // The score that counts is that of the side to move, side 2: 3 + 2 reaches 5, so no double. With
  // {3, 2} it is 2 + 2 = 4 and doubling is allowed. Reading side 1's score would reverse both
  // answers.
  Game.MatchScore = {0, 3};
  Game.CubeValue = 2;
  Game.CubeOwner = kBlack;
  EXPECT_FALSE(CanDouble());
  Game.MatchScore = {3, 2};
  EXPECT_TRUE(CanDouble());
}

namespace {

// A finished game: side 1 has borne everything off, side 2 keeps its
// checkers where `place` puts them.
void FinishedGame(int matchLength, int side2Off, int side2OnBar, int side2InWinnersHome) {
  Game = GameState{};
  Game.MatchLength = matchLength;
  Game.ServerMatchLength = matchLength;
  for (int e = kFirstEntry1; e < kFirstEntry1 + kCheckersPerSide; ++e) Game.Board[e] = {0, kZoneOff, 0, kWhite};
  int e = kFirstEntry2;
  // Advances the shared e, so successive calls fill side 2's entries without gaps. The counts
  // passed in must not add up to more than kCheckersPerSide.
  auto put = [&](int n, std::uint8_t zone, std::uint8_t pin) {
    for (int i = 0; i < n; ++i, ++e) Game.Board[e] = {pin, zone, static_cast<std::uint8_t>(i), kBlack};
  };
  put(side2Off, kZoneOff, 0);
  put(side2OnBar, kZoneBar2, 1);
  put(side2InWinnersHome, kZoneQuarter1, 3);
  // Whatever is left goes to side 2's own home, where it cannot count towards a backgammon. With
  // 12 off and 1 on the bar, 2 checkers land here.
  put(kFirstEntry2 + kCheckersPerSide - e, kZoneQuarter4, 6);
  // The entries were written directly, so the bar and off counts have to be rebuilt from them
  // before the game is valued.
  RecountBarAndOff();
  Game.SideToMove = kWhite;
}

}  // namespace

TEST(Cube, GameValueTable) {
  struct Case {
    const char* what;
    int length, off, bar, home, cube;
    bool dropped;
    int resign;
    int expected;
  };
  // Expected values are in units of the cube, not multiplied by it: a gammon with the cube at 2 is
  // still 2, and a refused double is 1. HyperGammon starts with 12 checkers off, so 12 means that
  // none has been borne off and 13 that one has. A checker off rules out gammon and backgammon,
  // even with another on the bar. When a game is resigned, the resigned value replaces what the
  // board would give.
  const Case cases[] = {
      {"single", 0, 1, 0, 0, 1, false, 0, 1},
      {"gammon", 0, 0, 0, 0, 1, false, 0, 2},
      {"backgammon: on the bar", 0, 0, 1, 0, 1, false, 0, 3},
      {"backgammon: in the winner's home", 0, 0, 0, 1, 1, false, 0, 3},
      {"one off and on the bar: single", 0, 1, 1, 0, 1, false, 0, 1},
      {"refused double", 0, 0, 0, 0, 2, true, 0, 1},
      {"resigned gammon", 0, 5, 0, 0, 1, true, 2, 2},
      {"resigned match", 7, 5, 0, 0, 1, true, 1000, 1000},
      {"NackGammon gammon", 10001, 0, 0, 0, 1, false, 0, 2},
      {"HyperGammon, cube 1: never a gammon", 10000, 12, 0, 0, 1, false, 0, 1},
      {"HyperGammon, cube 2: gammon", 10000, 12, 0, 0, 2, false, 0, 2},
      {"HyperGammon, cube 2, on the bar", 10000, 12, 1, 0, 2, false, 0, 3},
      {"HyperGammon, one of three off", 10000, 13, 0, 0, 2, false, 0, 1},
  };
  for (const Case& c : cases) {
    FinishedGame(c.length, c.off, c.bar, c.home);
    Game.CubeValue = static_cast<std::int16_t>(c.cube);
    Game.GameDropped = c.dropped;
    Game.ResignValue = c.resign;
    // This call has to come first: it also stores the value that the next line reads.
    EXPECT_EQ(GameValue(), c.expected) << c.what;
    EXPECT_EQ(Game.GameValue, c.expected) << c.what;
  }
}

TEST(Cube, BackgammonPositionForEitherWinner) {
  Game = GameState{};
  FillStartPosition(Game.Board, 0);
  // At the start side 2 has two checkers on point 1 (side 1's home) and
  // side 1 two on point 24 (side 2's home).
  EXPECT_TRUE(IsBackgammonPosition(kWhite));
  EXPECT_TRUE(IsBackgammonPosition(kBlack));
  // Side 2's first two entries are the checkers on point 1. Moving them to the second quarter
  // empties side 1's home of side 2's checkers, so side 1 would no longer win a backgammon.
  for (int e = kFirstEntry2; e < kFirstEntry2 + 2; ++e) Game.Board[e].Zone = kZoneQuarter2;
  EXPECT_FALSE(IsBackgammonPosition(kWhite));
}

TEST(Cube, MatchScoringAndCrawford) {
  MatchRecord r;
  r.MatchLength = 5;
  r.InUse = true;
  ScoreMatchGame(r, 1, 2, 2);  // a gammon with the cube at 2
  EXPECT_EQ(r.Score[0], 4);
  EXPECT_EQ(r.Gammons[0], 1);
  EXPECT_EQ(r.GamesWon[0], 1);
  EXPECT_EQ(r.CrawfordState, 1);  // 4 of 5: the next game is the Crawford game
  ScoreMatchGame(r, 2, 1, 1);
  EXPECT_EQ(r.Score[1], 1);
  EXPECT_EQ(r.CrawfordState, 2);  // it has been played
  // 1 + 3 x 1 = 4 brings side 2 to match point as well, which would call for a Crawford game had
  // there not been one already.
  ScoreMatchGame(r, 2, 3, 1);
  EXPECT_EQ(r.Score[1], 4);
  EXPECT_EQ(r.Backgammons[1], 1);
  EXPECT_EQ(r.CrawfordState, 2);  // never a second Crawford game

  MatchRecord resigned;
  resigned.MatchLength = -7;
  // A resigned match credits the match length, 7 for the code -7, and not 1000 times the cube.
  ScoreMatchGame(resigned, 2, 1000, 4);
  EXPECT_EQ(resigned.Score[1], 7);

  // HyperGammon is played to 7; NackGammon never reaches match point.
  MatchRecord hyper;
  hyper.MatchLength = 10000;
  hyper.InUse = true;
  // 3 x 2 = 6, one short of 7, so the next game is the Crawford game.
  ScoreMatchGame(hyper, 1, 3, 2);
  EXPECT_EQ(hyper.CrawfordState, 1);
  MatchRecord nack;
  nack.MatchLength = 10001;
  nack.InUse = true;
  ScoreMatchGame(nack, 1, 3, 64);
  EXPECT_EQ(nack.CrawfordState, 0);
  MatchRecord unrated;
  unrated.MatchLength = 20005;
  unrated.InUse = true;
  // 2 x 2 = 4, one short of the 5 points that code 20005 stands for.
  ScoreMatchGame(unrated, 2, 2, 2);
  EXPECT_EQ(unrated.CrawfordState, 1);
}
