// The result dialog under the program's own installation: its score report
// reaches the network client, and the server's messages about the opponent
// reach the open dialog.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "board/MainForm.h"
#include "board/Vainqeur.h"
#include "engine/GameState.h"
#include "engine/PlayerFiles.h"
#include "engine/Operations.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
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
              user.Start();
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

// The opponent leaves during a match. The position goes to the server as
// one saved during the move only while the user is moving; not between
// turns, not after the game, not while the result dialog shows: a resumed
// match starts from the saved position.
TEST_F(ResultWiring, AnOpponentLeavingSavesThePositionOnlyDuringTheUsersMove) {
  struct Case {
    const char* what;
    int phase;
    bool resultShown;
    bool saved;
  };
  const Case cases[] = {
      {"moving", engine::kPhaseMoving, false, true},
      {"between turns", engine::kPhaseStartOfTurn, false, false},
      {"after the game", engine::kPhaseEnded, false, false},
      {"result dialog", engine::kPhaseMoving, true, false},
  };
  std::vector<std::string> saves[std::size(cases)];
  EXPECT_EQ(Run([&] {
              const auto transport = net::Outgoing.Raw;
              // The transport comes back however this run ends.
              struct Restore {
                std::function<void(const std::string&)> raw;
                ~Restore() { net::Outgoing.Raw = raw; }
              } restore{transport};
              std::vector<std::string>* sent = nullptr;
              net::Outgoing.Raw = [&](const std::string& bytes) {
                if (sent && bytes.starts_with("@Save:")) sent->push_back(bytes);
                transport(bytes);
              };
              for (std::size_t i = 0; i < std::size(cases); ++i) {
                const Case& c = cases[i];
                engine::GameState& g = engine::Game;
                g.PlayerName = {"Tester", "Bob"};
                g.OpponentName = "Bob";
                g.RemoteSide = engine::kBlack;
                g.ProtocolVersion = 20;
                g.MatchMode = true;
                g.MatchLength = 5;
                g.MatchScore = {1, 2};
                g.SideToMove = engine::kWhite;
                g.CubeValue = 1;
                g.GameValue = 1;
                g.GamePhase = static_cast<engine::GamePhaseValue>(c.phase);
                sent = &saves[i];
                bool left = false;
                apptest::UserScript user;
                auto leave = [&] {
                  net::ReceiveServerData("#Add:Bob:1500/10:M TFR|#Leave:Bob|");
                  left = true;
                };
                // The notice of the opponent's leaving is answered.
                auto answerNotice = [&] {
                  user.When([&] { return left || QApplication::activeModalWidget() &&
                                              QApplication::activeModalWidget()->objectName() == "MessageDlg"; },
                            [&] {
                              if (!left)
                                QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>("Button1"),
                                                  Qt::LeftButton);
                            });
                };
                if (c.resultShown) {
                  user.When([] { return board::DlgVainqeur && board::DlgVainqeur->isVisible(); },
                            [&] { QTimer::singleShot(0, leave); });
                  answerNotice();
                  user.When([&] { return left; }, [] { board::DlgVainqeur->SetModalResult(2); });
                  user.Start();
                  engine::Ops.ShowGameResult();
                } else {
                  answerNotice();
                  user.Start();
                  leave();
                }
                QTRY_VERIFY_WITH_TIMEOUT(user.Done() == user.Size(), 60000);
                g.OpponentName.clear();
                g.MatchMode = false;
                sent = nullptr;
              }
            }),
            0)
      << fatal;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(saves[i].size(), c.saved ? 1u : 0u) << c.what;
    // Taken during the move: the position string ends with "D".
    if (c.saved) EXPECT_TRUE(saves[i][0].ends_with("D|@X:|")) << saves[i][0];
  }
}

}  // namespace
