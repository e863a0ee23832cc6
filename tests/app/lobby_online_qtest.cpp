// The real program against the practice server's game service: it logs in
// from the lobby's connection page, shows the players, invites the computer
// opponent, and the lobby hands the match to the board window; closing the
// lobby ends the program. Each step is checked in the server's log.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QProcess>

#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "app/ProgramOperations.h"
#include "app/support/ProgramRun.h"
#include "app/support/OtherPlayer.h"
#include "app/support/UserScript.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "platform/Text.h"
#include <QAction>
#include "lobby/Dlginv.h"
#include "lobby/Dlgserv.h"
#include "lobby/base/Players.h"
#include "net/Connection.h"
#include "net/support/ServerProcess.h"
#include "ui_Dlginv.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::AnswerTheMatchNotice;
using apptest::EnvVar;
using apptest::OtherPlayer;
using apptest::ProgramRun;
using apptest::UserScript;
using nettest::ServerProcess;

class LobbyOnline : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    net::Connected = 0;  // what an earlier run in this process left
    net::Connecting = false;
    ASSERT_TRUE(server.Start("practice_server.py",
                             {"--model", "--log", QString::fromStdString(server.Path("server.jsonl")),
                              "--max-seconds", "60"},
                             "game"));
    practice = std::make_unique<EnvVar>("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + std::to_string(server.Port()));
  }
  // The program as main() runs it, with the real lobby; the lobby's results
  // are noted and the program ends once the first one comes back.
  int RunProgram() {
    board::InitGlobalUnit();
    app::InstallProgramOperations();
    board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
    const auto lobby = board::Parts.RunLobby;
    board::Parts.RunLobby = [this, lobby](QWidget* board) {
      const int result = lobby(board);
      results.push_back(result);
      if (result == 1) {
        opponent = engine::Game.OpponentName;
        names = engine::Game.PlayerName;
        computerSide = engine::Game.ComputerSide;
        stopCaption = board->findChild<QAction*>("Arrt1")->text();
        stopExpected = platform::ToQString(engine::MsgText(287));
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      }
      return result;
    };
    board::TMainForm form({"dicebrook"}, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
      return std::nullopt;
    });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
    return QApplication::exec();
  }
  bool Logged(const std::string& direction, const std::string& text) {
    const std::string log = server.Read("server.jsonl");
    return log.find("\"dir\": \"" + direction + "\"") != std::string::npos && log.find(text) != std::string::npos;
  }
  static bool LobbyShowsPlayer(const char* name) {
    return lobby::ServDlg && lobby::ServDlg->OnLobbyPage() && lobby::ServDlg->IndexInLListBox(name) >= 0;
  }
  static void LogIn(UserScript& user) { apptest::LogInFromLobby(user, "Tester", "secret"); }

  // The user selects `name` in the player list and presses "Inviter".
  static void InviteFromLobby(UserScript& user, const char* name) {
    user.When([name] { return LobbyShowsPlayer(name); }, [name] {
      Ui::TServDlg& ui = *lobby::ServDlg->ui;
      ui.LListBox1->setCurrentRow(lobby::ServDlg->IndexInLListBox(name));
      lobby::ServDlg->UpdateControls();
      QTimer::singleShot(0, [&ui] { QTest::mouseClick(ui.Button24, Qt::LeftButton); });
    });
  }
  // Back in the lobby with no invitation dialog: `check`, then the user
  // quits and, still connected, says yes to the quit question.
  static void QuitWhenBackInLobby(UserScript& user, std::function<void()> check) {
    user.When([] { return !lobby::InvDlg && lobby::ServDlg->isVisible(); }, [check] {
      check();
      QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton);
    });
    user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  }

  ServerProcess server;
  std::unique_ptr<EnvVar> practice;
  std::vector<int> results;
  std::string opponent;
  std::array<std::string, 2> names;
  std::array<bool, 2> computerSide{};
  QString stopCaption, stopExpected;
};

}  // namespace

