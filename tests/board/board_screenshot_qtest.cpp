// Pictures of the board in play, on skins 1 and 2, in French and English:
// each is saved for a look and checked at known pixels against the sprites
// the skin cut.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "board/BoardDrawing.h"
#include "board/BoardPlay.h"
#include "board/BoardView.h"
#include "board/support/BoardWindow.h"
#include "engine/Messages.h"
#include "engine/Settings.h"
#include "platform/Text.h"
#include "ui_Main.h"

using engine::Game;

namespace {

// Draws the real board window for four pairs of skin and language and compares the picture with
// the sprites of the loaded skin. SetUp starts the window with the settings of the pair; each test
// then changes the shared Game state, calls Shot to repaint and grab the panel, and measures with
// SpriteShows how much of a sprite is visible at its computed place. A high share means the sprite
// is there, a low one that it is not. The marker test also sends mouse moves, since the marker
// follows the pointer.
struct Look {
  int skin;
  int language;
};

class BoardPictures : public boardtest::BoardWindow, public ::testing::WithParamInterface<Look> {
 protected:
  // The settings must be in place before Start(). A failed ASSERT in SetUp makes the test body be
  // skipped, so no test runs without a window.
  void SetUp() override {
    BoardWindow::SetUp();
    settings["Display"]["ResolutionN"] = std::to_string(GetParam().skin);
    settings["Display"]["Langage"] = std::to_string(GetParam().language);
    settings["Display"]["Coord"] = "1";
    ASSERT_TRUE(Start());
  }

  // The board panel as drawn, with board paint-box coordinates mapped in.
  QImage Shot(const std::string& name) {
    // The tests write to Game directly, so a repaint is asked for at once before the panel is
    // grabbed.
    form->ui->MainPaintBox->repaint();
    QImage img = form->ui->BoardPanel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::string file = "play-" + name + "-skin" + std::to_string(GetParam().skin) +
                             (GetParam().language == 2 ? "-en" : "-fr") + ".png";
    EXPECT_TRUE(img.save(QString::fromStdString((boardtest::ScreenshotDir() / file).string())));
    // The picture must have one pixel for each panel coordinate. On a scaled display the sizes
    // would differ, and every pixel looked up later would be the wrong one.
    EXPECT_EQ(img.size(), form->ui->BoardPanel->size());
    return img;
  }
  // The shot covers the panel while places are given within the paint box, so the paint box's
  // position in the panel is added.
  QPoint ToPanel(QPoint board) const { return board + form->ui->MainPaintBox->pos(); }
  const board::BoardSkin& Skin() const { return *form->Skin(); }

  // The share of the sprite's opaque pixels that show at `at` (board
  // coordinates of its top-left corner).
  double SpriteShows(const QImage& shot, int sprite, QPoint at) const {
    const QImage& s = Skin()[sprite];
    int opaque = 0, same = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        const QRgb p = s.pixel(x, y);
        // Where the sprite is not fully opaque the board shows through, so such pixels say nothing
        // about it and are not counted.
        if (qAlpha(p) < 255) continue;
        ++opaque;
        const QPoint q = ToPanel(at + QPoint(x, y));
        // A pixel outside the shot has been counted as opaque already, so a sprite cut off by the
        // edge gets a lower share.
        if (!shot.rect().contains(q)) continue;
        const QRgb g = shot.pixel(q);
        // Allows small colour differences: 3 off in each channel sums to 9 and passes, 4 off in
        // each sums to 12 and does not.
        if (std::abs(qRed(g) - qRed(p)) + std::abs(qGreen(g) - qGreen(p)) + std::abs(qBlue(g) - qBlue(p)) < 12) ++same;
      }
    // A sprite with no opaque pixel gives 0, which avoids dividing by zero and fails the checks
    // for a visible sprite.
    return opaque ? double(same) / opaque : 0.0;
  }
  void ExpectCheckersShow(const QImage& shot) {
    // Entries count from 1 to 30, and entry e is drawn with sprite kChecker1 + e - 1, so this also
    // proves that each checker uses its own picture.
    for (int e = 1; e <= 30; ++e) {
      const engine::CheckerEntry& c = Game.Board[e];
      // Checkers that are neither on a point nor on a bar, such as those borne off, are left out.
      if (c.Zone < 1 || (c.Zone > 4 && c.Zone != engine::kZoneBar1 && c.Zone != engine::kZoneBar2)) continue;
      // Only the top of a stack shows whole.
      if (engine::TopCheckerAt(Game.Board, engine::PointOfPlace(c.Zone, c.PointInZone), c.Side) != e) continue;
      EXPECT_GT(SpriteShows(shot, board::kChecker1 + e - 1, board::CheckerSpritePos(Skin().Layout, c, false)), 0.9)
          << "checker " << e;
    }
  }
};

