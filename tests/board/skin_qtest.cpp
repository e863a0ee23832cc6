// The generated skins, their reader and the sprite cut.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>

#include "board/BoardSkin.h"
#include "board/BoardView.h"
#include "engine/GameState.h"
#include "board/support/TestFolders.h"

namespace fs = std::filesystem;
using namespace board;

namespace {

const int kGeneratedSkins[] = {1, 2, 3, 4};

// Opens the sprite stream, takes the title record off it and hands the same stream to the loader,
// which reads on from there. An empty result comes with a reason in why, which the tests of
// damaged files check.
std::optional<BoardSkin> LoadFrom(const fs::path& data, int n, std::string* why) {
  SpriteStream stream;
  if (!stream.Open((data / SpriteFileName(n)).string())) {
    *why = "no sprite stream";
    return std::nullopt;
  }
  // The title record comes first in the stream. Without this read the loader would start on the
  // title instead of the first picture.
  if (!stream.ReadRecord()) {
    *why = "no title record";
    return std::nullopt;
  }
  return LoadBoardSkin((data / LayoutFileName(n)).string(), stream, why);
}

}  // namespace

TEST(GeneratedSkins, EveryRectangleLiesInsideItsPictureAndEverySpriteIsCut) {
  for (int n : kGeneratedSkins) {
    SCOPED_TRACE(n);
    std::string why;
    const auto skin = LoadFrom(boardtest::ProgramDataDir(), n, &why);
    // A fatal check is needed here because the lines below use the skin without asking again.
    ASSERT_TRUE(skin) << why;
    // The picture is L wider than the 800 of the board area, so its width depends on the layout
    // while its height is fixed.
    EXPECT_EQ(skin->Board.width(), skin->Layout.L() + 800);
    EXPECT_EQ(skin->Board.height(), 600);
    for (const SpriteCut& cut : SpriteCuts(skin->Layout)) {
      const QImage& img = (*skin)[cut.Id];
      // A cut that ran over the edge of its picture would show up as a sprite of the wrong size.
      EXPECT_EQ(img.size(), QSize(cut.Rect.W, cut.Rect.H)) << "sprite " << cut.Id;
    }
    // A checker is opaque at its centre and clear in its corners.
    const QImage& checker = (*skin)[kChecker1];
    const int p = skin->Layout.P();
    // P is the size of a checker, so P / 2 is the middle of its square sprite, while pixel 0, 0
    // lies outside the round shape.
    EXPECT_EQ(qAlpha(checker.pixel(p / 2, p / 2)), 255);
    EXPECT_EQ(qAlpha(checker.pixel(0, 0)), 0);
  }
}

TEST(GeneratedSkins, HeadersNameTheSkinAndItsDisplayNeeds) {
  struct Case {
    int skin, colours, width;
  } cases[] = {{1, 256, 800}, {2, 256, 640}, {3, 256, 800}, {4, 16, 640}};
  for (const Case& c : cases) {
    const BoardLayout l = ReadBoardLayout((boardtest::ProgramDataDir() / LayoutFileName(c.skin)).string());
    EXPECT_EQ(l.MinColors, c.colours) << c.skin;
    EXPECT_EQ(l.MinWidth, c.width) << c.skin;
    EXPECT_FALSE(l.NameFr.empty());
    EXPECT_FALSE(l.NameEn.empty());
    EXPECT_EQ(CheckBoardLayout(l), "");
  }
}

TEST(LayoutText, MissingAndShortFilesReadAsZeroAndSixteenBitFieldsWrap) {
  BoardLayout none = ParseBoardLayout("");
  EXPECT_EQ(none.MinColors, 0);
  EXPECT_EQ(none.P(), 0);
  EXPECT_NE(CheckBoardLayout(none), "");

  std::string text = "256\n800\r\nBois\nWood\n";
  // Writes the 55 numbered fields, one per line: field 4 has blanks around its number, 13 is too
  // big for 16 bits, 14 is negative and the others are no numbers. The four lines before them are
  // colours, width and the two names, with one CR LF among the plain line ends.
  for (int n = 1; n <= 55; ++n) text += n == 13 ? "70000\n" : n == 14 ? "-5\n" : n == 4 ? " 30 \n" : "x\n";
  const BoardLayout l = ParseBoardLayout(text);
  EXPECT_EQ(l.MinWidth, 800);
  EXPECT_EQ(l.NameFr, "Bois");
  EXPECT_EQ(l.P(), 30);
  // 70000 does not fit in 16 bits and wraps to 4464.
  EXPECT_EQ(l.F[13], 70000 - 65536);  // a 16-bit field
  EXPECT_EQ(l.F[14], -5);
  EXPECT_EQ(l.F[1], 0);  // not a number
}

TEST(LayoutText, FormatThenParseGivesTheSameLayout) {
  BoardLayout l = ReadBoardLayout((boardtest::ProgramDataDir() / LayoutFileName(1)).string());
  // The comparison is between parsed values, not texts, so the formatter may lay out its lines in
  // its own way as long as they read back alike.
  const BoardLayout again = ParseBoardLayout(FormatBoardLayout(l));
  EXPECT_EQ(again.F, l.F);
  EXPECT_EQ(again.NameEn, l.NameEn);
}

