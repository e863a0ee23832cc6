// The board window's chat strip as the program installs it: a line typed
// in the edit goes to the opponent's session and shows in the own colour,
// the opponent's line comes through the dispatcher in the other; nothing
// goes out against the computer opponent or while watching. During a match
// relayed by the practice server the lines reach the other player.
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "board/MainForm.h"
#include "board/SkinFormat.h"
#include "engine/GameState.h"
#include "engine/Settings.h"
#include "lobby/ChatStrip.h"
#include "lobby/Dlgchat.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "app/support/OtherPlayer.h"
#include "app/support/OnlineProgram.h"
#include "app/support/ProgramMain.h"
#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "lobby/Dlginv.h"
#include "lobby/base/Preferences.h"
#include "net/support/ServerProcess.h"
#include "ui_Dlginv.h"
#include "ui_Dlgserv.h"
#include "ui_Main.h"

namespace {

using ChatStrip = apptest::ProgramRun;

TEST_F(ChatStrip, LinesGoToTheOpponentsSessionAndShowInTheirColours) {
  std::vector<std::string> sent;
  bool quillDisabled = false, watchDisabled = false;
  QImage shot;
  QRect list, unread;
  QImage unreadSprite;
  bool unreadShown = false;
  EXPECT_EQ(Run([&] {
              board::TMainForm& form = *board::MainForm;
              Ui::TMainForm& ui = *form.ui;
              engine::Settings::Colors[7] = 0xFF0000;  // own lines blue
              engine::Settings::Colors[8] = 0x0000C8;  // the opponent's red
              net::Outgoing.Raw = [&](const std::string& t) { sent.push_back(t); };
              net::Outgoing.Command = [&](const std::string& t) { sent.push_back(t); };
              engine::Game.OpponentName = "Ann";
              net::OpponentSessionId = "-1";
              form.show();
              form.LayoutBoard();
              ui.Memo1->setFocus();
              QTest::keyClicks(ui.Memo1, "trop tot");
              QTest::keyClick(ui.Memo1, Qt::Key_Return);  // no session yet: nothing
              ui.Memo1->clear();
              net::OpponentSessionId = "42";
              QTest::keyClicks(ui.Memo1, "bonne partie");
              QTest::keyClick(ui.Memo1, Qt::Key_Return);
              // A typed "|" stays inside the line: nothing else goes out.
              QTest::keyClicks(ui.Memo1, "ok|@Leave:");
              QTest::keyClick(ui.Memo1, Qt::Key_Return);
              net::DispatchServerMessage("ModalM:merci, a toi aussi et bonne chance pour ce match");
              // A private line while the chat window is hidden: the unread
              // picture (the user chose not to be asked to show the window).
              lobby::Prefs.AskOnPrivateMessage = false;
              net::DispatchServerMessage(">(Ann)tu es la ?");
              ui.ListBox1->setCurrentRow(-1);
              QApplication::processEvents();
              shot = form.grab().toImage();
              EXPECT_EQ(shot.size(), form.size());
              shot.save(apptest::ScreenshotPath("board_chat_strip_fr.png"));
              list = QRect(ui.ListBox1->viewport()->mapTo(&form, QPoint(0, 0)), ui.ListBox1->viewport()->size());
              unreadShown = ui.PaintBox1->isVisible();
              unread = QRect(ui.PaintBox1->mapTo(&form, QPoint(0, 0)), ui.PaintBox1->size());
              if (form.Skin()) unreadSprite = (*form.Skin())[board::kUnreadPicture];
              // The opponent's command: the response time.
              engine::Game.OpponentName = "Quillmarble";
              form.LayoutBoard();
              quillDisabled = !ui.Memo1->isEnabled() && !ui.Image8->isVisible();
              lobby::SpeedButton43Click(form);
              engine::Game.OpponentName = "Ann";
              engine::Game.Spectator = true;
              form.LayoutBoard();
              watchDisabled = !ui.Memo1->isEnabled();
              engine::Game.Spectator = false;
              engine::Game.OpponentName.clear();
              form.LayoutBoard();
            }),
            0)
      << fatal;
  EXPECT_EQ(sent, (std::vector<std::string>{"@SToSP:42:#ModalM:bonne partie|", "@SToSP:42:#ModalM:ok\xA6@Leave:|"}));
  EXPECT_TRUE(quillDisabled);
  EXPECT_TRUE(watchDisabled);
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(list.width(), 100);
  EXPECT_GT(apptest::CountPixels(shot, list, qRgb(0, 0, 255)), 0);   // own line
  EXPECT_GT(apptest::CountPixels(shot, list, qRgb(200, 0, 0)), 0);   // opponent's line
  // The unread picture is the skin's, drawn where its mask lets it through.
  EXPECT_TRUE(unreadShown);
  ASSERT_EQ(unread.size(), QSize(64, 44));
  ASSERT_EQ(unreadSprite.size(), QSize(64, 44));
  int opaque = 0, same = 0;
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 64; ++x)
      if (qAlpha(unreadSprite.pixel(x, y)) == 255) {
        ++opaque;
        same += shot.pixel(unread.topLeft() + QPoint(x, y)) == unreadSprite.pixel(x, y);
      }
  EXPECT_GT(opaque, 100);
  EXPECT_EQ(same, opaque);
}

