// A finished move against a remote opponent waits for its confirmation,
// under the program's own installation: a right click on the board takes it
// back and nothing reaches the server; played again and confirmed with the
// keypad's Enter, it leaves once through the relay.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/support/ProgramRun.h"
#include "board/MainForm.h"
#include "board/support/ClickPlayer.h"
#include "engine/GameModel.h"
#include "engine/GameRecordLink.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "support/ModalSteps.h"
#include "ui_Main.h"
#include "support/Patience.h"

namespace {

using engine::Game;
using MoveConfirmation = apptest::ProgramRun;

TEST_F(MoveConfirmation, ARightClickTakesBackTheWaitingMoveAndEnterSendsIt) {
  std::vector<std::string> sent, sentAfterRightClick;
  bool backAtStart = false, stillMoving = false, rightClicked = false, entered = false, opponentsTurn = false;
  EXPECT_EQ(Run([&] {
              board::TMainForm& form = *board::MainForm;
              Ui::TMainForm& ui = *form.ui;
              form.show();
              form.LayoutBoard();
              net::Outgoing.Command = [&](const std::string& t) { sent.push_back(t); };
              net::Outgoing.Raw = [&](const std::string& t) { sent.push_back(t); };
              engine::Settings::Help::AutoSend = false;
              // The new game's start position; side 1 has rolled 3 and 1.
              Game.PlayerName = {"Tester", "Rival"};
              Game.OpponentName = "Rival";
              Game.RemoteSide = engine::kBlack;
              net::OpponentSessionId = "42";
              engine::RecordRestart();
              engine::RecordAddPosition(engine::kWhite);
              engine::RecordStoreDice(3, 1);
              Game.SideToMove = engine::kWhite;
              Game.Dice = {3, 1};
              Game.SelectedDie = 1;
              Game.IsDoublet = false;
              Game.PartMoves = 0;
              Game.MustPlayLarger = false;
              Game.SteppedBack = false;
              engine::SetGamePhase(engine::kPhaseMoving);
              const engine::PointBoard start = engine::MakePointBoard(Game.Board, engine::kWhite);
              auto waiting = [&ui] { return ui.Label16->isVisible(); };
              auto idle = [] { return !engine::GameStepBusy; };

              // 8/5 6/5, then a right click while it waits.
              boardtest::ClickBoard(form, boardtest::CheckerCentre(form, 8, engine::kWhite));
              testsupport::WhenTrue(&form, waiting, [&] {
                rightClicked = true;
                boardtest::ClickBoard(form, boardtest::NeutralPlace(), Qt::RightButton);
                if (engine::ConfirmKey == 0) engine::ConfirmKey = 1;  // lost: end the wait, the case fails
              }, "the move waiting for its confirmation");
              boardtest::ClickBoard(form, boardtest::CheckerCentre(form, 6, engine::kWhite));
              if (!QTest::qWaitFor([&] { return rightClicked && idle(); }, testsupport::kPatienceMs)) return;
              sentAfterRightClick = sent;
              backAtStart = engine::MakePointBoard(Game.Board, engine::kWhite) == start && Game.PartMoves == 0 &&
                            Game.Dice == std::array<std::uint8_t, 2>{3, 1};
              stillMoving = Game.GamePhase == engine::kPhaseMoving && Game.SideToMove == engine::kWhite;

              // The same move, confirmed with the keypad's Enter.
              Game.SelectedDie = 1;
              boardtest::ClickBoard(form, boardtest::CheckerCentre(form, 8, engine::kWhite));
              testsupport::WhenTrue(&form, waiting, [&] {
                entered = true;
                QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
                if (engine::ConfirmKey == 0) engine::ConfirmKey = 2;  // not taken: cancel, the case fails
              }, "the move played again, waiting for its confirmation");
              boardtest::ClickBoard(form, boardtest::CheckerCentre(form, 6, engine::kWhite));
              if (!QTest::qWaitFor([&] { return entered && idle(); }, testsupport::kPatienceMs)) return;
              opponentsTurn = Game.SideToMove == engine::kBlack;
              Game.OpponentName.clear();
              Game.RemoteSide = engine::kNoSide;
            }),
            0)
      << fatal;
  EXPECT_TRUE(rightClicked);
  EXPECT_TRUE(sentAfterRightClick.empty());
  EXPECT_TRUE(backAtStart);
  EXPECT_TRUE(stillMoving);
  EXPECT_TRUE(entered);
  EXPECT_TRUE(opponentsTurn);
  ASSERT_FALSE(sent.empty());
  // The moves once, in the relay's form, to the opponent's session.
  int moves = 0;
  for (const std::string& line : sent) moves += line.rfind("@Save:", 0) != 0;
  EXPECT_EQ(moves, 1) << ::testing::PrintToString(sent);
}

}  // namespace