TEST_P(BoardPictures, TheStartPosition) {
  const QImage shot = Shot("start");
  ExpectCheckersShow(shot);
  // Owner 0 stands for the cube in the centre, where it lies while neither side has it.
  EXPECT_GT(SpriteShows(shot, board::kCubeFace1, board::CubePlace(Skin().Layout, 0)), 0.9);
  // The point numbers are yellow text beside point 1.
  const QPoint one = board::CheckerScreenPos(Skin().Layout, 1, 1, 1, 1, false);
  const int y = one.y() + Skin().Layout.P() + Skin().Layout.F[55];
  // Counts over an area 20 pixels wide and 10 high. Digits are thin, so a few yellow pixels are
  // enough to show that a number was drawn.
  int yellow = 0;
  for (int dx = -10; dx < 10; ++dx)
    for (int dy = 0; dy < 10; ++dy) {
      const QRgb p = shot.pixel(ToPanel(QPoint(one.x() + dx, y + dy)));
      yellow += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80;
    }
  EXPECT_GT(yellow, 3);
}

TEST_P(BoardPictures, CheckersOnTheBarAndBorneOff) {
  // White has 2 + 5 + 3 + 2 = 12 checkers placed, which leaves three off; one black checker waits
  // on its bar at 0.
  SetPosition({{25, 2}, {6, 5}, {8, 3}, {13, 2}}, {{0, 1}, {19, 5}, {17, 3}, {12, 5}});
  Game.GamePhase = engine::kPhaseStartOfTurn;
  Game.SideToMove = engine::kWhite;
  const QImage shot = Shot("bar-off");
  ExpectCheckersShow(shot);
  // Three of side 1's checkers are off: its tray shows three tray checkers.
  const board::BoardLayout& l = Skin().Layout;
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(SpriteShows(shot, board::kTrayChecker1, QPoint(l.F[39], l.F[40] + i * l.T())), 0.9) << i;
  // The fourth place in the tray must be empty, or a tray drawn too full would pass.
  EXPECT_LT(SpriteShows(shot, board::kTrayChecker1, QPoint(l.F[39], l.F[40] + 3 * l.T())), 0.5);
  EXPECT_GT(SpriteShows(shot, board::kCup, board::CupPlace(l, engine::kWhite)), 0.9);
}

TEST_P(BoardPictures, ADoubletWithItsPips) {
  Game.GamePhase = engine::kPhaseMoving;
  Game.SideToMove = engine::kWhite;
  Game.Dice = {5, 5};
  Game.IsDoublet = true;
  Game.PartMoves = 0;
  const QImage shot = Shot("doublet");
  const board::BoardLayout& l = Skin().Layout;
  for (int die = 1; die <= 2; ++die) {
    // Pips sit on a grid of three by three: column x and row y lie at x and y times F[35] from the
    // die's corner, plus the offsets F[36] and F[37]. The centre pip, (1, 1), is thus one step in
    // each direction from the first.
    const QPoint d = board::DiePlace(l, engine::kWhite, die);
    // Five pips: the corners and the centre.
    for (QPoint pip : {QPoint(0, 0), QPoint(2, 2), QPoint(2, 0), QPoint(0, 2), QPoint(1, 1)})
      EXPECT_GT(SpriteShows(shot, board::kPip1, d + QPoint(pip.x() * l.F[35] + l.F[36], pip.y() * l.F[35] + l.F[37])), 0.9);
    // No pip in the middle of the sides.
    EXPECT_LT(SpriteShows(shot, board::kPip1, d + QPoint(0 * l.F[35] + l.F[36], 1 * l.F[35] + l.F[37])), 0.5);
  }
}

