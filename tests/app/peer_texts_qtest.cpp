// The texts that the opponent's program sends through the server, met as a
// user meets them: the real program invites a scripted opponent of the
// practice server, who answers the user's resignation, sends answers to
// questions never asked, or asks a question while a notice is open.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <regex>

#include "app/ProgramOperations.h"
#include "app/support/ProgramRun.h"
#include "app/support/ServerLog.h"
#include "app/support/UserScript.h"
#include "support/Patience.h"
#include "board/MainForm.h"
#include "board/StartUpParts.h"
#include "board/Vainqeur.h"
#include "board/support/ClickPlayer.h"
#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/TurnDriver.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgserv.h"
#include "net/Connection.h"
#include "net/support/ServerProcess.h"
#include "platform/Text.h"
#include "ui_Dlginv.h"
#include "ui_Main.h"
#include "ui_Dlgserv.h"

namespace {

using apptest::UserScript;

using apptest::Starting;

// The text of every label of a box.
QString BoxText(QWidget* box) {
  QString text;
  for (QLabel* label : box->findChildren<QLabel*>()) text += label->text() + " ";
  return text;
}

class PeerTexts : public apptest::ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    net::Connected = 0;
    net::Connecting = false;
    // Plays go at once; nothing slides or sounds.
    Settings("Tester", 1, "Drag=0\r\n[Help]\r\nAutoSend=1\r\nCancel=0\r\n[Sound]\r\nActif=0\r\n");
  }
  // The scripted opponent "Bot" sends `texts` once the match starts ("?P"
  // holds the rest until the user's program sends him a text beginning
  // with P).
  void StartServer(const std::string& texts) {
    server = std::make_unique<nettest::ServerProcess>();
    ASSERT_TRUE(server->Start("practice_server.py",
                             QStringList{"--model", "--log", QString::fromStdString(server->Path("server.jsonl")),
                                         "--max-seconds", "90", "--bot", QString::fromStdString("Bot=" + texts)},
                             "game"));
    practice.reset();  // the earlier visit's server, if any, goes back first
    practice = std::make_unique<apptest::EnvVar>("DICEBROOK_PRACTICE_SERVER",
                                                 "127.0.0.1:" + std::to_string(server->Port()));
  }
  int RunProgram(const std::function<void()>& installed = {}) {
    board::InitGlobalUnit();
    app::InstallProgramOperations();
    if (installed) installed();
    board::Parts.ShowFatal = [this](const QString& text) { fatal = text.toStdString(); };
    board::TMainForm form({"dicebrook"}, [](const std::filesystem::path&) -> std::optional<std::filesystem::path> {
      return std::nullopt;
    });
    testsupport::Backstop backstop("the program");
    return QApplication::exec();
  }

  // From the lobby: an unrated three-point match with Bot, to the board.
  static void StartTheMatch(UserScript& user) {
    apptest::LogInFromLobby(user, "Tester", "secret");
    apptest::InviteFromLobby(user, "Bot");
    user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); }, [] {
      Ui::TInvDlg& ui = *lobby::InvDlg->ui;
      ui.SpinEdit2->setValue(3);
      ui.RadioButton6->setChecked(true);
      QTest::mouseClick(ui.Button4, Qt::LeftButton);
    });
    user.When([] { return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted; },
              [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  }
  // The board is the user's, nothing else open, in `phase`.
  static bool UsersBoard(int phase) {
    board::TMainForm* form = board::MainForm;
    return form && form->isVisible() && !QApplication::activeModalWidget() && !engine::GameStepBusy &&
           engine::Game.GamePhase == phase && engine::IsLocalHumanSide(engine::Game.SideToMove);
  }
  // On his turn the user greets Bot on the board's chat strip; Bot's texts
  // held for it come, the last one the strip line "fin".
  static void GreetAndReadTheTexts(UserScript& user) {
    user.When([] { return UsersBoard(engine::kPhaseStartOfTurn) && board::MainForm->ui->Memo1->isEnabled(); }, [] {
      Ui::TMainForm& ui = *board::MainForm->ui;
      // The relay's label tells that the game start was taken; the status
      // line is left to its own texts.
      auto* relay = board::MainForm->findChild<QLabel*>("Label10");
      EXPECT_TRUE(relay && !relay->isHidden());
      EXPECT_EQ(relay ? relay->text() : QString(), QString::fromUtf8("Prêt"));
      EXPECT_NE(ui.Label3->text(), QString::fromUtf8("Prêt"));
      QTest::mouseClick(ui.Memo1->viewport(), Qt::LeftButton);
      QTest::keyClicks(ui.Memo1, "bonjour");
      QTest::keyClick(ui.Memo1, Qt::Key_Return);
    });
  }
  // The user resigns one game ("simple") with the board's resign button.
  static void ResignOneGame(UserScript& user) {
    // Once Bot's texts are read, the user rolls (a click on the board), then
    // resigns.
    user.When([] {
      return UsersBoard(engine::kPhaseStartOfTurn) && apptest::ListHolds(board::MainForm->ui->ListBox1, "- fin");
    }, [] { boardtest::ClickBoard(*board::MainForm, boardtest::NeutralPlace()); });
    user.When([] {
      auto* resign = board::MainForm->findChild<QWidget*>("SpeedButton29");
      return UsersBoard(engine::kPhaseMoving) && resign->isEnabled();
    }, [] {
      auto* resign = board::MainForm->findChild<QWidget*>("SpeedButton29");
      QTimer::singleShot(0, [resign] { QTest::mouseClick(resign, Qt::LeftButton); });
    });
    user.When([] {
      QWidget* box = QApplication::activeModalWidget();
      return box && box->objectName() == "ResignDlg" && box->isVisible();
    }, [] {
      QWidget* box = QApplication::activeModalWidget();
      box->findChild<QRadioButton*>("RadioButton1")->setChecked(true);
      QTest::mouseClick(box->findChild<QPushButton*>("Button1"), Qt::LeftButton);
    });
  }
  // The game's result is shown: its winner line noted, the match stopped,
  // and from the lobby the user quits.
  void StopAtTheResultAndQuit(UserScript& user) {
    user.When([] {
      auto* result = qobject_cast<board::TDlgVainqeur*>(QApplication::activeModalWidget());
      return result && result->isVisible();
    }, [this] {
      QWidget* result = QApplication::activeModalWidget();
      winnerLine = platform::FromQString(result->findChild<QLabel*>("Label7")->text());
      auto* stop = result->findChild<QPushButton*>("Button4");
      QTimer::singleShot(0, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
    });
    user.When([] {
      return lobby::ServDlg && lobby::ServDlg->isVisible() && !lobby::InvDlg &&
             QApplication::activeModalWidget() == lobby::ServDlg;
    }, [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
    user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  }
  // The user closes the board, which stops the match, says yes to the
  // question, and quits from the lobby.
  static void StopFromTheBoardAndQuit(UserScript& user) {
    user.When([] { return true; }, [] { QTimer::singleShot(0, [] { board::MainForm->close(); }); });
    user.When([] {
      QWidget* box = QApplication::activeModalWidget();
      return box && box->objectName() == "MessageDlg" &&
             BoxText(box).contains(platform::ToQString(engine::MsgText(273)));
    }, [] { QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton*>("Button1"), Qt::LeftButton); });
    user.When([] {
      return lobby::ServDlg && lobby::ServDlg->isVisible() && QApplication::activeModalWidget() == lobby::ServDlg;
    }, [] { QTest::mouseClick(lobby::ServDlg->ui->BitBtn2, Qt::LeftButton); });
    user.When(apptest::QuitQuestionShown, [] { apptest::AnswerQuitQuestion(true); });
  }
  std::vector<std::string> Sent() { return apptest::LoggedMessages(server->Read("server.jsonl"), "C>S", "Tester"); }

  std::unique_ptr<nettest::ServerProcess> server;
  std::unique_ptr<apptest::EnvVar> practice;
  std::string winnerLine;
};

}  // namespace

// The opponent's answers to the user's resignation, and his answers to what
// the user never asked: only an answer to the user's own question, with the
// value asked, counts. Each case is one whole visit: the user resigns one
// game of a three-point match and Bot takes it for one point.
TEST_F(PeerTexts, OnlyAnAnswerToTheUsersOwnQuestionWithItsValueCounts) {
  // The user starts; Bot's texts come when the user greets him.
  const std::string start = "you:5:128:N:Y,?#ModalM:";
  struct Case {
    const char* what;
    std::string texts;
    bool lateClock;  // the user's clock runs two hours while he waits
  };
  const Case cases[] = {
      {"asked, the value asked", start + ",#ModalM:fin,?#Resign:,#ResignOk:1", false},
      {"asked, more than offered first", start + ",#ModalM:fin,?#Resign:,#ResignOk:1000,#ResignOk:3,#ResignOk:1",
       false},
      {"not asked: a yes, an automatic finish, a rematch start",
       start + ",#ResignOk:1,#AutoOk:1,#RevancheF:0,#ModalM:fin,?#Resign:,#ResignOk:1", false},
      {"asked, answered after a long while", start + ",#ModalM:fin,?#Resign:,#ResignOk:1", true},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) {
      // A new program and data folder for each visit.
      TearDown();
      std::filesystem::remove_all(tmp.path() / "program");
      std::filesystem::remove_all(data);
      SetUp();
    }
    first = false;
    winnerLine = "-";
    StartServer(c.texts);
    UserScript user;
    StartTheMatch(user);
    GreetAndReadTheTexts(user);
    ResignOneGame(user);
    StopAtTheResultAndQuit(user);
    user.Start();
    const int code = RunProgram([&c] {
      if (!c.lateClock) return;
      // Once the answer is awaited, every look at the clock is two hours on.
      const auto real = engine::Ops.NowMs;
      auto looks = std::make_shared<int>(0);
      engine::Ops.NowMs = [real, looks] {
        const bool waiting = engine::Game.PendingResign == engine::kPendingResignWaiting;
        return real() + (waiting && ++*looks > 1 ? 7200000 : 0);
      };
    });
    EXPECT_EQ(code, 0) << fatal;
    EXPECT_EQ(user.Done(), user.Size());
    if (getenv("PEER_LOG") && HasFailure()) fprintf(stderr, "%s\n", server->Read("server.jsonl").c_str());
    const auto sent = Sent();
    // One game, resigned for one point: Bot has 1 of 3, the match goes on.
    const auto ends = Starting(sent, "@EndG:");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(std::regex_match(ends[0], std::regex("@EndG:(0:1|1:0):N"))) << ends[0];
    EXPECT_EQ(winnerLine, "Bot " + engine::MsgText(20));  // the game's winner, not the match's
  }
}

