// The computer player's thinking display drawn on the board paint box.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include "board/BoardDrawing.h"
#include "board/BoardSkin.h"
#include "board/ThinkingCanvas.h"
#include "board/support/BoardWindow.h"
#include "board/support/TestFolders.h"
#include "computer/Player.h"
#include "computer/Search.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/TurnDriver.h"
#include "ui_Main.h"

namespace fs = std::filesystem;
using namespace board;

// Loads a real skin, checks where the display's box lies, then paints it into an image while it is
// switched off and again at half progress.
TEST(ThinkingDisplay, DrawsItsBoxAndProgressBesideTheDiceOfTheSideToMove) {
  SpriteStream stream;
  const fs::path data = boardtest::ProgramDataDir();
  ASSERT_TRUE(stream.Open((data / SpriteFileName(1)).string()));
  // The record is read from the stream before the loader is handed that stream.
  ASSERT_TRUE(stream.ReadRecord());
  std::string why;
  std::optional<BoardSkin> skin = LoadBoardSkin((data / LayoutFileName(1)).string(), stream, &why);
  ASSERT_TRUE(skin) << why;

  QWidget paintBox;
  paintBox.resize(800, 500);
  HostThinkingDisplay(&paintBox, [&skin] { return &*skin; });
  // The side to move decides which dice the box stands beside, so it is set before the box is
  // asked for.
  engine::Game.SideToMove = engine::kBlack;
  const computer::BoxRect box = computer::Thinking.Box();
  const auto& f = skin->Layout.F;
  EXPECT_EQ(box.L, f[15]);  // side 2's first die
  EXPECT_EQ(box.T, f[19] - 3);

  // The image has the paint box's size, so the box's coordinates serve for both.
  QImage image(800, 500, QImage::Format_RGB32);
  auto paint = [&] {
    image.fill(Qt::darkGreen);
    QPainter p(&image);
    PaintThinkingDisplay(p);
  };
  // Not installed: nothing is drawn.
  computer::SetThinkingDisplay(false);
  paint();
  EXPECT_EQ(image.pixelColor(box.L + 10, box.T + 130), QColor(Qt::darkGreen));

  computer::SetThinkingDisplay(true);
  engine::PointBoard board{};
  computer::ProgressCallback(computer::kProgressStart, board, nullptr, 0);
  // At 0.5 the bar is half done: offset 5 lies in the done part, offset 74 in the rest.
  computer::ProgressCallback(computer::kProgressStep, board, nullptr, 0.5);
  paint();
  image.save(QString::fromStdString((boardtest::ScreenshotDir() / "thinking.png").string()));
  EXPECT_EQ(image.pixelColor(box.L + 5, box.T + 130), QColor(255, 0, 0));   // done part of the bar
  EXPECT_EQ(image.pixelColor(box.L + 74, box.T + 130), QColor(Qt::white));  // the rest
  EXPECT_EQ(image.pixelColor(box.L, box.T + 2), QColor(Qt::black));         // the frame
  // The display is global state, so it is ended and switched off for later tests.
  computer::ProgressCallback(computer::kProgressEnd, board, nullptr, 0);
  computer::SetThinkingDisplay(false);
}

namespace {

// Pixels of `area` that the box darkened: its black texts, also over the
// dark cloth of the board.
int NewDarkPixels(const QImage& shot, const QImage& before, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) + 25 < qGray(before.pixel(x, y))) ++n;
  return n;
}

class ThinkingOnTheBoard : public boardtest::BoardWindow, public ::testing::WithParamInterface<int> {};

}  // namespace

