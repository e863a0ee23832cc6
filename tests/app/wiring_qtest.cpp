// The program's own installation of the operations, run as main() runs it:
// each operation that has a real counterpart reaches it, so a default that
// was never replaced fails here.
#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/ProgramOperations.h"
#include "board/MainForm.h"
#include "board/MesDlg2.h"
#include "board/StartUpParts.h"
#include "engine/Cube.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "engine/Settings.h"
#include "engine/ShowMessage.h"
#include "lobby/Actions.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "components/DialogFont.h"
#include "components/LangDlg.h"
#include "components/MessageDlg.h"
#include "ui_Dlglang.h"
#include "components/Translate.h"
#include "net/Dispatcher.h"
#include "net/Login.h"
#include "net/Notices.h"
#include "net/ServerProtocol.h"
#include "platform/Dialog.h"
#include "app/support/ProgramRun.h"
#include "platform/Text.h"
#include "support/Patience.h"
#include "ui_Main.h"

namespace {

using apptest::ProgramRun;
namespace Settings = engine::Settings;

using ProgramWiring = ProgramRun;

// The ring and the flag are given wrong values before the start, so the checks in the callback
// hold only if the start-up resets both. The line stored at the end of the callback must be gone
// once Run has returned and the form is destroyed.
TEST_F(ProgramWiring, TheNetworkUnitStartsAndEndsWithTheProgram) {
  net::FetchUnfinished = false;
  net::ControlRing.Store("Left over");
  bool startedEmpty = false, pendingLine = false;
  EXPECT_EQ(Run([&] {
              startedEmpty = net::ControlRing.Empty() && net::FetchUnfinished;
              // The check for text keeps two empty strings from passing as equal if message 185
              // were not loaded yet.
              pendingLine = !lobby::PendingListText.empty() && lobby::PendingListText == engine::MsgText(185);
              net::ControlRing.Store("Unread at the end");
            }),
            0)
      << fatal;
  EXPECT_TRUE(startedEmpty);
  EXPECT_TRUE(pendingLine);
  EXPECT_TRUE(net::ControlRing.Empty());  // freed with the board window
}

// The board hides itself while the lobby runs: a notice closed then, with
// or without an owner, leaves the lobby open and its result as it was set.
TEST_F(ProgramWiring, ANoticeClosedWhileTheLobbyRunsKeepsTheLobbysResult) {
  // The first pass shows the notice through the engine's operation, the second through a message
  // dialog made with no parent.
  for (bool owned : {true, false}) {
    int result = -1;
    bool boardHidden = false;
    EXPECT_EQ(Run([&] {
                boardHidden = board::MainForm && !board::MainForm->isVisible();
                platform::Dialog lobby(board::MainForm);
                lobby.SetModalToOwner();
                // Both timers are queued before the call that blocks. The outer one fires inside
                // lobby.exec(), the inner one inside the notice's own loop, where the notice is
                // the active modal window and can be closed.
                QTimer::singleShot(0, &lobby, [&] {
                  QTimer::singleShot(0, [] {
                    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->done(1);
                  });
                  if (owned) engine::Ops.ShowMessage("Match en 3 points contre Bob.", 4);
                  else components::TMessageDlg(nullptr).Run("Match en 3 points contre Bob.", 4);
                  lobby.SetModalResult(platform::mrOk);
                });
                // If the lobby is still open after the patience time it ends with 99, so the
                // comparison with mrOk fails instead of the test hanging. The dialog is the
                // timer's context, so the timer cannot fire after the dialog is gone.
                QTimer::singleShot(testsupport::kPatienceMs, &lobby, [&] { lobby.SetModalResult(99); });
                result = lobby.exec();
              }),
              0)
        << fatal;
    EXPECT_TRUE(boardHidden);
    EXPECT_EQ(result, platform::mrOk) << owned;
  }
}

// Every dialog takes the dialog font the board registered: the language
// question and a message box of the start-up, before the long-lived dialogs
// exist, and the board's own dialogs, which PlaceDialog places.
TEST_F(ProgramWiring, EveryDialogTakesTheRegisteredDialogFont) {
  Settings("Tester", 0);  // the language is asked
  QString face, language, startUpBox, about;
  std::vector<QFont> longLived;  // the lobby and the chat window
  QTimer poll;
  poll.setInterval(20);
  // The language question opens during the start-up, before the callback of Run is reached, so a
  // timer has to find it from within the dialog's own loop. The poll stops at the first sighting,
  // so the question is answered once.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = modal && modal->objectName() == "LangDlg" ? static_cast<components::TLangDlg*>(modal) : nullptr;
    if (!dialog) return;
    poll.stop();
    face = components::DialogFontFamily;
    language = dialog->font().family();
    // Queued before ShowGameMessage blocks, so it runs while the box is open. Escape closes the
    // box, and the click on the language dialog can then follow.
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_TRUE(box && box->objectName() == "MessageDlg");
      startUpBox = box->font().family();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    engine::ShowGameMessage("Before the dialogs", engine::kMsgKindInformation);
    QTest::mouseClick(dialog->ui->Button1, Qt::LeftButton);
  });
  poll.start();
  EXPECT_EQ(Run([&] {
              longLived = {lobby::ServDlg->font(), lobby::ChatDlg->font()};
              // The About box also blocks its caller, so its font is read and the box closed from
              // a timer queued before the click.
              QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                about = box->font().family();
                box->done(1);
              });
              board::MainForm->SpeedButton37Click();  // the About box
            }),
            0)
      << fatal;
  // The family is pinned by name here, because the comparisons that follow would also hold if all
  // the windows shared the same wrong font.
  EXPECT_EQ(face, QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(language, face);
  EXPECT_EQ(startUpBox, face);
  EXPECT_EQ(about, face);
  // An empty list, left behind if the callback never ran, would make the loop below pass without
  // checking anything.
  ASSERT_EQ(longLived.size(), 2u);
  for (const QFont& font : longLived) EXPECT_EQ(font.family(), face);
}

