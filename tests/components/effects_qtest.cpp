// Transition effects: the names and numbers, the grid, the order of a few
// telling effects, and that every order ends with the whole picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <set>

#include "components/Effects.h"

namespace {

using components::EffectFromName;
using components::EffectPieces;
using components::EffectRandom;

// A picture whose every pixel differs from its neighbours.
QImage Pattern(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y + 7) % 256));
  return image;
}

QImage Play(const std::vector<components::EffectPiece>& pieces, const QImage& source) {
  QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const auto& piece : pieces) painter.drawImage(piece.to, source, piece.from);
  return target;
}

TEST(EffectFromName, NumbersAndNames) {
  struct Case {
    const char* text;
    int effect;
  };
  const Case cases[] = {
      {"", 0},
      {"262", 6},              // the low byte
      {"300", 0},              // low byte 44 is above 41
      {"41", 41},
      {"-0", 0},
      {"+7", 7},
      {"--3", 0},              // does not convert
      {"99999999999", 0},      // does not convert
      {"spray", 38},
      {"HorzDoublePass2", 13},  // also holds the name of 11
      {"DoubleDiag-TL-BR", 22},  // also holds the name of 18
      {"effet: VERTSNAKE!", 41},
      {"nothing known", 0},
      {"NoEffect", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EffectFromName(c.text), c.effect) << c.text;
  for (int i = 0; i < 200; ++i) {
    const int n = EffectFromName("255");
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 41);
  }
  EXPECT_GE(EffectFromName("-1"), 1);  // its low byte is 255
}

TEST(EffectRandom, LeavesTheGeneralGeneratorAlone) {
  std::srand(1234);
  const int first = std::rand();
  std::srand(1234);
  for (int i = 0; i < 20; ++i) EffectFromName("255");
  EffectRandom random;
  components::RandomEffectAfter(3, random);
  EXPECT_EQ(std::rand(), first);
}

TEST(EffectRandom, PickDiffersFromThePreviousEffect) {
  EffectRandom random(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int previous = i % 41;
    const int n = components::RandomEffectAfter(previous, random);
    ASSERT_NE(n, previous);
    ASSERT_GE(n, 0);
    ASSERT_LE(n, 40);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 41u);
}

TEST(EffectGrid, SizesOfTheGrid) {
  const auto g = components::MakeEffectGrid(10, 10, 2);
  EXPECT_EQ(g.W, 11);
  EXPECT_EQ(g.H, 11);
  EXPECT_EQ(g.C, 6);
  EXPECT_EQ(g.R, 6);
  // A side below 1 counts as 1.
  EXPECT_EQ(components::MakeEffectGrid(4, 3, 0).C, 5);
  EXPECT_EQ(components::MakeEffectGrid(4, 3, -3).R, 4);

  // Effect 35 on a grid of 200 x 100 boxes doubles the side once.
  EffectRandom random(1);
  const auto pieces = EffectPieces(35, 399, 199, 2, random);
  std::size_t boxes = pieces.size();
  EXPECT_EQ(boxes, 100u * 50u);
  for (const auto& p : pieces) {
    ASSERT_LE(p.from.width(), 4);
    ASSERT_LE(p.from.height(), 4);
  }
  // 100 whole columns and 50 whole rows of boxes of side 4.
  EXPECT_EQ(EffectPieces(34, 399, 199, 2, random).size(), 2u * 100u * 50u);
}

// The first boxes of some orders on a 3 x 2 picture with side 1: a grid of
// 4 x 3 boxes, whose last column and row lie outside the picture.
TEST(EffectOrder, FirstBoxesOfTellingOrders) {
  struct Case {
    int effect;
    std::vector<QPoint> boxes;  // top-left pixel of each piece, in order
  };
  const Case cases[] = {
      {1, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
      {2, {{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}},
      {3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      // odd rows from the left, even rows from the right
      {9, {{0, 0}, {1, 0}, {2, 1}, {2, 0}, {1, 1}, {0, 1}}},
      // along the top row, each diagonal down and to the left
      {18, {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {2, 1}}},
      {40, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
      {41, {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}},
  };
  EffectRandom random(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    std::vector<QPoint> got;
    for (const auto& p : EffectPieces(c.effect, 3, 2, 1, random)) got.push_back(p.from.topLeft());
    ASSERT_EQ(got.size(), c.boxes.size());
    EXPECT_EQ(got, c.boxes);
  }
  // Spray begins with box (2, 2) and every third box from there.
  std::vector<QPoint> spray;
  for (const auto& p : EffectPieces(38, 10, 10, 2, random)) spray.push_back(p.from.topLeft());
  ASSERT_GE(spray.size(), 3u);
  EXPECT_EQ(spray[0], QPoint(2, 2));
  EXPECT_EQ(spray[1], QPoint(2, 8));
  EXPECT_EQ(spray[2], QPoint(8, 2));
  EXPECT_EQ(spray[4], QPoint(2, 0));  // the second pass, offsets (2, 1)
}

// Every order reveals every pixel of the picture, except where an order
// does not reach every box at some grid sizes (the picture control draws
// the rest at the end of such a reveal).
TEST(EffectOrder, EveryOrderRevealsTheWholePicture) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{10, 10}, {23, 17}, {1, 1}, {40, 6}, {5, 31}, {64, 48}};
  const int sides[] = {1, 2, 3, 5, 0};
  EffectRandom random(99);
  int gaps = 0;
  for (int effect = 0; effect < components::kEffectCount; ++effect)
    for (const Size& size : sizes)
      for (int side : sides) {
        SCOPED_TRACE(testing::Message() << "effect " << effect << " " << size.w << "x" << size.h << " side " << side);
        const QImage source = Pattern(size.w, size.h);
        QImage shown = Play(EffectPieces(effect, size.w, size.h, side, random), source);
        if (shown == source) continue;
        // The orders that may leave boxes out: the stripes and halves when
        // their widths fall short of the grid, the swirl's centre, and the
        // diagonals from the left column on a grid of one column.
        const auto g = components::MakeEffectGrid(size.w, size.h, side);
        const bool mayLeaveOut = (effect >= 27 && effect <= 33) || effect == 39 || (effect == 19 && g.C == 1);
        EXPECT_TRUE(mayLeaveOut) << "missing pixels";
        ++gaps;
      }
  // The gaps are the exception, not the rule.
  EXPECT_LT(gaps, 80);
  // The function at once copies everything.
  const QImage source = Pattern(23, 17);
  for (int effect : {1, 19, 26, 27, 37, 39}) {
    QImage target(source.size(), QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    components::TransitionEffect(effect, source, target, 3);
    if (effect != 27 && effect != 39) {
      EXPECT_EQ(target, source) << effect;
    }
  }
}

TEST(EffectOrder, NumbersOutsideTheTableCopyAtOnce) {
  EffectRandom random(1);
  for (int effect : {-1, 42, 255}) {
    const auto pieces = EffectPieces(effect, 20, 10, 2, random);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].from, QRect(0, 0, 20, 10));
  }
}

}  // namespace
