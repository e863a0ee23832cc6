// The real program against the practice server's game service: it logs in
// from the lobby's connection page, shows the players, invites the computer
// opponent, and the lobby hands the match to the board window; whole matches
// are played on the board and the program comes back to the lobby; closing
// the lobby ends the program. Each step is checked in the server's log.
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
#include "app/support/ServerLog.h"
#include "app/support/UserScript.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "platform/Text.h"
#include <QAction>
#include "lobby/Dlginv.h"
#include "components/LFImage.h"
#include "engine/Settings.h"
#include "lobby/Dlgrmatc.h"
#include "board/Vainqeur.h"
#include "board/support/ClickPlayer.h"
#include "engine/Operations.h"
#include <QJsonDocument>
#include <regex>
#include <QJsonObject>
#include <QPointer>
#include "lobby/Dlgserv.h"
#include "lobby/base/Players.h"
#include "net/Connection.h"
#include "net/support/ServerProcess.h"
#include "support/Patience.h"
#include "ui_Dlginv.h"
#include "ui_Dlgrmatc.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::AnswerTheMatchNotice;
using apptest::EnvVar;
using apptest::InviteFromLobby;
using apptest::LobbyShowsPlayer;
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
                             QStringList{"--model", "--log", QString::fromStdString(server.Path("server.jsonl")),
                                         "--max-seconds", testsupport::kServerSeconds} +
                                 ServerArguments(),
                             "game"));
    practice = std::make_unique<EnvVar>("DICEBROOK_PRACTICE_SERVER", "127.0.0.1:" + std::to_string(server.Port()));
  }
  void TearDown() override {
    if (getenv("LOBBY_LOG") && HasFailure()) fprintf(stderr, "%s\n", server.Read("server.jsonl").c_str());
    ProgramRun::TearDown();
  }
  virtual QStringList ServerArguments() const { return {}; }
  // The program as main() runs it, with the real lobby; the lobby's results
  // are noted and, with `endAtMatch`, the program ends once the first match
  // is handed to the board window.
  int RunProgram(bool endAtMatch = true) {
    board::InitGlobalUnit();
    app::InstallProgramOperations();
    board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
    const auto lobby = board::Parts.RunLobby;
    board::Parts.RunLobby = [this, lobby, endAtMatch](QWidget* board) {
      const int result = lobby(board);
      results.push_back(result);
      if (result == 1 && endAtMatch) {
        opponent = engine::Game.OpponentName;
        names = engine::Game.PlayerName;
        computerSide = engine::Game.ComputerSide;
        stopCaption = board->findChild<QAction*>("Arrt1")->text();
        boardPlace = board->pos();
        auto* banner = board->findChild<components::TLFimage*>("LFImage1");
        boardBannerShown = !banner->isHidden();
        // The banner's picture is fed in as the loop runs.
        EXPECT_TRUE(QTest::qWaitFor([banner] { return banner->ImagesCompleted() > 0; }, testsupport::kPatienceMs));
        boardBannerPicture = banner->PictureSize();
        lobbyBannerShown = !lobby::ServDlg->ui->LFImage1->isHidden();
        stopExpected = platform::ToQString(engine::MsgText(287));
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
      }
      return result;
    };
    board::TMainForm form({"dicebrook"}, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
      return std::nullopt;
    });
    testsupport::Backstop backstop("the program");
    return QApplication::exec();
  }
  bool Logged(const std::string& direction, const std::string& text) {
    const std::string log = server.Read("server.jsonl");
    return log.find("\"dir\": \"" + direction + "\"") != std::string::npos && log.find(text) != std::string::npos;
  }
  static void LogIn(UserScript& user) { apptest::LogInFromLobby(user, "Tester", "secret"); }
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
  QPoint boardPlace;
  bool boardBannerShown = false, lobbyBannerShown = true;
  QSize boardBannerPicture;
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

// While the lobby shows, the board waits off screen and the banner is the
// lobby's; for the match the board comes back to its stored place and the
// banner goes back to it.
TEST_F(LobbyOnline, TheBoardStepsAsideForTheLobbyAndComesBackToItsPlaceWithTheBanner) {
  Settings("Tester", 1, "Xprinc=30\r\nYprinc=20\r\n");
  UserScript user;
  LogIn(user);
  user.When([] { return LobbyShowsPlayer("Quillmarble"); }, [] {
    EXPECT_LE(board::MainForm->x(), -10000 + 10);  // a frame's width either way
    EXPECT_TRUE(board::MainForm->findChild<QWidget*>("LFImage1")->isHidden());
    components::TLFimage* banner = lobby::ServDlg->ui->LFImage1;
    EXPECT_FALSE(banner->isHidden());
    EXPECT_TRUE(banner->HasPicture());
  });
  InviteFromLobby(user, "Quillmarble");
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button4, Qt::LeftButton); });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), 5u);
  EXPECT_EQ(results, (std::vector<int>{1}));
  EXPECT_EQ(boardPlace, QPoint(30, 20));
  EXPECT_EQ(engine::Settings::Display::Xprinc, 30);
  EXPECT_EQ(engine::Settings::Display::Yprinc, 20);
  EXPECT_TRUE(boardBannerShown);
  EXPECT_FALSE(lobbyBannerShown);
  // The program's first banner, as the file holds it.
  const QImage first(QString::fromStdString((program / "DATA" / "INIT.GIF").string()));
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(boardBannerPicture, first.size());
}