// Tester plays a five-point match against side 1, which is the computer's. The values are copied
// into locals inside the callback, since the board window and its labels no longer exist when Run
// returns.
TEST_F(ProgramWiring, AServerMatchAgainstTheComputerSetsUpItsPlayersAndHeader) {
  std::string title, score1, score2, name1, name2;
  int nameWidth = 0;
  bool doubleEnabled = true;
  engine::ComputerPlayerRecord opponentProfile;
  std::optional<engine::ScoresRecord> pair;
  EXPECT_EQ(Run([&] {
              engine::GameState& g = engine::Game;
              g.PlayerName = {"Tester", "Quillmarble"};
              g.OpponentName = "Quillmarble";
              g.ComputerSide = {false, true};
              // Reset to a newly constructed record, so the weights compared later must have been
              // put there by StartServerMatch.
              g.ComputerProfile[1] = engine::ComputerPlayerRecord{};
              g.RemoteSide = engine::kBlack;
              g.ServerMatchLength = 5;
              Ui::TMainForm* ui = board::MainForm->ui;
              // Enabled on purpose: a false value read afterwards then shows that starting the
              // match disabled it.
              ui->Double1->setEnabled(true);
              // A failed ASSERT leaves just this lambda. The program still runs to its end, and
              // the checks after Run then see the initial values.
              ASSERT_TRUE(engine::StartServerMatch());
              title = board::MainForm->windowTitle().toStdString();
              score1 = ui->Label13->text().toStdString();
              score2 = ui->Label11->text().toStdString();
              name1 = ui->Label1->text().toStdString();
              name2 = ui->Label2->text().toStdString();
              nameWidth = ui->Label2->width();
              doubleEnabled = ui->Double1->isEnabled();  // a new game waits for its first turn
              opponentProfile = g.ComputerProfile[1];
              pair = engine::ReadScoresRecordAt(engine::ScoresIndex);
              g.OpponentName.clear();
            }),
            0)
      << fatal;
  // The part before the spaces is left open. The zeros are the opening scores and the 5 in
  // brackets is ServerMatchLength.
  EXPECT_NE(title.find("       Tester:0 / Quillmarble:0 [5]"), std::string::npos) << title;
  EXPECT_EQ(score1, "0");
  EXPECT_EQ(score2, "0");
  EXPECT_EQ(name1, "Tester");
  EXPECT_EQ(name2, "Quillmarble");
  EXPECT_EQ(nameWidth, 97);
  EXPECT_FALSE(doubleEnabled);
  // The computer's side plays with the default profile, not zero weights.
  EXPECT_EQ(opponentProfile.R, engine::DefaultProfile.R);
  // Equality alone would also hold if DefaultProfile were itself still all zeros.
  EXPECT_NE(opponentProfile.R[0], 0.0);
  ASSERT_TRUE(pair.has_value());
  EXPECT_EQ(pair->Name[0], "Tester");
  EXPECT_EQ(pair->Name[1], "Quillmarble");
  // Only the human side enters the list of human players.
  const std::string humans = apptest::ReadFile(data / "DATA" / "Humans.dat");
  EXPECT_NE(humans.find("Tester"), std::string::npos);
  EXPECT_EQ(humans.find("Quillmarble"), std::string::npos);
}