TEST_P(BoardPictures, TheCubeAtTwoAndAtSixtyFour) {
  const board::BoardLayout& l = Skin().Layout;
  struct Case {
    int value;
    engine::Side owner;
    // Faces count from 1 and each doubles the value: face 2 shows 2 and face 7 shows 64.
    int face;
  } cases[] = {{2, engine::kWhite, 2}, {64, engine::kBlack, 7}};
  for (const Case& c : cases) {
    Game.CubeValue = static_cast<std::int16_t>(c.value);
    Game.CubeOwner = c.owner;
    const QImage shot = Shot("cube" + std::to_string(c.value));
    const QPoint at = board::CubePlace(l, c.owner);
    EXPECT_GT(SpriteShows(shot, board::kCubeFace1 + c.face - 1, at), 0.95) << c.value;
    // Compares with the face of the other case, 7 for the cube at 2 and 2 for the cube at 64.
    // Faces can look alike apart from the number, so the right one must reach 0.95 and the wrong
    // one stay below it.
    EXPECT_LT(SpriteShows(shot, board::kCubeFace1 + (c.face == 2 ? 6 : 1), at), 0.95) << c.value;
    // The centre place is empty now.
    EXPECT_LT(SpriteShows(shot, board::kCubeFace1 + c.face - 1, board::CubePlace(l, 0)), 0.5);
  }
}

TEST_P(BoardPictures, TheArrivalMarkerDuringAMove) {
  // The marker is a help option and has to be on before the mouse moves.
  engine::Settings::Help::HelpPoint = true;
  Game.GamePhase = engine::kPhaseMoving;
  Game.SideToMove = engine::kWhite;
  Game.Dice = {3, 1};
  Game.IsDoublet = false;
  Game.SelectedDie = 1;
  Game.PartMoves = 0;
  // Over the checkers on 8: 8 by 3 lands on 5, a legal point.
  const QPoint over8 = CheckerCentre(8, engine::kWhite);
  MoveMouse(over8);
  // Makes sure the paint box is the widget under the pointer. With something else on top, the
  // missing marker would look like a fault of the marker.
  QWidget* under = form->childAt(PaintBox()->mapTo(form.get(), over8));
  ASSERT_EQ(under, PaintBox()) << (under ? under->objectName().toStdString() : "none") << " at " << over8.x() << ","
                               << over8.y();
  // A reference to the marker held by the play object, so the checks further down see each change
  // without asking again.
  const auto& marker = form->Play()->ArrivalMarker();
  ASSERT_TRUE(marker.has_value());
  EXPECT_FALSE(marker->Illegal);
  QImage shot = Shot("marker");
  EXPECT_EQ(shot.pixel(ToPanel(marker->Position - QPoint(1, 1))), qRgb(0, 255, 0));
  // Over the checkers on 6 by 3: the point 3 is free too; over 24 by 3 the
  // black point 21 is empty... a black stack on 19 blocks 24 by 5.
  Game.Dice = {5, 1};
  // The selected die is now 5, and 24 by 5 lands on 19, where black has five checkers at the
  // start.
  MoveMouse(CheckerCentre(24, engine::kWhite));
  ASSERT_TRUE(marker.has_value());
  EXPECT_TRUE(marker->Illegal);
  shot = Shot("marker-illegal");
  EXPECT_EQ(shot.pixel(ToPanel(marker->Position + QPoint(2, 2))), qRgb(255, 0, 0));
  // Leaving the board erases it.
  MoveMouse(board::OffTrayRect(Skin().Layout, engine::kWhite).center());
  EXPECT_FALSE(marker.has_value());
}

TEST_P(BoardPictures, TheWholeWindowInItsLanguage) {
  Game.GamePhase = engine::kPhaseMoving;
  Game.SideToMove = engine::kWhite;
  Game.Dice = {6, 2};
  Game.IsDoublet = false;
  engine::SetGamePhase(engine::kPhaseMoving);
  const QImage img = form->grab().toImage();
  const std::string file = "play-window-skin" + std::to_string(GetParam().skin) +
                           (GetParam().language == 2 ? "-en" : "-fr") + ".png";
  EXPECT_TRUE(img.save(QString::fromStdString((boardtest::ScreenshotDir() / file).string())));
  EXPECT_EQ(img.size(), form->size());
  // The label has to match message 41 as the engine gives it, so the check holds in both languages
  // without spelling out either text.
  EXPECT_EQ(platform::FromQString(form->ui->Label3->text()), engine::MsgText(41));
  EXPECT_EQ(form->ui->MainMenu2->actions().size(), 6);
}

INSTANTIATE_TEST_SUITE_P(SkinsAndLanguages, BoardPictures,
                         ::testing::Values(Look{1, 1}, Look{2, 1}, Look{1, 2}, Look{2, 2}),
                         [](const auto& info) {
                           // Gives test names such as skin1French. Names in a suite must be unique
                           // and may hold letters and digits, so the pair is joined without a
                           // dash.
                           return "skin" + std::to_string(info.param.skin) +
                                  (info.param.language == 2 ? "English" : "French");
                         });

}  // namespace