// Connected, the lobby asks before it goes; a no keeps it, a yes leaves the
// server and ends the program.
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
  EXPECT_EQ(results, (std::vector<int>{4}));
  EXPECT_TRUE(Logged("C>S", "@See:|"));
  EXPECT_TRUE(Logged("C>S", "@Leave:|"));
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
  EXPECT_EQ(results, (std::vector<int>{4}));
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
  EXPECT_EQ(results, (std::vector<int>{4}));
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

namespace {

// The user's hands while matches are played: the side of the user (side 1)
// is played on the board by clicks, each play the computer player's choice;
// each game's result dialog is read and left as a user leaves it (the next
// game while the match goes on, else back to the lobby), a double is taken
// and the match's notices are answered.
class MatchHands {
 public:
  MatchHands() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  std::vector<QString> resultLines;  // the winner line of each result dialog
  std::vector<QString> boxes;        // the texts of the other boxes answered
  int userTurns = 0;
  int refused = 0;
  // At the start of this turn of the user (counted from 1), the user stops
  // the match instead of rolling.
  int stopAtTurn = 0;

 private:
  void Tick() {
    board::TMainForm* form = board::MainForm;
    if (!form) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (modal == lobby::ServDlg || modal == lobby::InvDlg || modal == lobby::RMatchDlg) return;
      if (apptest::QuitQuestionShown()) return;  // the user's own to answer
      if (auto* result = qobject_cast<board::TDlgVainqeur*>(modal)) {
        if (result->isVisible() && resultShown_ != result) {
          resultShown_ = result;
          resultLines.push_back(result->findChild<QLabel*>("Label7")->text());
          auto* next = result->findChild<QPushButton*>("Button5");
          auto* stop = result->findChild<QPushButton*>("Button4");
          QPushButton* button = next->isEnabled() ? next : stop;
          QTimer::singleShot(0, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        }
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        QString text;
        for (QLabel* label : dialog->findChildren<QLabel*>()) text += label->text() + " ";
        boxes.push_back(text);
        dialog->done(1);  // a take, a yes, an OK
      }
      return;
    }
    if (!form->isVisible() || (lobby::ServDlg && lobby::ServDlg->isVisible())) return;
    if (engine::GameStepBusy || engine::ThinkingBusy) return;
    const engine::GameState& g = engine::Game;
    if (!engine::IsLocalHumanSide(g.SideToMove)) {
      player_.reset();
      return;
    }
    if (!player_) player_ = std::make_unique<boardtest::ClickPlayer>(*form);
    switch (g.GamePhase) {
      case engine::kPhaseStartOfTurn:
        if (stopAtTurn == userTurns + 1) {
          stopAtTurn = 0;
          auto* stop = form->findChild<QWidget*>("SpeedButton28");
          EXPECT_TRUE(stop->isEnabled());
          QTimer::singleShot(0, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
          break;
        }
        player_->NewTurn();
        ++userTurns;
        boardtest::ClickBoard(*form, boardtest::NeutralPlace());  // rolls
        break;
      case engine::kPhaseMoving:
        if (!player_->PlayNextPart()) ++refused;
        break;
      case engine::kPhaseNoMove:
      case engine::kPhaseNewGame: boardtest::ClickBoard(*form, boardtest::NeutralPlace()); break;
      default: break;
    }
  }
  QTimer timer_;
  std::unique_ptr<boardtest::ClickPlayer> player_;
  QPointer<QWidget> resultShown_;
};

// One entry of the server's log.
struct Logged {
  std::string nick, dir, data;
};

std::vector<Logged> ServerLog(const std::string& text) {
  std::vector<Logged> entries;
  for (const QByteArray& line : QByteArray::fromStdString(text).split('\n')) {
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    if (!o.isEmpty())
      entries.push_back({o["nick"].toString().toStdString(), o["dir"].toString().toStdString(),
                         o["data"].toString().toStdString()});
  }
  return entries;
}

// What `nick` sent ("C>S") or was sent ("S>C"), message by message.
std::vector<std::string> Messages(const std::vector<Logged>& log, const std::string& nick, const std::string& dir) {
  std::vector<std::string> out;
  for (const Logged& e : log)
    if (e.nick == nick && e.dir == dir)
      for (const QString& piece : QString::fromStdString(e.data).split('|', Qt::SkipEmptyParts))
        out.push_back(piece.toStdString());
  return out;
}

using apptest::Starting;

class LobbyPlay : public LobbyOnline {
 protected:
  void SetUp() override {
    LobbyOnline::SetUp();
    // Plays are sent at once, and nothing slides or sounds.
    Settings("Tester", 1, "Drag=0\r\n[Help]\r\nAutoSend=1\r\nCancel=0\r\n[Sound]\r\nActif=0\r\n");
  }
  QStringList ServerArguments() const override { return {"--resident", "Marin"}; }