// ShowGameMessage gives 1 for a notice that is held back and 0 for one that is shown. With speed 4
// the two results are 1 and then 0; with speed 0 they are 1 and 1. The second pass catches an
// AnswerDouble that switches notices on afterwards instead of restoring the user's choice.
TEST_F(ProgramWiring, NoticesWaitForTheOpponentsCubeAnswerAndComeBackAsTheUserHadThem) {
  for (int speed : {4, 0}) {
    int duringWait = -1, afterwards = -1;
    EXPECT_EQ(Run([&] {
                engine::GameState& g = engine::Game;
                g.PlayerName = {"Tester", "Remote"};
                g.OpponentName = "Remote";
                g.RemoteSide = engine::kBlack;
                g.SideToMove = engine::kWhite;
                g.CubeValue = 1;
                g.CubeLimit = 64;
                Settings::Help::MesSpeed = speed;
                // Inside the wait for the opponent's answer, who accepts.
                engine::Ops.WaitCubeAnswer = [&] {
                  duringWait = engine::ShowGameMessage("pending", engine::kMsgKindNotice);
                  return 1;
                };
                engine::AnswerDouble();
                afterwards = engine::ShowGameMessage("later", engine::kMsgKindNotice);
                g.OpponentName.clear();
              }),
              0)
        << fatal;
    EXPECT_EQ(duringWait, 1) << speed;                     // no notice over the wait
    EXPECT_EQ(afterwards, speed > 0 ? 0 : 1) << speed;  // shown again only when they were on
  }
}

TEST_F(ProgramWiring, ClosingStopsAMatchFirstAndAsksBeforeLeavingTheServer) {
  std::vector<std::string> questions;
  bool firstClose = true, secondClose = false, backToLobby = false;
  int connectedAfter = -1;
  EXPECT_EQ(Run([&] {
              // Records each question and answers 1 without opening a box, so the order of the
              // questions can be checked and nothing waits for a click.
              engine::Ops.RunMessageBox = [&](const std::string& text, int) {
                questions.push_back(text);
                return 1;
              };
              engine::Game.OpponentName = "Remote";
              net::Connected = 1;
              // The server answers the purge that stopping the match sends.
              QTimer::singleShot(0, [] { net::DispatchServerMessage("Purge:"); });
              firstClose = board::MainForm->FormCloseQuery();
              backToLobby = engine::Game.BackToLobby && engine::Game.OpponentName.empty();
              secondClose = board::MainForm->FormCloseQuery();
              connectedAfter = net::Connected;
            }),
            0)
      << fatal;
  EXPECT_FALSE(firstClose);  // the match is stopped instead
  EXPECT_TRUE(backToLobby);
  EXPECT_TRUE(secondClose);
  EXPECT_EQ(connectedAfter, 0);
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], engine::MsgText(273));
  // Just the beginning is compared, since the program's name follows message 57 in the full
  // question.
  EXPECT_EQ(questions[1].rfind(engine::MsgText(57), 0), 0u) << questions[1];
  // TearDown does not reset this global, so a close that failed to disconnect would otherwise
  // carry over into the next test.
  net::Connected = 0;
}