// The opponent resigns while a notice of the server is open: his question
// waits for the notice to close and is then put to the user, who says yes.
TEST_F(PeerTexts, TheOpponentsQuestionWaitsForAnOpenNotice) {
  StartServer("you:5:128:N:Y,?#ModalM:,#Display:Bienvenue au club,#Resign:1");
  UserScript user;
  StartTheMatch(user);
  GreetAndReadTheTexts(user);
  std::vector<QString> boxes;
  const auto boxShown = [](const QString& text) {
    return [text] {
      QWidget* box = QApplication::activeModalWidget();
      return box && box->objectName() == "MessageDlg" && box->isVisible() && BoxText(box).contains(text);
    };
  };
  user.When(boxShown("Bienvenue au club"), [&boxes] {
    QWidget* box = QApplication::activeModalWidget();
    boxes.push_back(BoxText(box));
    QTest::mouseClick(box->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  user.When(boxShown(platform::ToQString(lobby::MessageText(197))), [&boxes] {
    QWidget* box = QApplication::activeModalWidget();
    boxes.push_back(BoxText(box));
    QTest::mouseClick(box->findChild<QPushButton*>("Button1"), Qt::LeftButton);  // yes
  });
  StopAtTheResultAndQuit(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  ASSERT_EQ(boxes.size(), 2u);
  const auto sent = Sent();
  std::vector<std::string> answers;
  for (const std::string& m : sent)
    if (m.find("#ResignOk:") != std::string::npos) answers.push_back(m.substr(m.find("#ResignOk:")));
  EXPECT_EQ(answers, (std::vector<std::string>{"#ResignOk:1"}));
  const auto ends = Starting(sent, "@EndG:");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(std::regex_match(ends[0], std::regex("@EndG:(0:1|1:0):N"))) << ends[0];
}

// Bot never answers the user's resignation: the program sleeps while it
// waits, and the user can still stop the match from the board.
TEST_F(PeerTexts, TheWaitForTheAnswerSleeps) {
  StartServer("you:5:128:N:Y,?#ModalM:,#ModalM:fin,?#Resign:,?nothing");
  UserScript user;
  StartTheMatch(user);
  GreetAndReadTheTexts(user);
  ResignOneGame(user);
  int wakes = 0, ticks = 0, wakesAtStart = 0, wakesWhileWaiting = -1;
  QObject counting;  // ends the count with the test
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counting,
                   [&wakes] { ++wakes; });
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  user.When([] { return engine::Game.PendingResign == engine::kPendingResignWaiting; }, [&] {
    wakesAtStart = wakes;
    ticker.start(20);
  });
  // Forty of the ticker's beats: a sleeping loop wakes a few times for each,
  // a spinning one thousands of times.
  user.When([&ticks] { return ticks >= 40; }, [&] {
    wakesWhileWaiting = wakes - wakesAtStart;
    ticker.stop();
  });
  StopFromTheBoardAndQuit(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_GE(wakesWhileWaiting, 0);
  EXPECT_LT(wakesWhileWaiting, 40 * 20) << wakesWhileWaiting << " wake-ups in 40 beats";
  EXPECT_TRUE(Starting(Sent(), "@EndG:").empty());
}

// Bot floods the board's chat strip: it keeps as many lines as the chat
// window's lists, the newest.
TEST_F(PeerTexts, AFloodOnTheStripKeepsItsNewestLines) {
  std::string flood = "you:5:128:N:Y,?#ModalM:";
  for (int i = 0; i < 200; ++i) flood += ",#ModalM:ligne " + std::to_string(i);
  StartServer(flood + ",#ModalM:fin");
  UserScript user;
  StartTheMatch(user);
  GreetAndReadTheTexts(user);
  int lines = 0;
  std::string first;
  user.When([] { return apptest::ListHolds(board::MainForm->ui->ListBox1, "- fin"); }, [&] {
    QListWidget* strip = board::MainForm->ui->ListBox1;
    lines = strip->count();
    first = strip->item(0)->text().toStdString();
  });
  StopFromTheBoardAndQuit(user);
  user.Start();
  EXPECT_EQ(RunProgram(), 0) << fatal;
  EXPECT_EQ(user.Done(), user.Size());
  EXPECT_EQ(lines, 150);
  EXPECT_EQ(first, "- ligne 51");  // the user's greeting and the oldest 50 went
}
