// The computer player's thinking display drawn on the board paint box.
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include "board/BoardSkin.h"
#include "board/ThinkingCanvas.h"
#include "board/support/TestFolders.h"
#include "computer/Player.h"
#include "computer/Search.h"
#include "engine/GameState.h"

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