TEST_F(ProgramWiring, TheLoginDescribesThisScreenTheSkinInUseAndTheClientId) {
  // Replaces the settings file that SetUp wrote. ResolutionN=3 should come back as the skin number
  // and IdPub=X9 as the ending of the description.
  Settings("Tester", 1, "ResolutionN=3\r\n", "IdPub=X9\r\n");
  std::string info;
  EXPECT_EQ(Run([&] { info = net::ClientInformation(); }), 0) << fatal;
  const int width = QGuiApplication::primaryScreen()->geometry().width();
  // On a screen 1920 pixels wide the text has to begin with "40_32-1920-3-".
  EXPECT_EQ(info.rfind("40_32-" + std::to_string(width) + "-3-", 0), 0u) << info;
  EXPECT_TRUE(info.ends_with("-X9")) << info;
}

TEST_F(ProgramWiring, AnAcceptedRenameIsTheLoginOfTheNextStart) {
  bool quitting = false;
  EXPECT_EQ(Run([&] {
              engine::Ops.RunMessageBox = [](const std::string&, int) { return 1; };
              // Set before the reply is dispatched, because the message carries a code and no
              // name. Run is expected to give 1 here and not 0, as the accepted rename makes the
              // program quit.
              net::RequestedNickname = "Renamed";
              net::DispatchServerMessage("RenameP:0");
              quitting = engine::Ops.Quitting();
            }),
            1)
      << fatal;
  EXPECT_TRUE(quitting);  // the user starts the program again under the new name
  const std::string ini = apptest::ReadFile(data / "QUILLM.INI");
  EXPECT_NE(ini.find("Login=Renamed"), std::string::npos) << ini;
  // The old entry must be gone as well, which rules out a second Login line written beside the
  // first.
  EXPECT_EQ(ini.find("Login=Tester"), std::string::npos) << ini;
}

TEST_F(ProgramWiring, TheWelcomeScreenShownBeforeTheLanguageIsKnownFindsTheTranslations) {
  // The empty login brings up the welcome screen, and language 0 leaves the language undecided.
  Settings("", 0);
  std::string archiveAtWelcome;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "PresDlg" || !w->isVisible()) continue;
      poll.stop();
      archiveAtWelcome = components::ArchivePath;
      w->close();  // the user leaves without a nickname
      // Leaves the loop at once, since the list is a snapshot and its pointers may be stale after
      // a window has closed.
      return;
    }
  });
  poll.start();
  // Run accepts an empty callback, and this start is expected to end before the lobby in any case.
  EXPECT_EQ(Run(nullptr), 1);  // no nickname chosen: the program ends
  EXPECT_EQ(archiveAtWelcome, (program / "DATA" / "US.DAT").string());
}

