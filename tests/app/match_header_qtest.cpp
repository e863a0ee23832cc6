// The match header in the board window's status bar, through the program's
// own installation of the operations: a started match shows it in the match
// panel beside the status panel, and leaving the match gives the bar back.
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

#include "app/support/ProgramRun.h"
#include "board/MainForm.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "platform/Text.h"
#include "ui_Main.h"

namespace {

using apptest::InkIn;
using apptest::ProgramRun;
using MatchHeader = ProgramRun;

struct Seen {
  QString title, header, status;
  QRect bar, statusPanel, matchPanel, headerLabel;
  bool barShown = false, matchPanelShown = false;
  QImage shot;  // the status bar
};

Seen Look(board::TMainForm& form) {
  Ui::TMainForm* ui = form.ui;
  QApplication::processEvents();
  Seen s;
  s.title = form.windowTitle();
  s.header = ui->Label12->text();
  s.status = ui->Label3->text();
  s.bar = ui->Panel1->geometry();
  s.statusPanel = ui->Panel3->geometry();
  s.matchPanel = ui->Panel5->geometry();
  s.headerLabel = ui->Label12->geometry().translated(ui->Panel5->pos());
  s.barShown = ui->Panel1->isVisible();
  s.matchPanelShown = ui->Panel5->isVisible();
  s.shot = ui->Panel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return s;
}


TEST_F(MatchHeader, AStartedMatchShowsItsHeaderInTheMatchPanel) {
  Seen inMatch, after;
  EXPECT_EQ(Run([&] {
              board::TMainForm& form = *board::MainForm;
              // The bar shows only with its setting, which loading turns off.
              engine::Settings::Display::StatusBar = true;
              form.LayoutBoard();
              form.move(0, 0);
              form.show();
              engine::GameState& g = engine::Game;
              g.PlayerName = {"Tester", "Quillmarble"};
              g.OpponentName = "Quillmarble";
              g.ComputerSide = {false, true};
              g.RemoteSide = engine::kBlack;
              g.ServerMatchLength = 5;
              ASSERT_TRUE(engine::StartServerMatch());
              engine::Ops.ShowStatusText("A vous de jouer");
              inMatch = Look(form);
              inMatch.shot.save(apptest::ScreenshotPath("match_header_panels_fr.png"));
              engine::LeaveMatch();
              after = Look(form);
              after.shot.save(apptest::ScreenshotPath("match_header_left_fr.png"));
              g.OpponentName.clear();
              form.hide();
            }),
            0)
      << fatal;

  // In the match: the title keeps only the plain title and seven blanks.
  EXPECT_EQ(inMatch.title, "DiceBrook32 3.1        ");
  EXPECT_EQ(inMatch.header, "Tester:0 / Quillmarble:0 [5]");
  EXPECT_EQ(inMatch.status, "A vous de jouer");
  EXPECT_TRUE(inMatch.barShown);
  EXPECT_TRUE(inMatch.matchPanelShown);
  EXPECT_EQ(inMatch.statusPanel, QRect(0, 0, 440, inMatch.bar.height()));
  EXPECT_EQ(inMatch.matchPanel, QRect(445, 0, 637 - 445, inMatch.bar.height()));
  ASSERT_EQ(inMatch.shot.size(), inMatch.bar.size());
  // The header's text is drawn inside the match panel, the gap between the
  // panels is bare, and the status text stays in its own panel.
  EXPECT_GT(InkIn(inMatch.shot, inMatch.headerLabel), 40);
  EXPECT_EQ(InkIn(inMatch.shot, QRect(441, 0, 3, inMatch.bar.height())), 0);
  EXPECT_GT(InkIn(inMatch.shot, QRect(0, 0, 440, inMatch.bar.height())), 20);
  EXPECT_EQ(InkIn(inMatch.shot, QRect(637, 0, inMatch.bar.width() - 637, inMatch.bar.height())), 0);
  const QRgb gap = inMatch.shot.pixel(442, inMatch.bar.height() / 2);
  EXPECT_NE(inMatch.shot.pixel(445, inMatch.bar.height() / 2), gap);  // the match panel's frame
  EXPECT_NE(inMatch.shot.pixel(439, inMatch.bar.height() / 2), gap);  // the status panel's frame

  // Out of the match: the status panel fills the bar again.
  EXPECT_EQ(after.title, "DiceBrook32 3.1 ");
  EXPECT_FALSE(after.matchPanelShown);
  EXPECT_EQ(after.statusPanel, QRect(QPoint(0, 0), after.bar.size()));
  ASSERT_EQ(after.shot.size(), after.bar.size());
  EXPECT_EQ(InkIn(after.shot, QRect(441, 0, 200, after.bar.height())), 0);
  EXPECT_EQ(after.shot.pixel(442, after.bar.height() / 2), after.shot.pixel(600, after.bar.height() / 2));
}

}  // namespace
