// The local player's input in the move phase: the right click, the undo and
// the automatic actions.
#include <gtest/gtest.h>

#include "engine/TurnDriver.h"
#include "engine/Settings.h"
#include "engine/support/FakeOps.h"

using namespace engine;

namespace {

// Side 1 local human against a local computer, side 1 rolled 6-1.
fake::Table& HumanRolled() {
  fake::Table& t = fake::Install();
  Game.ComputerSide = {false, true};
  NewGame();
  Game.SideToMove = kWhite;
  DiceSeed = 0;
  BoardClicked = true;
  GameStep();  // 6 to 0
  BoardClicked = true;
  GameStep();  // the roll
  EXPECT_EQ(Game.GamePhase, kPhaseMoving);
  return t;
}

}  // namespace

TEST(TurnInput, RightClickSwapsTheSelectedDieOrExplainsWhyNot) {
  fake::Table& t = HumanRolled();
  EXPECT_EQ(Game.SelectedDie, 1);
  BoardRightClicked = true;
  GameStep();
  EXPECT_EQ(Game.SelectedDie, 2);
  Game.MustPlayLarger = true;
  BoardRightClicked = true;
  GameStep();
  EXPECT_EQ(Game.SelectedDie, 2);
  EXPECT_TRUE(t.Saw("msg 11 notice"));  // not 10, the computer's drop
}

TEST(TurnInput, RightClickAfterAPartMoveUndoesIt) {
  fake::Table& t = HumanRolled();
  int undos = 0;
  Ops.UndoLastMove = [&undos] { ++undos; };
  t.HumanMoves = {{13, 1}};
  BoardClicked = true;
  GameStep();
  ASSERT_EQ(Game.PartMoves, 1);
  // Die 1 is played and die 2 selected: the right click undoes.
  BoardRightClicked = true;
  GameStep();
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(Game.SelectedDie, 1);
}

TEST(TurnInput, AfterAnUndoTheComputerWaitsForAClick) {
  fake::Install();
  Game.ComputerSide = {true, true};
  NewGame();
  BoardClicked = true;
  GameStep();
  ASSERT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  Game.SteppedBack = true;
  BoardClicked = false;
  GameStep();
  EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  EXPECT_TRUE(Game.SteppedBack);
  BoardClicked = true;
  GameStep();
  EXPECT_FALSE(Game.SteppedBack);
  EXPECT_EQ(Game.GamePhase, kPhaseMoving);
}

TEST(TurnInput, OnlyAutoThrowRollsWithoutAClick) {
  for (bool autoThrow : {false, true}) {
    fake::Install();
    Settings::Help::AutoThrow = autoThrow;
    NewGame();
    Game.SideToMove = kWhite;
    BoardClicked = true;
    GameStep();
    Game.FirstRoll = false;
    Game.CubeOwner = kBlack;  // no double possible
    Game.CubeValue = 2;
    BoardClicked = false;
    GameStep();
    EXPECT_EQ(Game.GamePhase, autoThrow ? kPhaseMoving : kPhaseStartOfTurn);
  }
}

TEST(TurnInput, ASinglePlayIsPlayedByBothClientsAndNotSent) {
  fake::Table& t = fake::Install();
  Game.OpponentName = "Rival";
  Game.RemoteSide = kBlack;
  Game.ComputerSide = {true, false};
  Game.ProtocolVersion = 14;
  Ops.HasSingleMove = [](const PointBoard&, int, int) { return true; };
  NewGame();
  Game.SideToMove = kBlack;
  DiceSeed = 0;
  fake::RunSteps([] { return Game.SideToMove == kWhite; }, {}, 10);
  // The remote side's forced play was made here, without a game message.
  EXPECT_EQ(Game.SideToMove, kWhite);
  EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  EXPECT_TRUE(t.Sent.empty());
  EXPECT_EQ(CheckersAt(Game.Board, 19, kBlack) + CheckersAt(Game.Board, 12, kBlack) +
                CheckersAt(Game.Board, 17, kBlack) + CheckersAt(Game.Board, 1, kBlack),
            13);
}
