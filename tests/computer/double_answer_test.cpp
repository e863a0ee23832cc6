// A double offered to the computer, answered through the engine's own
// answer routine and the computer player's installed operations: the take
// must be judged on the doubler's board.
#include <gtest/gtest.h>

#include "computer/Player.h"
#include "computer/support/Boards.h"
#include "engine/Cube.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"

namespace {

using testboards::Make;

// Side 1 to roll in a pure race, 66 pips against 97 or the reverse.
const computer::PointBoard kDoublerWellAhead = Make({{6, 4}, {5, 4}, {4, 3}, {3, 2}, {2, 2}},
                                                    {{20, 5}, {19, 4}, {18, 3}, {16, 3}});
// The mirror image of the board above: point k becomes 25 - k and the sides change places, so the
// five checkers on 20 stand on 5 here. Judging from the wrong side would therefore swap the two
// verdicts.
const computer::PointBoard kDoublerFarBehind = Make({{9, 3}, {7, 3}, {6, 4}, {5, 5}},
                                                    {{19, 4}, {20, 4}, {21, 3}, {22, 2}, {23, 2}});

class ComputerAnswersADouble : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::Game;
    // The reset has to come before the install, which fills the fresh table; the other way round
    // it would wipe the installed operations.
    engine::Ops = engine::EngineOps{};
    computer::InstallComputerOps();
  }
  void TearDown() override {
    engine::Game = saved_;
    engine::Ops = engine::EngineOps{};
  }
  engine::GameState saved_;
};

TEST_F(ComputerAnswersADouble, PassesAHopelessDoubleAndTakesASoundOne) {
  struct Case {
    const char* what;
    const computer::PointBoard& board;
    int matchLength;  // 0: money play
    bool takes;
  } cases[] = {
      {"money, doubler far ahead", kDoublerWellAhead, 0, false},
      {"money, doubler far behind", kDoublerFarBehind, 0, true},
      {"7 points at 0-0, doubler far ahead", kDoublerWellAhead, 7, false},
      {"7 points at 0-0, doubler far behind", kDoublerFarBehind, 7, true},
  };
  for (const Case& c : cases) {
    // Starting from the saved state keeps a drop or a turned cube in one row from reaching the
    // next.
    engine::Game = saved_;
    engine::Game.Board = testboards::Record(c.board);
    engine::Game.SideToMove = engine::kWhite;
    // The second side is the computer, so white doubles and black has to answer.
    engine::Game.ComputerSide = {false, true};
    engine::Game.ComputerProfile = {engine::DefaultProfile, engine::DefaultProfile};
    engine::Game.RemoteSide = engine::kNoSide;
    engine::Game.CubeValue = 1;
    engine::Game.CubeOwner = engine::kNoSide;
    engine::Game.CubeLimit = 64;
    engine::Game.MatchMode = c.matchLength > 0;
    engine::Game.MatchLength = c.matchLength;
    engine::Game.MatchScore = {0, 0};
    engine::Game.GameDropped = false;

    engine::AnswerDouble();

    // A pass drops the game and leaves the cube at 1; a take keeps the game going, turns the cube
    // to 2 and hands it to the taker, black.
    EXPECT_EQ(!engine::Game.GameDropped, c.takes) << c.what;
    EXPECT_EQ(engine::Game.CubeValue, c.takes ? 2 : 1) << c.what;
    if (c.takes) {
      EXPECT_EQ(engine::Game.CubeOwner, engine::kBlack) << c.what;
    }
  }
}

}  // namespace