  // From the lobby: invites `name` to an unrated match of `points` points
  // and, once it is accepted, goes to the board.
  static void PlayAMatchWith(UserScript& user, const char* name, int points) {
    InviteFromLobby(user, name);
    user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [points] {
      Ui::TInvDlg& ui = *lobby::InvDlg->ui;
      ui.SpinEdit2->setValue(points);
      ui.RadioButton6->setChecked(true);
      QTest::mouseClick(ui.Button4, Qt::LeftButton);
    });
    user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
              [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  }
  // Back in the lobby after a match, connected, with the match list fetched.
  static bool BackInLobby() {
    return lobby::ServDlg && lobby::ServDlg->isVisible() && lobby::ServDlg->OnLobbyPage() && !lobby::InvDlg &&
           QApplication::activeModalWidget() == lobby::ServDlg;
  }
};

}  // namespace

// The whole visit: a match against the computer opponent, played to its
// result and back in the lobby; then one against a resident player through
// the relay; then the user quits and the program ends.
TEST_F(LobbyPlay, TwoWholeMatchesFromTheLobbyAndBackThenQuitting) {
  MatchHands hands;
  UserScript user;
  LogIn(user);
  PlayAMatchWith(user, "Quillmarble", 1);
  user.When([&hands] { return hands.resultLines.size() == 1 && BackInLobby(); }, [] {});
  PlayAMatchWith(user, "Marin", 1);
  user.When([&hands] { return hands.resultLines.size() == 2 && BackInLobby(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  const int code = RunProgram(false);
  EXPECT_EQ(code, 0) << fatal;
  EXPECT_EQ(user.Done(), 10u);
  EXPECT_EQ(results, (std::vector<int>{1, 1, 4}));
  EXPECT_EQ(hands.refused, 0);
  EXPECT_GT(hands.userTurns, 6);
  for (const QString& box : hands.boxes) ADD_FAILURE() << "box: " << box.toStdString();

  const auto log = ServerLog(server.Read("server.jsonl"));
  const auto sent = Messages(log, "Tester", "C>S");
  const auto invited = std::find(sent.begin(), sent.end(), "@Inv:Marin:20001$");
  ASSERT_NE(invited, sent.end());
  const std::vector<std::string> first(sent.begin(), invited), second(invited, sent.end());
  EXPECT_EQ(Starting(first, "@Play:Quillmarble:20001$").size(), 1u);
  // Each match is one game: its result once, the purge, and the user free
  // again. The computer opponent's match is played by this program alone,
  // the resident's through the relay.
  const std::regex oneGame("@EndG:(0:[123]|[123]:0):N");
  ASSERT_EQ(hands.resultLines.size(), 2u);
  for (const auto* match : {&first, &second}) {
    const auto endGames = Starting(*match, "@EndG:");
    ASSERT_EQ(endGames.size(), 1u);
    EXPECT_TRUE(std::regex_match(endGames[0], oneGame)) << endGames[0];
    EXPECT_EQ(Starting(*match, "@Purge:").size(), 1u);
    EXPECT_GE(Starting(*match, "@Dispo:").size(), 1u);
    // The own score comes second: the winner line names the one who scored.
    const std::string& e = endGames[0];
    const std::string winner = e[8] != '0' ? "Tester" : match == &first ? "Quillmarble" : "Marin";
    EXPECT_EQ(hands.resultLines[match == &first ? 0 : 1].toStdString(), winner + " " + engine::MsgText(20)) << e;
  }
  // The server's end of each match gives the scores in the order of its
  // live line, the user's first, as the user reported them (own second).
  const auto ends = Starting(Messages(log, "Tester", "S>C"), "#EndMatch:");
  ASSERT_EQ(ends.size(), 2u);
  const std::regex endLine("#EndMatch:\\d+:(\\d+)\\D+(\\d+)\\[20001\\]");
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string e = Starting(i == 0 ? first : second, "@EndG:")[0];
    std::smatch m;
    ASSERT_TRUE(std::regex_match(ends[i], m, endLine)) << ends[i];
    EXPECT_EQ(m[1].str(), e.substr(8, 1)) << ends[i] << " " << e;
    EXPECT_EQ(m[2].str(), e.substr(6, 1)) << ends[i] << " " << e;
  }
  EXPECT_TRUE(Starting(first, "@STo").empty());
  EXPECT_GT(Starting(second, "@SToS:").size(), 2u);
  // Both sides report the same result of the relayed match.
  const auto residentSent = Messages(log, "Marin", "C>S");
  EXPECT_EQ(Starting(residentSent, "@EndG:"), Starting(second, "@EndG:"));
  EXPECT_EQ(Starting(residentSent, "@Purge:").size(), 1u);
}

// The user stops a match against the computer opponent; back in the lobby
// the unfinished match is listed, resumed from the unfinished-matches dialog
// through the invitation, and played from its saved position to its end.
TEST_F(LobbyPlay, AnUnfinishedMatchIsResumedAndPlayedToItsEnd) {
  MatchHands hands;
  hands.stopAtTurn = 4;
  UserScript user;
  LogIn(user);
  PlayAMatchWith(user, "Quillmarble", 1);
  user.When([] { return BackInLobby() && lobby::UnfinishedMatches.size() == 1 && !lobby::RMatchDlg; }, [] {
    QTimer::singleShot(0, [] { QTest::mouseClick(lobby::ServDlg->ui->Button25, Qt::LeftButton); });
  });
  user.When([] { return lobby::RMatchDlg && lobby::RMatchDlg->isVisible(); }, [] {
    Ui::TRMatchDlg& ui = *lobby::RMatchDlg->ui;
    ASSERT_EQ(ui.ListBox3->count(), 1);
    EXPECT_EQ(ui.ListBox3->item(0)->text().toStdString(), "801: Quillmarble >0\u00e00[20001]");
    ui.ListBox3->setCurrentRow(0);
    EXPECT_TRUE(ui.Button1->isEnabled());
    QTest::mouseClick(ui.Button1, Qt::LeftButton);
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
    Ui::TInvDlg& ui = *lobby::InvDlg->ui;
    EXPECT_TRUE(ui.RadioButton1->isChecked());  // resume the chosen match
    EXPECT_TRUE(ui.ComboBox1->currentText().startsWith("801:"));
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
  });
  user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  // The list asked again after the match comes back empty.
  user.When([&hands] { return hands.resultLines.size() == 1 && BackInLobby() && lobby::UnfinishedMatches.empty(); },
            [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
  user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  user.Start();
  EXPECT_EQ(RunProgram(false), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(results, (std::vector<int>{1, 1, 4}));
  EXPECT_EQ(hands.refused, 0);
  // The only box: the question of the stop, answered yes.
  ASSERT_EQ(hands.boxes.size(), 1u);
  EXPECT_TRUE(hands.boxes[0].contains(platform::ToQString(engine::MsgText(273)))) << hands.boxes[0].toStdString();

  const auto log = ServerLog(server.Read("server.jsonl"));
  const auto sent = Messages(log, "Tester", "C>S");
  const auto received = Messages(log, "Tester", "S>C");
  // Asked at the login and again back from each match.
  EXPECT_EQ(Starting(sent, "@Match:Tester").size(), 3u);
  const auto resumed = std::find(sent.begin(), sent.end(), "@Replay:801$");
  ASSERT_NE(resumed, sent.end());
  const std::vector<std::string> before(sent.begin(), resumed), after(resumed, sent.end());
  // Stopped: no result, the purge; resumed from the last saved position.
  EXPECT_TRUE(Starting(before, "@EndG:").empty());
  EXPECT_EQ(Starting(before, "@Purge:").size(), 1u);
  // A save at least for each of the user's three turns played.
  const auto savesBefore = Starting(before, "@Save:");
  ASSERT_GE(savesBefore.size(), 3u);
  const auto replays = Starting(received, "#Replay:");
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_EQ(replays[0], "#Replay:Quillmarble:1:0:0:20001:N:801:" + savesBefore.back().substr(6) + "$");
  const auto savesAfter = Starting(after, "@Save:");
  ASSERT_FALSE(savesAfter.empty());
  EXPECT_NE(savesAfter.front(), savesBefore.front());  // not the game's start again
  // Played to its end: one result, the purge, free again.
  const auto endGames = Starting(after, "@EndG:");
  ASSERT_EQ(endGames.size(), 1u);
  EXPECT_TRUE(std::regex_match(endGames[0], std::regex("@EndG:(0:[123]|[123]:0):N"))) << endGames[0];
  EXPECT_EQ(Starting(after, "@Purge:").size(), 1u);
  EXPECT_GE(Starting(after, "@Dispo:").size(), 1u);
}