// Alt+S in the edit sends the line, as the pop-up's "Envoyer" does; the
// chat command opens the chat window on its players' page, whatever page it
// showed last.
TEST_F(ChatStrip, AltSSendsTheLineAndTheChatCommandOpensThePlayersPage) {
  std::vector<std::string> sent;
  int pageBefore = -1, pageAfter = -1;
  bool chatShown = false, active = false;
  EXPECT_EQ(Run([&] {
              board::TMainForm& form = *board::MainForm;
              Ui::TMainForm& ui = *form.ui;
              net::Outgoing.Raw = [&](const std::string& t) { sent.push_back(t); };
              net::Outgoing.Command = [&](const std::string& t) { sent.push_back(t); };
              engine::Game.OpponentName = "Ann";
              net::OpponentSessionId = "42";
              form.show();
              form.LayoutBoard();
              engine::SetGamePhase(engine::Game.GamePhase);
              // The user is at the board window (the splash screen has gone).
              form.activateWindow();
              active = QTest::qWaitForWindowActive(&form, 60000);
              ui.Memo1->setFocus();
              QTest::keyClicks(ui.Memo1, "salut");
              QTest::keyClick(ui.Memo1, Qt::Key_S, Qt::AltModifier);

              auto* pages = lobby::ChatDlg->findChild<QTabWidget*>("TabbedNotebook1");
              pages->setCurrentIndex(0);
              pageBefore = pages->currentIndex();
              QTest::mouseClick(ui.Gbtn5, Qt::LeftButton, {}, QPoint(5, 5));
              chatShown = lobby::ChatDlg->isVisible();
              pageAfter = pages->currentIndex();
              lobby::ChatDlg->grab().save(apptest::ScreenshotPath("chat_from_board.png"));
              lobby::ChatDlg->hide();
              engine::Game.OpponentName.clear();
              form.LayoutBoard();
            }),
            0)
      << fatal;
  EXPECT_TRUE(active);
  EXPECT_EQ(sent, (std::vector<std::string>{"@SToSP:42:#ModalM:salut|"}));
  EXPECT_EQ(pageBefore, 0);
  EXPECT_TRUE(chatShown);
  EXPECT_EQ(pageAfter, 1);
}

// Bob (the network client in its own process) invites the user, who
// accepts; during the match the user greets him on the strip and Bob answers.
class StripOnline : public apptest::OnlineProgram {
 protected:
  void SetUp() override {
    OnlineProgram::SetUp();
    Settings("Tester", 1, "[Color]\r\n8=16711680\r\n9=200\r\n");  // own lines blue, the opponent's red
  }
};

