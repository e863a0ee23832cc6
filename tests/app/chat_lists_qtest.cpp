// The chat window's lists under the program's own installation, fed by the
// server's messages: the player list keeps a player who was hidden for a
// while, and a match that ends moves to the finished matches.
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/support/ProgramRun.h"
#include "app/support/UserScript.h"
#include "components/LListBox.h"
#include "lobby/Dlgchat.h"
#include "net/ServerProtocol.h"
#include "platform/Text.h"
#include "ui_Dlgchat.h"

namespace {

using apptest::InkIn;
using ChatLists = apptest::ProgramRun;

QImage Shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Ann arrives with Bob, hides (state 4) and comes back free: the chat's
// players page lists her again, and she can be chosen there.
TEST_F(ChatLists, APlayerHiddenForAWhileIsListedAgain) {
  std::vector<std::string> rows;
  QImage shot;
  EXPECT_EQ(Run([&] {
              lobby::TChatDlg& chat = *lobby::ChatDlg;
              chat.show();
              apptest::ClickTab(chat.ui->TabbedNotebook1, 1);
              // One batch: the arrivals ask for a sort of the chat's list,
              // which runs while Ann is hidden.
              net::ReceiveServerData("#Add:Ann:1612,5/230:F TDE|#State:Ann:4|#Add:Bob:1500/10:M TFR|");
              net::ReceiveServerData("#State:Ann:0:0|");
              chat.Timer1Timer();
              QApplication::processEvents();
              rows = apptest::ListLines(chat.ui->LListBox1);
              shot = Shot(chat.ui->LListBox1);
              chat.hide();
            }),
            0)
      << fatal;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Ann"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Bob"), rows.end());
  ASSERT_FALSE(shot.isNull());
  shot.save(apptest::ScreenshotPath("chat_players_after_hidden.png"));
  EXPECT_GT(InkIn(shot, QRect(0, 0, shot.width(), 30)), 40);  // two rows drawn
}

// The server reports the end of a live match: it leaves the chat's live
// list and shows at the top of "Matchs terminés" with its final score.
TEST_F(ChatLists, AFinishedMatchIsShownOnTheMiscellaneousPage) {
  std::vector<std::string> live, finished;
  QImage shot;
  EXPECT_EQ(Run([&] {
              lobby::TChatDlg& chat = *lobby::ChatDlg;
              chat.show();
              net::ReceiveServerData("#Add:Ann:1612,5/230:F TDE|#Add:Joann:1500/10:F TFR|"
                                     "#See:801: Ann/Joann >1\xE0" "3[5]|#See:802: Zoe/Max >0\xE0" "0[3]|"
                                     "#See:Endall|");
              net::ReceiveServerData("#EndMatch:801:5\xE0" "3[5]|");
              chat.Timer1Timer();
              apptest::ClickTab(chat.ui->TabbedNotebook1, 3);
              QApplication::processEvents();
              live = apptest::ListLines(chat.ui->ListBox4);
              finished = apptest::ListLines(chat.ui->ListBox5);
              shot = Shot(chat.ui->ListBox5);
              chat.hide();
            }),
            0)
      << fatal;
  ASSERT_EQ(live.size(), 1u);
  EXPECT_NE(live[0].find("802: Zoe/Max"), std::string::npos) << live[0];
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], "**801: Ann/Joann >5\xE0" "3[5]");
  ASSERT_FALSE(shot.isNull());
  shot.save(apptest::ScreenshotPath("chat_finished_matches.png"));
  EXPECT_GT(InkIn(shot, QRect(0, 0, shot.width(), 15)), 40);
}

}  // namespace