TEST_F(LobbyOnline, ALoginReachesTheLobbyAndAnInvitationOfTheComputerStartsTheMatch) {
  UserScript user;
  LogIn(user);
  user.When([] { return LobbyShowsPlayer("Quillmarble"); }, [] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.LListBox1->setCurrentRow(lobby::ServDlg->IndexInLListBox("Quillmarble"));
    lobby::ServDlg->UpdateControls();
    QTimer::singleShot(0, [&ui] { QTest::mouseClick(ui.Button24, Qt::LeftButton); });
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    Ui::TInvDlg& ui = *lobby::InvDlg->ui;
    EXPECT_FALSE(ui.RadioButton2->isEnabled());  // never rated against the computer
    ui.RadioButton3->setChecked(true);
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 4u);
  EXPECT_EQ(results, (std::vector<int>{1}));
  EXPECT_TRUE(Logged("C>S", "@New:Tester:")) << server.Read("server.jsonl");
  EXPECT_TRUE(Logged("S>C", "#Err:0|"));
  EXPECT_TRUE(Logged("C>S", "@Play:Quillmarble:9999$"));
  EXPECT_EQ(opponent, "Quillmarble");
  EXPECT_EQ(names[0], "Tester");
  EXPECT_EQ(names[1], "Quillmarble");
  EXPECT_EQ(computerSide, (std::array<bool, 2>{false, true}));  // the computer plays the opponent's side
  EXPECT_FALSE(stopExpected.isEmpty());
  EXPECT_EQ(stopCaption, stopExpected);
}

// Connected, the program asks before it ends; a no brings the lobby back.
TEST_F(LobbyOnline, QuittingTheLobbyEndsTheProgram) {
  UserScript user;
  LogIn(user);
  for (bool quit : {false, true}) {
    user.When([] { return LobbyShowsPlayer("Tester") && lobby::ServDlg->isVisible(); },
              [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
    user.When(apptest::QuitQuestionShown, [quit] { apptest::AnswerQuitQuestion(quit); });
  }
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 5u);
  EXPECT_EQ(results, (std::vector<int>{2, 2}));
  EXPECT_TRUE(Logged("C>S", "@See:|"));
}

// Bob invites; the user accepts with a word, the server starts the match and
// its notice, once answered, hands the match to the board window.
TEST_F(LobbyOnline, AnInvitationFromAnotherPlayerIsShownAndAccepted) {
  OtherPlayer bob(server.Port(), "Bob", {"--invite", "Tester:3"});
  UserScript user;
  LogIn(user);
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    Ui::TInvDlg& ui = *lobby::InvDlg->ui;
    EXPECT_EQ(lobby::InvDlg->Page(), lobby::kPageReceived);
    EXPECT_EQ(ui.Label4->text(), "Bob");
    EXPECT_TRUE(ui.Label10->text().startsWith("3 "));
    QTest::keyClicks(ui.Memo3, "avec plaisir");
    QTest::mouseClick(ui.Button3, Qt::LeftButton);
  });
  AnswerTheMatchNotice(user, "Bob");
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 3u);
  EXPECT_EQ(results, (std::vector<int>{1}));
  EXPECT_TRUE(Logged("S>C", "#Inv:Bob:3$"));
  EXPECT_TRUE(Logged("C>S", "@Play:Bob:3$avec plaisir"));
  EXPECT_EQ(opponent, "Bob");
  EXPECT_EQ(names[0], "Tester");
  EXPECT_EQ(names[1], "Bob");
  EXPECT_EQ(computerSide, (std::array<bool, 2>{false, false}));
}

