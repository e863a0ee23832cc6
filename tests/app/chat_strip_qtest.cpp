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
#include "board/SkinFormat.h"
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
              // A private line while the chat window is hidden: the unread picture.
              net::DispatchServerMessage(">(Ann)tu es la ?");
              ui.ListBox1->setCurrentRow(-1);
              QApplication::processEvents();
              shot = form.grab().toImage();
              EXPECT_EQ(shot.size(), form.size());
              shot.save(apptest::ScreenshotFile("board_chat_strip_fr.png"));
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

}  // namespace
