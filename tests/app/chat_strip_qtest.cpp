// The board window's chat strip as the program installs it: a line typed
// in the edit goes to the opponent's session and shows in the own colour,
// the opponent's line comes through the dispatcher in the other; nothing
// goes out against the computer opponent or while watching.
#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "board/MainForm.h"
#include "engine/GameState.h"
#include "engine/Settings.h"
#include "lobby/ChatStrip.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "app/support/ProgramRun.h"
#include "ui_Main.h"

namespace {

using ChatStrip = apptest::ProgramRun;

TEST_F(ChatStrip, LinesGoToTheOpponentsSessionAndShowInTheirColours) {
  std::vector<std::string> sent;
  bool quillDisabled = false, watchDisabled = false;
  QImage shot;
  QRect list;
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
              net::DispatchServerMessage("ModalM:merci, a toi aussi et bonne chance pour ce match");
              ui.ListBox1->setCurrentRow(-1);
              QApplication::processEvents();
              shot = form.grab().toImage();
              EXPECT_EQ(shot.size(), form.size());
              shot.save(apptest::ScreenshotFile("board_chat_strip_fr.png"));
              list = QRect(ui.ListBox1->viewport()->mapTo(&form, QPoint(0, 0)), ui.ListBox1->viewport()->size());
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
  EXPECT_EQ(sent, (std::vector<std::string>{"@SToSP:42:#ModalM:bonne partie|"}));
  EXPECT_TRUE(quillDisabled);
  EXPECT_TRUE(watchDisabled);
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(list.width(), 100);
  EXPECT_GT(apptest::CountPixels(shot, list, qRgb(0, 0, 255)), 0);   // own line
  EXPECT_GT(apptest::CountPixels(shot, list, qRgb(200, 0, 0)), 0);   // opponent's line
}

}  // namespace