TEST_F(LobbyOnline, AnInvitationToAnotherPlayerIsAcceptedAndTheMatchStarts) {
  OtherPlayer bob(server.Port(), "Bob", {"--accept"});
  UserScript user;
  LogIn(user);
  user.When([] { return LobbyShowsPlayer("Bob") && lobby::ServDlg->ui->LListBox1->count() > 2; }, [] {
    Ui::TServDlg& ui = *lobby::ServDlg->ui;
    ui.LListBox1->setCurrentRow(lobby::ServDlg->IndexInLListBox("Bob"));
    lobby::ServDlg->UpdateControls();
    QTimer::singleShot(0, [&ui] { QTest::mouseClick(ui.Button24, Qt::LeftButton); });
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    Ui::TInvDlg& ui = *lobby::InvDlg->ui;
    EXPECT_TRUE(ui.RadioButton2->isChecked());  // two new players: the match counts
    ui.SpinEdit1->setValue(3);
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
    EXPECT_EQ(lobby::InvDlg->Page(), lobby::kPageWaiting);
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 4u);
  EXPECT_EQ(results, (std::vector<int>{1}));
  EXPECT_TRUE(Logged("C>S", "@Inv:Bob:3$"));
  EXPECT_TRUE(Logged("S>C", "#Play:Bob:3:"));
  EXPECT_EQ(opponent, "Bob");
}

// Bob refuses: the waiting dialog shows his answer, and its button leaves
// the user in the lobby.
TEST_F(LobbyOnline, AnInvitationRefusedByTheOtherPlayerShowsHisAnswer) {
  OtherPlayer bob(server.Port(), "Bob", {"--refuse", "pas ce soir"});
  UserScript user;
  LogIn(user);
  InviteFromLobby(user, "Bob");
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    lobby::InvDlg->ui->SpinEdit1->setValue(5);
    QTest::mouseClick(lobby::InvDlg->ui->Button4, Qt::LeftButton);
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageRefused; }, [] {
    EXPECT_EQ(lobby::InvDlg->ui->Memo4->toPlainText(), "pas ce soir");
    QTest::mouseClick(lobby::InvDlg->ui->Button8, Qt::LeftButton);
  });
  QuitWhenBackInLobby(user, [] { EXPECT_TRUE(lobby::SentInvitations.Lines.empty()); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 6u);
  EXPECT_EQ(results, (std::vector<int>{2}));
  EXPECT_TRUE(Logged("C>S", "@Inv:Bob:5$"));
  EXPECT_TRUE(Logged("S>C", "#Refuse:Bob:5$pas ce soir"));
}

// Bob withdraws his invitation while it is shown: the dialog turns to its
// cancelled page, and leaving it answers nothing.
TEST_F(LobbyOnline, AnInvitationWithdrawnWhileShownAnswersNothing) {
  OtherPlayer bob(server.Port(), "Bob", {"--invite", "Tester:3", "--cancel-after", "2500"});
  UserScript user;
  LogIn(user);
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageReceived; }, [] {
    QTest::keyClicks(lobby::InvDlg->ui->Memo3, "trop tard");
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageCancelled; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button7, Qt::LeftButton); });
  QuitWhenBackInLobby(user, [] { EXPECT_TRUE(lobby::ReceivedInvitations.Lines.empty()); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 5u);
  EXPECT_EQ(results, (std::vector<int>{2}));
  EXPECT_TRUE(Logged("S>C", "#CancelInv:Bob"));
  EXPECT_FALSE(Logged("C>S", "trop tard"));
}

// The user and Bob invite each other at once: Bob's invitation ends the
// user's wait and is shown in its place; accepting it starts the match.
TEST_F(LobbyOnline, CrossingInvitationsShowTheOtherOneWhichStartsTheMatch) {
  OtherPlayer bob(server.Port(), "Bob", {"--cross"});
  UserScript user;
  LogIn(user);
  InviteFromLobby(user, "Bob");
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button4, Qt::LeftButton); });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageReceived; }, [] {
    EXPECT_EQ(lobby::InvDlg->ui->Label4->text(), "Bob");
    QTest::mouseClick(lobby::InvDlg->ui->Button3, Qt::LeftButton);
  });
  AnswerTheMatchNotice(user, "Bob");
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 5u);
  EXPECT_EQ(results, (std::vector<int>{1}));
  EXPECT_TRUE(Logged("S>C", "#Inv:Bob:"));
  EXPECT_TRUE(Logged("C>S", "@Play:Bob:"));
  EXPECT_EQ(opponent, "Bob");
}
