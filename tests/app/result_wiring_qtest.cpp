// The result dialog under the program's own installation: its score report
// reaches the network client, and the server's messages about the opponent
// reach the open dialog.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/support/ProgramRun.h"
#include "board/Vainqeur.h"
#include "engine/GameState.h"
#include "engine/PlayerFiles.h"
#include "engine/Operations.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Windows.h"
#include "support/ModalScript.h"

namespace {

using ResultWiring = apptest::ProgramRun;

TEST_F(ResultWiring, TheScoreGoesToTheServerAndTheOpponentsLeavingReachesTheDialog) {
  int result = 0;
  bool open = false, newMatchBefore = false, newMatchAfter = true;
  std::string trace;
  EXPECT_EQ(Run([&] {
              // The trace shows commands to an operator who asks for them.
              net::OperatorLevel = 1;
              net::ConnectDlg->CheckBox2->setChecked(true);
              engine::GameState& g = engine::Game;
              g.PlayerName = {"Tester", "Rival"};
              g.OpponentName = "Rival";
              g.RemoteSide = engine::kBlack;
              g.MatchMode = true;
              g.MatchLength = 5;
              g.MatchScore = {3, 2};
              g.SideToMove = engine::kWhite;
              g.CubeValue = 1;
              g.GameValue = 1;
              g.GamePhase = engine::kPhaseEnded;  // as the turn driver leaves it
              QTimer::singleShot(0, [&] {
                open = net::Windows.ResultDialogOpen();
                newMatchBefore = net::Windows.NewMatchButtonEnabled();
                net::Windows.DisableNewMatchButton();
                newMatchAfter = net::Windows.NewMatchButtonEnabled();
                net::Windows.CloseResultDialog(3);
              });
              result = engine::Ops.ShowGameResult();
              trace = net::GetMemoText(net::ConnectDlg->Memo1);
              g.OpponentName.clear();
              net::OperatorLevel = 0;
            }),
            0)
      << fatal;
  EXPECT_TRUE(open);
  EXPECT_TRUE(newMatchBefore);
  EXPECT_FALSE(newMatchAfter);
  EXPECT_EQ(result, 3);
  EXPECT_FALSE(net::Windows.ResultDialogOpen());
  // Side 2 is the opponent: its score first; 4 is match point, so the
  // Crawford game comes next.
  EXPECT_NE(trace.find("S: @EndG:2:4:Y"), std::string::npos) << trace;
}

// Outside a match the pair's statistics are written before the dialog
// shows; a write that fails is retried, and the loop runs meanwhile. A close
// request from the server in that time is kept: the dialog does not wait
// for the user.
TEST_F(ResultWiring, ACloseRequestWhileTheStatisticsAreWrittenIsKept) {
  int result = 0;
  bool shown = false;
  EXPECT_EQ(Run([&] {
              engine::GameState& g = engine::Game;
              g.PlayerName = {"Tester", "Rival"};
              g.OpponentName = "Rival";
              g.RemoteSide = engine::kBlack;
              g.MatchMode = false;
              g.SideToMove = engine::kWhite;
              g.CubeValue = 1;
              g.GameValue = 1;
              g.GamePhase = engine::kPhaseEnded;
              engine::ScoresIndex = 99;  // beyond the file: every write fails
              testsupport::ModalScript user;
              user.When("DlgVainqeur", [&](QWidget* d) {
                shown = true;
                qobject_cast<QDialog*>(d)->done(2);
              });
              user.Start(60000);
              // The request is handled by the first turn of the loop.
              QTimer::singleShot(0, [] { net::Windows.CloseResultDialog(3); });
              result = engine::Ops.ShowGameResult();
              g.OpponentName.clear();
            }),
            0)
      << fatal;
  EXPECT_FALSE(shown);
  EXPECT_EQ(result, 3);
  EXPECT_FALSE(net::Windows.ResultDialogOpen());
}

}  // namespace