TEST_F(StripOnline, DuringARelayedMatchLinesGoBothWays) {
  apptest::OtherPlayer bob(server.Port(), "Bob", {"--invite", "Tester:3", "--strip", "bonne chance"});
  apptest::UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible() && lobby::InvDlg->Page() == lobby::kPageReceived; },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button3, Qt::LeftButton); });
  apptest::AnswerTheMatchNotice(user, "Bob");
  std::vector<std::string> strip;
  QImage shot;
  QRect list;
  // On the board, once the match has Bob's session.
  user.When([] {
    return board::MainForm && board::MainForm->isVisible() && engine::Game.OpponentName == "Bob" &&
           !net::OpponentSessionId.empty() && net::OpponentSessionId != "-1" && board::MainForm->ui->Memo1->isEnabled();
  }, [] {
    Ui::TMainForm& ui = *board::MainForm->ui;
    QTest::mouseClick(ui.Memo1->viewport(), Qt::LeftButton);
    QTest::keyClicks(ui.Memo1, "bonjour Bob");
    QTest::keyClick(ui.Memo1, Qt::Key_Return);
  });
  user.When([&bob] {
    return apptest::ListHolds(board::MainForm->ui->ListBox1, "- bonne chance") &&
           bob.Probe().find("strip - bonjour Bob\n") != std::string::npos;
  }, [&] {
    Ui::TMainForm& ui = *board::MainForm->ui;
    strip = apptest::ListLines(ui.ListBox1);
    ui.ListBox1->setCurrentRow(-1);
    QApplication::processEvents();
    shot = board::MainForm->grab().toImage();
    shot.save(apptest::ScreenshotPath("board_chat_strip_relayed_fr.png"));
    list = QRect(ui.ListBox1->viewport()->mapTo(board::MainForm, QPoint(0, 0)), ui.ListBox1->viewport()->size());
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  });
  user.Start();
  EXPECT_EQ(apptest::RunTheProgram({"dicebrook"}, [this](const QString& text) { fatal = text.toStdString(); }), 0)
      << fatal;
  EXPECT_EQ(user.Done(), user.Size()) << bob.Probe();
  // Both lines in their order, the own one marked as such.
  EXPECT_EQ(strip, (std::vector<std::string>{std::string(1, '\xA7') + "- bonjour Bob", "- bonne chance"}));
  const std::string log = server.Read("server.jsonl");
  EXPECT_NE(log.find("@SToSP:"), std::string::npos);
  EXPECT_NE(log.find(":#ModalM:bonjour Bob|"), std::string::npos);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.size(), board::MainForm ? board::MainForm->size() : shot.size());
  EXPECT_GT(list.width(), 100);
  EXPECT_GT(apptest::CountPixels(shot, list, qRgb(0, 0, 255)), 0);  // own line
  EXPECT_GT(apptest::CountPixels(shot, list, qRgb(200, 0, 0)), 0);  // Bob's line
}

// Bob accepts the user's invitation and greets him at once, while the
// user's invitation dialog still shows the answer: the line is on the strip
// when the board comes up for the match.
TEST_F(StripOnline, TheOpponentsFirstLineBeforeTheBoardComesStays) {
  apptest::OtherPlayer bob(server.Port(), "Bob", {"--accept", "--greet", "salut"});
  apptest::UserScript user;
  apptest::LogInFromLobby(user, "Tester", "secret");
  apptest::InviteFromLobby(user, "Bob");
  user.When([] { return lobby::InvDlg && lobby::InvDlg->isVisible(); },
            [] { QTest::mouseClick(lobby::InvDlg->ui->Button4, Qt::LeftButton); });
  user.When([] {
    return lobby::InvDlg && lobby::InvDlg->Page() == lobby::kPageAccepted &&
           apptest::ListHolds(board::MainForm->ui->ListBox1, "- salut");
  }, [] { QTest::mouseClick(lobby::InvDlg->ui->Button13, Qt::LeftButton); });
  std::vector<std::string> strip;
  user.When([] {
    return board::MainForm && board::MainForm->isVisible() && engine::Game.OpponentName == "Bob" &&
           !lobby::ServDlg->isVisible() && !QApplication::activeModalWidget();
  }, [&] {
    strip = apptest::ListLines(board::MainForm->ui->ListBox1);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  });
  user.Start();
  EXPECT_EQ(apptest::RunTheProgram({"dicebrook"}, [this](const QString& text) { fatal = text.toStdString(); }), 0)
      << fatal;
  EXPECT_EQ(user.Done(), user.Size()) << bob.Probe();
  EXPECT_EQ(strip, (std::vector<std::string>{"- salut"}));
}

}  // namespace