// The computer thinks on the real board with a profile that shows it: the
// box lies under the dice it rolled, the board shows through it, and its
// labels, plays and values can be read, each label clear of its value.
TEST_P(ThinkingOnTheBoard, TheBoxShowsItsTextsUnderTheDiceOfTheSideToMove) {
  settings["Display"]["Langage"] = std::to_string(GetParam());
  ASSERT_TRUE(Start());
  SetPosition({{6, 5}, {8, 3}, {13, 5}, {24, 2}}, {{19, 5}, {17, 3}, {12, 5}, {1, 2}});
  engine::Game.SideToMove = engine::kBlack;
  engine::Game.Dice = {6, 3};
  engine::Game.SelectedDie = 1;
  engine::Game.IsDoublet = false;
  engine::Game.PartMoves = 0;
  engine::Game.GamePhase = engine::kPhaseMoving;
  engine::Game.ComputerProfile[engine::kBlack - 1].ShowThinking = true;
  const QPoint origin = PaintBox()->pos();
  auto grab = [this] {
    PaintBox()->repaint();
    return form->ui->BoardPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  const QImage before = grab();
  QImage shot;
  // The search lets the loop run at each roll it averages: the picture is
  // taken there once a best play and a play under examination show.
  const auto pump = engine::Ops.PumpMessages;
  engine::Ops.PumpMessages = [&] {
    pump();
    if (shot.isNull() && computer::Thinking.Best().Value != computer::ThinkingDisplay::kNothing &&
        computer::Thinking.Examined().Value != computer::ThinkingDisplay::kNothing)
      shot = grab();
  };
  engine::PlayComputerMove();
  engine::Ops.PumpMessages = pump;
  ASSERT_FALSE(shot.isNull()) << "no paint while the computer thought";
  const std::string name = "thinking-board-" + std::to_string(GetParam()) + ".png";
  ASSERT_TRUE(shot.save(QString::fromStdString((boardtest::ScreenshotDir() / name).string())));

  const computer::BoxRect b = computer::Thinking.Box();
  const QRect box = QRect(QPoint(b.L, b.T), QPoint(b.R - 1, b.B - 1)).translated(origin);
  // The best play's label and play beside and under the dice, the examined
  // play's label, value and play.
  EXPECT_GT(NewDarkPixels(shot, before, QRect(box.left() + 2, box.top() + 6, 75, 50)), 30);
  EXPECT_GT(NewDarkPixels(shot, before, QRect(box.left() + 5, box.top() + 66, 30, 10)), 15) << "label";
  EXPECT_GT(NewDarkPixels(shot, before, QRect(box.left() + 40, box.top() + 66, 38, 10)), 15) << "value";
  EXPECT_GT(NewDarkPixels(shot, before, QRect(box.left() + 10, box.top() + 77, 60, 22)), 30) << "play";
  // The label ends before its value begins.
  EXPECT_EQ(NewDarkPixels(shot, before, QRect(box.left() + 34, box.top() + 66, 6, 10)), 0);
  // The frame and the line over the bar.
  EXPECT_EQ(shot.pixelColor(box.left(), box.top() + 60), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(box.left() + 40, box.top() + 120), QColor(Qt::black));
  // Clear inside: apart from the texts the board shows as it was.
  int same = 0, all = 0;
  for (int y = box.top() + 2; y < box.top() + 118; ++y)
    for (int x = box.left() + 2; x < box.left() + 77; ++x, ++all) same += shot.pixel(x, y) == before.pixel(x, y);
  EXPECT_GT(same, all * 3 / 4);
  // The dice rolled are drawn over the box, whole.
  for (int die : {1, 2}) {
    const QImage& face = (*form->Skin())[board::kDieFace2a + die - 1];
    const QPoint at = board::DiePlace(form->Skin()->Layout, engine::kBlack, die) + origin;
    int differ = 0;
    for (int y = 0; y < face.height(); ++y)
      for (int x = 0; x < face.width(); ++x)
        if (qAlpha(face.pixel(x, y)) == 255) differ += shot.pixel(at + QPoint(x, y)) != before.pixel(at + QPoint(x, y));
    EXPECT_EQ(differ, 0) << "die " << die;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ThinkingOnTheBoard, ::testing::Values(1, 2, 3));
