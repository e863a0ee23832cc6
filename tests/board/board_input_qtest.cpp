// The board's input while a move is made: the right click that takes back a
// finished move waiting to be sent, the keypad's Enter, the arrival-point
// marker under Ctrl and Shift and under a dialog, and the trays' hints.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "board/BoardDrawing.h"
#include "board/BoardPlay.h"
#include "board/BoardView.h"
#include "board/support/BoardWindow.h"
#include "engine/GameRecordLink.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "support/ModalScript.h"
#include "support/ModalSteps.h"
#include "ui_Main.h"

using boardtest::BoardWindow;
using engine::Game;
namespace Settings = engine::Settings;

namespace {

class BoardInput : public BoardWindow {
 protected:
  void TearDown() override {
    Game.OpponentName.clear();
    Game.RemoteSide = engine::kNoSide;
    BoardWindow::TearDown();
  }
  // Side 1 to play (d1, d2) on 13, 8 and 6 against two black pairs.
  void UsersTurn(int d1, int d2) {
    SetPosition({{13, 2}, {8, 2}, {6, 2}}, {{12, 2}, {17, 2}});
    UsersRoll(d1, d2);
  }
  // Against a remote opponent, whose moves are recorded as they are sent.
  void Online() {
    Game.OpponentName = "Rival";
    Game.RemoteSide = engine::kBlack;
    engine::Ops.SendMoves = [this](const engine::RemoteMoves& m) { sent.push_back(m); };
    engine::SetGamePhase(Game.GamePhase);
  }
  // Runs `act` once `ready` holds, from the loop (the board may be inside a
  // wait of its own then).
  void WhenThen(std::function<bool()> ready, std::function<void()> act) {
    testsupport::WhenTrue(form.get(), std::move(ready), std::move(act), "the move waiting to be sent");
  }
  QImage Shot(const std::string& name) {
    form->ui->MainPaintBox->repaint();
    QImage img = form->ui->BoardPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(img.save(QString::fromStdString((boardtest::ScreenshotDir() / ("input-" + name + ".png")).string())));
    return img;
  }
  QRgb MarkerPixel(const QImage& shot, bool illegal) const {
    const auto& m = form->Play()->ArrivalMarker();
    const QPoint at = m->Position + (illegal ? QPoint(2, 2) : QPoint(-1, -1)) + form->ui->MainPaintBox->pos();
    return shot.pixel(at);
  }
  const std::optional<board::BoardPlay::Marker>& Marker() const { return form->Play()->ArrivalMarker(); }
  QPoint MarkerAt(int point) const {
    const board::BoardLayout& l = form->Skin()->Layout;
    QPoint q = board::CheckerScreenPos(l, engine::ZoneOfPoint(point, engine::kWhite),
                                       engine::PointInZoneOf(point, engine::kWhite), 0, engine::kWhite, false);
    if (engine::ZoneOfPoint(point, engine::kWhite) <= 2) q.ry() -= l.F[12];
    else q.ry() += l.P() / 2;
    return q + QPoint(l.F[11], 0);
  }
  std::vector<engine::RemoteMoves> sent;
};

// Online, both dice played: the move waits to be confirmed (or for the
// automatic-sending delay); a right click then takes it back and nothing
// leaves. Played again, the keypad's Enter sends it once.
TEST_F(BoardInput, ARightClickTakesBackTheFinishedMoveThatWaitsToBeSent) {
  struct Case {
    const char* what;
    const char* autoSend;
    std::function<bool()> waiting;
  } cases[] = {
      {"in the automatic-sending delay", "1",
       [] { return engine::GameStepBusy && Game.PartMoves == 2 && Game.Dice == std::array<std::uint8_t, 2>{0, 0}; }},
      {"waiting for the confirmation", "0", [this] { return form->ui->Label16->isVisible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings["Help"]["AutoSend"] = c.autoSend;
    settings["Help"]["Cancel"] = "10";  // five seconds
    if (!form) {
      ASSERT_TRUE(Start());
    }
    Settings::Help::AutoSend = std::string(c.autoSend) == "1";
    Settings::Help::Cancel = 10;
    sent.clear();
    UsersTurn(3, 1);
    Online();
    const engine::PointBoard start = engine::MakePointBoard(Game.Board, engine::kWhite);
    Click(CheckerCentre(13, engine::kWhite));
    ASSERT_EQ(Game.PartMoves, 1);
    bool clicked = false;
    WhenThen(c.waiting, [&] {
      clicked = true;
      Click(NeutralPlace(), Qt::RightButton);
      // A lost click would keep the confirmation waiting: send, so that the
      // case fails instead of hanging.
      if (engine::ConfirmKey == 0) engine::ConfirmKey = 1;
    });
    Click(CheckerCentre(8, engine::kWhite));  // returns once the wait is over
    ASSERT_TRUE(PumpUntil([&] { return clicked && !engine::GameStepBusy; }, 60000));
    Pump(0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(engine::MakePointBoard(Game.Board, engine::kWhite), start);
    EXPECT_EQ(Game.GamePhase, engine::kPhaseMoving);
    EXPECT_EQ(Game.SideToMove, engine::kWhite);
    EXPECT_EQ(Game.PartMoves, 0);
    EXPECT_EQ(Game.Dice, (std::array<std::uint8_t, 2>{3, 1}));
    EXPECT_FALSE(form->ui->Label16->isVisible());
    EXPECT_EQ(NoticeText(), "");

    if (std::string(c.autoSend) == "0") {
      // The same move again, sent by the keypad's Enter.
      Game.SelectedDie = 1;
      Click(CheckerCentre(13, engine::kWhite));
      ASSERT_EQ(Game.PartMoves, 1);
      bool entered = false;
      WhenThen(c.waiting, [&] {
        entered = true;
        QTest::keyClick(form.get(), Qt::Key_Enter, Qt::KeypadModifier);
      });
      Click(CheckerCentre(8, engine::kWhite));
      ASSERT_TRUE(PumpUntil([&] { return entered && !engine::GameStepBusy; }, 60000));
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].Count, 2);
      EXPECT_EQ(Game.SideToMove, engine::kBlack);
    }
  }
}

// With Ctrl held the marker shows where the sum of the dice lands, also for
// sums above seven; pressing or letting go Ctrl or Shift moves or hides it
// at once, without a move of the mouse.
TEST_F(BoardInput, TheMarkerFollowsCtrlAndShiftWithoutAMoveOfTheMouse) {
  ASSERT_TRUE(Start());
  Settings::Help::HelpPoint = true;
  UsersTurn(5, 3);
  const QPoint over13 = CheckerCentre(13, engine::kWhite);
  MoveMouse(over13);
  ASSERT_TRUE(Marker().has_value());
  EXPECT_EQ(Marker()->Position, MarkerAt(8));  // 13 by 5
  EXPECT_FALSE(Marker()->Illegal);

  QTest::keyPress(form.get(), Qt::Key_Control);
  ASSERT_TRUE(Marker().has_value());
  EXPECT_EQ(Marker()->Position, MarkerAt(5));  // 13 by 5 and 3
  EXPECT_FALSE(Marker()->Illegal);
  QImage shot = Shot("ctrl-sum-eight");
  EXPECT_EQ(MarkerPixel(shot, false), qRgb(0, 255, 0));
  QTest::keyRelease(form.get(), Qt::Key_Control);
  ASSERT_TRUE(Marker().has_value());
  EXPECT_EQ(Marker()->Position, MarkerAt(8));

  // Held while the pointer moves: 6 and 4 from 13 land on 3, free.
  UsersTurn(6, 4);
  MoveMouse(over13, Qt::ControlModifier);
  ASSERT_TRUE(Marker().has_value());
  EXPECT_EQ(Marker()->Position, MarkerAt(3));
  EXPECT_FALSE(Marker()->Illegal);
  // 8 by 6 and 4 goes beyond the home board's edge while 13 is still out: an X.
  MoveMouse(CheckerCentre(8, engine::kWhite), Qt::ControlModifier);
  ASSERT_TRUE(Marker().has_value());
  EXPECT_TRUE(Marker()->Illegal);
  shot = Shot("ctrl-sum-illegal");
  EXPECT_EQ(MarkerPixel(shot, true), qRgb(255, 0, 0));

  // Without the help, Shift shows it while held.
  Settings::Help::HelpPoint = false;
  UsersTurn(5, 3);
  MoveMouse(over13);
  EXPECT_FALSE(Marker().has_value());
  QTest::keyPress(form.get(), Qt::Key_Shift);
  ASSERT_TRUE(Marker().has_value());
  EXPECT_EQ(Marker()->Position, MarkerAt(8));
  QTest::keyRelease(form.get(), Qt::Key_Shift);
  EXPECT_FALSE(Marker().has_value());
}

// A dialog placed over the board takes the marker away.
TEST_F(BoardInput, ADialogOverTheBoardErasesTheMarker) {
  ASSERT_TRUE(Start());
  Settings::Help::HelpPoint = true;
  UsersTurn(5, 3);
  Online();  // the options menu needs an opponent
  MoveMouse(CheckerCentre(13, engine::kWhite));
  ASSERT_TRUE(Marker().has_value());
  bool shownWithMarker = true;
  testsupport::ModalScript user;
  user.When("OptionsDlg", [&](QWidget* dialog) {
    shownWithMarker = Marker().has_value();
    Shot("marker-under-dialog");
    qobject_cast<QDialog*>(dialog)->reject();
  });
  user.Start();
  form->findChild<QAction*>("Affichage1")->trigger();
  EXPECT_TRUE(user.Done());
  EXPECT_FALSE(shownWithMarker);
}

// The trays' hints tell the count the trays show, after whatever set it.
TEST_F(BoardInput, TheTraysHintsFollowTheCountsAfterANewPositionAndAnUndo) {
  ASSERT_TRUE(Start());
  const std::string pattern = engine::MsgText(320);
  auto hint = [&](int off) { return QString::fromStdString(board::TrayHint(pattern, off)); };
  // A position read back with 13 of side 1's checkers off.
  SetPosition({{2, 1}, {1, 1}}, {{20, 1}});
  UsersRoll(2, 1);
  Shot("trays-read-back");
  EXPECT_EQ(form->ui->PaintBox3->toolTip(), hint(13));
  EXPECT_EQ(form->ui->PaintBox2->toolTip(), hint(14));
  // One more off, then taken back.
  Click(CheckerCentre(2, engine::kWhite));
  ASSERT_EQ(Game.OffCount[0], 14);
  EXPECT_EQ(form->ui->PaintBox3->toolTip(), hint(14));
  QTest::mouseClick(form->ui->Gbtn1, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(PumpUntil([] { return Game.OffCount[0] == 13; }));
  Shot("trays-after-undo");
  EXPECT_EQ(form->ui->PaintBox3->toolTip(), hint(13));
  // A new game: nothing off, no hint.
  engine::NewGame();
  // The board's own repaint brings the hints along.
  EXPECT_TRUE(PumpUntil([this] {
    return Game.OffCount[0] == 0 && form->ui->PaintBox3->toolTip().isEmpty() && form->ui->PaintBox2->toolTip().isEmpty();
  }));
  Shot("trays-new-game");
}

}  // namespace