TEST_F(ProgramWiring, TheChatStaysOpenWhileTheConnectionLogShows) {
  std::vector<bool> enabled;
  EXPECT_EQ(Run([&] {
              Ui::TMainForm* ui = board::MainForm->ui;
              engine::Game.OpponentName = "Quillmarble";
              // The third pass hides the log again, which shows that the chat's state follows the
              // log both ways and does not simply stay enabled. LayoutBoard is called after each
              // change so that the state is worked out anew.
              for (bool logShown : {false, true, false}) {
                net::ConnectDlg->setVisible(logShown);
                board::MainForm->LayoutBoard();
                enabled.push_back(ui->Memo1->isEnabled() && ui->ListBox1->isEnabled());
              }
              engine::Game.OpponentName.clear();
            }),
            0)
      << fatal;
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

TEST_F(ProgramWiring, AfterTheLoginAnExceptionGoesToTheConnectionLog) {
  for (const char* first : {"dicebrook", "ZRW"}) {
    bool before = true, after = false;
    std::string errors, protocol;
    EXPECT_EQ(Run(
                  [&] {
                    before = app::ExceptionLoggerInstalled();
                    net::LoginUi.InstallExceptionHandler();  // what an accepted login does
                    after = app::ExceptionLoggerInstalled();
                    if (!after) return;  // the developer switch keeps the platform's default box
                    net::OperatorLevel = 1;
                    for (QCheckBox* box : {net::ConnectDlg->CheckBox1, net::ConnectDlg->CheckBox3}) box->setChecked(true);
                    app::HandleException("bad thing");
                    errors = net::GetMemoText(net::ConnectDlg->Memo2);
                    protocol = net::GetMemoText(net::ConnectDlg->Memo1);
                    // Put back by hand, because TearDown leaves this global alone and a second
                    // pass follows.
                    net::OperatorLevel = 0;
                  },
                  {"dicebrook", first}),
              0)
        << fatal;
    EXPECT_FALSE(before) << first;
    // With "dicebrook" as the argument the logger must be installed, with "ZRW" it must not.
    EXPECT_EQ(after, std::string(first) != "ZRW") << first;
    // In that pass the callback returned early, so both texts are empty and there is nothing to
    // search.
    if (!after) continue;
    EXPECT_NE(errors.find("##Except :bad thing"), std::string::npos) << errors;
    EXPECT_NE(protocol.find("##Except :bad thing"), std::string::npos) << protocol;
  }
}

TEST_F(ProgramWiring, TheTimedNoticeIsAsWideAsItsTextAndCentredOverTheLobby) {
  QRect notice, lobbyFrame;
  int textWidth = 0;
  EXPECT_EQ(Run([&] {
              lobby::ServDlg->show();  // as the lobby cycle shows it
              const std::string text = "A notice long enough to be wider than the form it came in";
              engine::ShowGameMessage(text, engine::kMsgKindNotice);
              // The notice does not block its caller, so its place can be read directly after the
              // call, with no timer needed.
              board::TMesDLg2* n = board::MainForm->MesDLg2;
              notice = n->frameGeometry();
              textWidth = n->findChild<QLabel*>("Label1")->fontMetrics().horizontalAdvance(QString::fromStdString(text));
              lobbyFrame = lobby::ServDlg->geometry();
              lobby::ServDlg->hide();
            }),
            0)
      << fatal;
  // A text 400 pixels wide needs a notice 420 wide.
  EXPECT_EQ(notice.width(), textWidth + 20);
  EXPECT_LE((notice.center() - lobbyFrame.center()).manhattanLength(), 2) << notice.center().x() << "," << notice.center().y();
}

// A returning user (no first-connection screens) finds the stored login in
// the lobby as the lobby cycle fills it.
TEST_F(ProgramWiring, AReturningUserFindsTheStoredLoginInTheLobby) {
  struct Case {
    const char* askPass;
    const char* password;  // shown in the password field
    bool askBox;           // "ask for the password at each start"
  };
  // The same password is stored in both cases. AskPass=1 shows it and leaves the box clear;
  // AskPass=0 leaves the field empty and ticks the box.
  for (const Case c : {Case{"1", "s3cret", false}, Case{"0", "", true}}) {
    // A clear value as older versions stored it is read as the password.
    Settings("Returning", 1, {}, std::string("Pass=s3cret\r\nAskPass=") + c.askPass + "\r\n");
    // These globals outlive a run, so the first pass could otherwise supply what the second is
    // meant to read from the settings.
    net::LoginName.clear();
    net::LoginPassword.clear();
    net::SavePassword = false;
    QString nick, password;
    // Starts as the opposite of the expected value, so the check fails if the box is never read.
    bool askBox = !c.askBox;
    EXPECT_EQ(Run([&] {
                // Emptied first, so the name found later must have been filled in by
                // RunLobbyCycle.
                lobby::ServDlg->findChild<QLineEdit*>("Edit1")->clear();
                // RunLobbyCycle does not return until the lobby closes, so the fields are read
                // from inside its loop, and CloseLobby then lets it end.
                QTimer::singleShot(0, [&] {
                  nick = lobby::ServDlg->findChild<QLineEdit*>("Edit1")->text();
                  password = lobby::ServDlg->findChild<QLineEdit*>("Edit2")->text();
                  askBox = lobby::ServDlg->findChild<QCheckBox*>("CheckBox4")->isChecked();
                  lobby::CloseLobby(2);
                });
                lobby::RunLobbyCycle(board::MainForm);
              }),
              0)
        << fatal;
    EXPECT_EQ(nick, "Returning") << c.askPass;
    EXPECT_EQ(password, QString(c.password)) << c.askPass;
    EXPECT_EQ(askBox, c.askBox) << c.askPass;
  }
}

// The modal box in the dialog font, over the visible lobby, else on the
// board's centre, and on the screen's centre while the board is off it.
TEST_F(ProgramWiring, TheMessageBoxIsInTheDialogFontOverTheLobbyOrTheBoard) {
  struct Seen {
    QRect box;
    QString family;
  };
  // Opens one box and notes its frame and font. The timer is queued before the blocking call and
  // closes the box with Escape, for which ShowGameMessage must return 2. The reference to `seen`
  // stays valid because the call outlasts the timer.
  auto show = [](Seen& seen) {
    QTimer::singleShot(0, [&seen] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_TRUE(box && box->objectName() == "MessageDlg");
      seen = {box->frameGeometry(), box->font().family()};
      QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(engine::ShowGameMessage("A box", engine::kMsgKindInformation), 2);
  };
  Seen overLobby, overBoard, offBoard;
  QRect lobbyFrame;
  QPoint boardCentre;
  QString family;
  EXPECT_EQ(Run([&] {
              family = components::DialogFontFamily;
              board::TMainForm* form = board::MainForm;
              form->show();
              // The board and the lobby are put at different places, so a box centred over the
              // wrong one is noticed.
              form->move(40, 30);
              lobby::ServDlg->show();  // as the lobby cycle shows it
              lobby::ServDlg->move(300, 200);
              lobbyFrame = lobby::ServDlg->geometry();
              show(overLobby);
              // While the lobby is visible it takes precedence, so it has to be hidden before the
              // board can be the reference.
              lobby::ServDlg->hide();
              show(overBoard);
              // The bar's x less 4 and the bar's centre y, on the board.
              const auto& f = form->Skin()->Layout.F;
              // Taken before the board moves away, as mapToGlobal depends on where the window is
              // at that moment.
              boardCentre = form->findChild<QWidget*>("MainPaintBox")->mapToGlobal(QPoint(f[5] - 4, f[8]));
              form->move(-10000, 30);
              show(offBoard);
            }),
            0)
      << fatal;
  ASSERT_FALSE(family.isEmpty());
  for (const Seen* s : {&overLobby, &overBoard, &offBoard}) EXPECT_EQ(s->family, family);
  EXPECT_LE((overLobby.box.center() - lobbyFrame.center()).manhattanLength(), 2);
  EXPECT_LE((overBoard.box.center() - boardCentre).manhattanLength(), 2);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_LE((offBoard.box.center() - screen.center()).manhattanLength(), 4);  // halves rounded
}

// Ratings and dates in the lobby follow the system's locale.
TEST_F(ProgramWiring, TheLobbyTakesTheSystemsMonthNamesAndDecimalSeparator) {
  // Neither mark is a plausible separator or month name, so values left untouched by the start-up
  // would fail below.
  lobby::DecimalSeparator = '?';
  lobby::ShortMonthNames.fill("?");
  EXPECT_EQ(Run(nullptr), 0) << fatal;
  const QLocale locale = QLocale::system();
  EXPECT_EQ(QString(QChar(lobby::DecimalSeparator)), locale.decimalPoint());
  // QLocale counts months from 1 and the array from 0, so December is month 12 and element 11.
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(platform::ToQString(lobby::ShortMonthNames[m - 1]), locale.monthName(m, QLocale::ShortFormat)) << m;
}

}  // namespace