TEST(SpriteStreamReader, RejectsCountsBeyondTheFileAndDamagedRecords) {
  TempFolder tmp;
  const fs::path data = tmp.path();
  // The layout is a good one, so a refusal below can come only from the sprite stream.
  fs::copy_file(boardtest::ProgramDataDir() / "1.dat", data / "1.dat");
  const std::string good = boardtest::ReadFile(boardtest::ProgramDataDir() / "B1.dat");

  // The counts are four bytes, lowest first: ff ff ff 7f is 2147483647 with just two bytes behind
  // it, and 00 00 00 80 is negative when read as signed. The last case keeps the good title
  // record, 4 bytes of count plus its length, and puts 5000 letters after it, so the title still
  // reads well and the failure comes at the first picture.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"count beyond the end", std::string("\xff\xff\xff\x7f", 4) + "BM"},
      {"negative count", std::string("\x00\x00\x00\x80", 4) + good},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"record that is no bitmap", good.substr(0, 4 + (unsigned char)good[0] + 256 * (unsigned char)good[1]) +
                                       EncodeSpriteRecord(std::string(5000, 'x'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boardtest::WriteFile(data / "B1.dat", c.bytes);
    // A fresh string for each case, so that a reason left from the case before cannot pass the
    // check below.
    std::string why;
    EXPECT_FALSE(LoadFrom(data, 1, &why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(SpriteStreamReader, RejectsALayoutWhoseSpritesFallOutsideThePictures) {
  TempFolder tmp;
  const fs::path data = tmp.path();
  fs::copy_file(boardtest::ProgramDataDir() / "B1.dat", data / "B1.dat");
  BoardLayout l = ReadBoardLayout((boardtest::ProgramDataDir() / "1.dat").string());
  l.F[43] = 2000;  // tray checkers far below the checker picture
  boardtest::WriteFile(data / "1.dat", FormatBoardLayout(l));
  std::string why;
  EXPECT_FALSE(LoadFrom(data, 1, &why));
  // The text is checked too, so that a refusal for some other cause does not count.
  EXPECT_NE(why.find("outside"), std::string::npos) << why;

  // Read afresh to undo the change to field 43; otherwise the next refusal could still come from
  // that.
  l = ReadBoardLayout((boardtest::ProgramDataDir() / "1.dat").string());
  l.F[4] = 0;  // no checker size: every division by P would fail
  boardtest::WriteFile(data / "1.dat", FormatBoardLayout(l));
  EXPECT_FALSE(LoadFrom(data, 1, &why));
}

TEST(CheckerPlaces, FollowTheLayoutRules) {
  const BoardLayout l = ReadBoardLayout((boardtest::ProgramDataDir() / "1.dat").string());
  // Point 1 of quarter 1, base of the stack; the sixth checker sits P/4 above the first.
  EXPECT_EQ(CheckerScreenPos(l, 1, 1, 0, 1, false), QPoint(l.F[6] - 8, l.F[9]));
  // Heights count from 0, so 5 is the sixth checker. It starts a second layer, raised by a quarter
  // of a checker, and y grows downwards, hence the minus.
  EXPECT_EQ(CheckerScreenPos(l, 1, 1, 5, 1, false), QPoint(l.F[6] - 8, l.F[9] - l.P() / 4));
  // Quarter 4 counts its points from the other end, quarter 3 from the left half.
  EXPECT_EQ(CheckerScreenPos(l, 4, 6, 0, 2, false).x(), l.F[6] - 8);
  // Field 7 is the distance between the halves: the same point number in quarter 3 lies that much
  // to the left of quarter 4.
  EXPECT_EQ(CheckerScreenPos(l, 3, 6, 0, 2, false).x(), l.F[6] - 8 - l.F[7]);
  // Mirrored: x becomes field 50 - x; the tray pictures stay put.
  EXPECT_EQ(CheckerScreenPos(l, 1, 1, 0, 1, true).x(), l.F[50] - (l.F[6] - 8));
  // Place 21 is a tray. It gives 590, 90 even with the mirror flag set, where a checker on a point
  // would have its x turned round.
  EXPECT_EQ(CheckerScreenPos(l, 21, 0, 0, 2, true), QPoint(590, 90));
}

// Screenshots of each skin with a position, for the eye.
TEST(GeneratedSkins, DrawAPositionOnEverySkin) {
  const fs::path shots = boardtest::ScreenshotDir();
  for (int n : kGeneratedSkins) {
    std::string why;
    const auto skin = LoadFrom(boardtest::ProgramDataDir(), n, &why);
    ASSERT_TRUE(skin) << why;
    // The game state is global, so each skin starts from a fresh one and shows the same position.
    engine::Game = engine::GameState{};
    engine::Game.ServerMatchLength = 0;
    engine::FillStartPosition(engine::Game.Board, 0);
    // Move a few checkers: two on the bar, three borne off each.
    engine::Game.Board[1].Zone = engine::kZoneBar1, engine::Game.Board[1].Height = 0;
    engine::Game.Board[16].Zone = engine::kZoneBar2, engine::Game.Board[16].Height = 0;
    engine::Game.OffCount = {3, 5};
    engine::Game.SideToMove = 1;
    engine::Game.GamePhase = engine::kPhaseMoving;
    engine::Game.Dice = {5, 3};
    engine::Game.SelectedDie = 1;
    engine::Game.CubeValue = 2;
    engine::Game.CubeOwner = 2;
    const BoardLayout& l = skin->Layout;
    QImage img(l.F[2], l.F[3], QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    // Shifts the drawing so that board point L + 1, 15 lands on the top left corner of the image,
    // which has only the size given by fields 2 and 3.
    p.translate(-l.L() - 1, -15);
    PaintBoardPosition(p, *skin, engine::Game, false);
    // The painter has to let go of the image before it is saved.
    p.end();
    // Only the saving is checked; whether the picture looks right is left to whoever opens it.
    EXPECT_TRUE(img.save(QString::fromStdString((shots / ("skin" + std::to_string(n) + "-position.png")).string())));
  }
}
