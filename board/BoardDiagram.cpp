/*
 * Draws a backgammon position as a line diagram on any QPainter. DrawBoardDiagram takes the
 * position and style from the program's current state, DrawDiagram accepts them from the caller,
 * and both end in DiagramPainter. There DiagramFrame turns fractions of the target into pixels,
 * and the parts are painted from back to front: labels, board, points, checkers, cube, dice or
 * cup, and last the frames. Horizontal sizes are fractions of the width and vertical ones of the
 * height, so the aspect ratio is what keeps checkers round and dice square.
 */
#include "board/BoardDiagram.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Settings.h"
#include "platform/Text.h"

namespace board {

QColor PrintInk = kInkBlack;
bool BitmapExportFlag = false;
bool NoDithering = false;

namespace {

// Sizes tried by the font fit: far above any band a page can give.
constexpr int kLargestFontSize = 4096;
// Checkers per column before the next layer starts over them.
constexpr int kStackLimit = 5;

// lrint follows the current rounding mode, by default to the nearest with halves going to the even
// number: 2.5 gives 2 and 3.5 gives 4.
int Round(double x) { return static_cast<int>(std::lrint(x)); }

}  // namespace

// Measures must not shrink as the size grows, or the search may miss the answer. After the test of
// size 1, twelve halvings settle the 4096 sizes, so measure is called at most 13 times.
int LargestFittingSize(int limit, const std::function<int(int size)>& measure) {
  int lo = 1, hi = kLargestFontSize;  // measure(lo) < limit is known once lo > 1
  if (measure(lo) >= limit) return 1;
  while (lo < hi) {
    // The middle is rounded up so that the range shrinks even when two sizes are left. With lo 7
    // and hi 8 it tries 8; rounded down it would try 7, and lo = mid would repeat for ever.
    const int mid = lo + (hi - lo + 1) / 2;
    if (measure(mid) < limit) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

void FitFontToPixelHeight(QPainter& canvas, int pixels) {
  QFont font = canvas.font();
  const int size = LargestFittingSize(pixels, [&](int s) {
    // Measuring against the painter's own device brings in its resolution, so the same pixel
    // height gives a smaller point size on a printer than on a screen.
    font.setPointSize(s);
    return QFontMetrics(font, canvas.device()).height();
  });
  // The search leaves the last size it tried in the font, which need not be the one it chose.
  font.setPointSize(size);
  canvas.setFont(font);
}

// Six points of the pitch 0.8 / 15 take up 0.32, just the width of one half of the board: 0.15 to
// 0.47, or 0.53 to 0.85.
DiagramFrame::DiagramFrame(const QRect& target, bool mirrored)
    : l_(target.left()), t_(target.top()), w_(target.width()), h_(target.height()), mirrored_(mirrored),
      pitch_(0.8 / 15), aspect_(w_ > 0 ? static_cast<double>(h_) / w_ : 1.0) {
  // The aspect is a divisor later on, so an empty target gets 1 instead of 0.
  if (aspect_ <= 0) aspect_ = 1.0;
}

// Mirroring happens before scaling: with a width of 1000 and a left edge of 0, u = 0.15 gives 150,
// or 850 when mirrored.
int DiagramFrame::X(double u) const { return Round((mirrored_ ? 1 - u : u) * w_) + l_; }
int DiagramFrame::Y(double v) const { return Round(v * h_) + t_; }

// QRect counts its second corner as inside, hence the - 1. Corners (10, 20) and (30, 50) give a
// rectangle 20 wide and 30 high. Mirrored places arrive with x1 and x2 exchanged, so the corners
// are sorted first.
QRect CornerRect(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

QRect DiagramFrame::Box(double u1, double v1, double u2, double v2) const {
  return CornerRect(X(u1), Y(v1), X(u2), Y(v2));
}

DiagramPosition DiagramPositionOf(const engine::GameState& game) {
  DiagramPosition d;
  d.Board = game.Board;
  d.CubeValue = game.CubeValue;
  d.CubeOwner = game.CubeOwner;
  d.Dice = game.Dice;
  d.SideToMove = game.SideToMove;
  d.GamePhase = game.GamePhase;
  d.PartMoves = game.PartMoves;
  return d;
}

// Preview keeps its default of false; a caller who wants the preview look sets it in its own
// style.
DiagramStyle CurrentDiagramStyle() {
  DiagramStyle s;
  s.Mirrored = engine::Settings::Display::Inverse;
  s.Ink = PrintInk;
  s.BitmapExport = BitmapExportFlag;
  s.NoDithering = NoDithering;
  s.HalfWhite = engine::MsgText(2);
  s.HalfBlack = engine::MsgText(3);
  return s;
}

namespace {

// Stroking a QRect covers one pixel more on the right and at the bottom than
// the pixel area: this is the rectangle to stroke for exactly that area.
QRect Outline(const QRect& area) { return area.adjusted(0, 0, -1, -1); }

// Paints one diagram. It keeps references to the position and the style, so both must outlive it;
// DrawDiagram uses it as a temporary within one call.
class DiagramPainter {
 public:
  DiagramPainter(QPainter& canvas, const QRect& target, const DiagramPosition& pos, const DiagramStyle& style)
      : c_(canvas), f_(target, style.Mirrored), pos_(pos), style_(style),
        p_(f_.Pitch()), a_(f_.Aspect()) {}

  void Draw() {
    c_.setBrush(Qt::white);
    c_.setPen(Pen(Qt::black));
    c_.drawRect(Outline(f_.Box(0.1, 0.1, 0.9, 0.9)));
    FitDiagramFont(0.1);
    DrawDiagramLabel(0, 0, 0.15, 0.15, -2);
    DrawDiagramLabel(0.85, 0, 1, 0.15, -2);
    DrawDiagramLabel(0, 0.85, 0.15, 1, -1);
    DrawDiagramLabel(0.85, 0.85, 1, 1, -1);
    // The board is painted again because the corner labels are centred in boxes reaching to 0.15,
    // while the board starts at 0.1. The white fill removes whatever text ran into it.
    c_.setBrush(Qt::white);
    c_.setPen(Pen(Qt::black));
    c_.drawRect(Outline(f_.Box(0.1, 0.1, 0.9, 0.9)));
    FitDiagramFont(0.05);
    // Column i is numbered 12 - i in the left half and 6 - i in the right, the same above and
    // below. The dark points alternate the opposite way at the top and the bottom, so facing
    // points differ in colour.
    for (int i = 0; i < 6; ++i) {
      const double left = 0.15 + i * p_, right = 0.53 + i * p_;
      DrawDiagramPoint(left, 0.15, left + p_, 0.48, i % 2 == 1);
      DrawDiagramPoint(right, 0.15, right + p_, 0.48, i % 2 == 1);
      DrawDiagramPoint(left, 0.85, left + p_, 0.52, i % 2 == 0);
      DrawDiagramPoint(right, 0.85, right + p_, 0.52, i % 2 == 0);
      DrawDiagramLabel(left, 0, left + p_, 0.1, 12 - i);
      DrawDiagramLabel(left, 0.9, left + p_, 1, 12 - i);
      DrawDiagramLabel(right, 0, right + p_, 0.1, 6 - i);
      DrawDiagramLabel(right, 0.9, right + p_, 1, 6 - i);
    }
    // Higher layers cover the lower ones.
    for (int layer = 0; layer < 4; ++layer)
      for (int e = engine::kFirstEntry1; e < engine::kFirstEntry2 + engine::kCheckersPerSide; ++e) {
        const engine::CheckerEntry& ch = pos_.Board[static_cast<std::size_t>(e)];
        // Heights count from 0, so a checker of height 7 belongs to layer 1. Four layers cover
        // heights 0 to 19, more than one side's checkers can reach.
        if (ch.Height / kStackLimit == layer) DrawDiagramChecker(ch.Zone, ch.PointInZone, ch.Height, ch.Side);
      }
    DrawDiagramCube(pos_.CubeValue, pos_.CubeOwner);
    // The preview shows the cup in every phase. Otherwise the start of a turn also ends in the
    // cup, by way of DrawDiagramDice, and phases other than these two show neither dice nor cup.
    if (style_.Preview) DrawDiagramCup(pos_.SideToMove);
    else if (pos_.GamePhase == engine::kPhaseStartOfTurn || pos_.GamePhase == engine::kPhaseMoving)
      DrawDiagramDice(pos_.SideToMove, pos_.Dice[0], pos_.Dice[1], 4 - pos_.PartMoves);
    DrawDiagramFrames();
  }

 private:
  static QPen Pen(const QColor& colour) { return QPen(colour, 1); }

  void FitDiagramFont(double h) { FitFontToPixelHeight(c_, Round(h * f_.Height())); }

  // Code 1 to 12: the number; -1 message 2, -2 message 3.
  void DrawDiagramLabel(double u1, double v1, double u2, double v2, int code) {
    const std::string text = code == -1 ? style_.HalfWhite : code == -2 ? style_.HalfBlack : std::to_string(code);
    c_.setPen(Pen(Qt::black));
    c_.setBackground(Qt::white);
    c_.setBackgroundMode(Qt::OpaqueMode);
    c_.drawText(f_.Box(u1, v1, u2, v2), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                platform::ToQString(text));
    c_.setBackgroundMode(Qt::TransparentMode);
  }

  // The base may lie above or below the tip, and x1 may be right of x2 when mirrored; the drawing
  // below works for either order.
  void DrawDiagramPoint(double u1, double vBase, double u2, double vTip, bool dark) {
    const int x1 = f_.X(u1), x2 = f_.X(u2), base = f_.Y(vBase), tip = f_.Y(vTip);
    const int mid = (x1 + x2) / 2;
    if (style_.Preview) {
      c_.setPen(Pen(Qt::black));
      c_.setBrush(dark ? QBrush(kSilver) : QBrush(Qt::white));
      c_.drawPolygon(QPolygon({QPoint(x1, base), QPoint(mid, tip), QPoint(x2, base)}));
      c_.setBrush(Qt::white);
      return;
    }
    if (dark && style_.BitmapExport) {
      c_.setPen(Pen(Qt::black));
      c_.setBrush(style_.NoDithering ? QBrush(kSilver) : QBrush(Qt::black, Qt::BDiagPattern));
      c_.drawPolygon(QPolygon({QPoint(x1, base), QPoint(mid, tip), QPoint(x2, base)}));
      c_.setBrush(Qt::white);
    } else if (dark && tip != base) {
      // Printed dark points are hatched with horizontal lines, every second row, or every fourth
      // with grey ink. Rows are counted from the base, so the first line always falls there.
      const int step = style_.Ink == kInkGrey ? 4 : 2;
      c_.setPen(Pen(Qt::black));
      const int from = std::min(base, tip), to = std::max(base, tip);
      for (int y = from; y <= to; ++y) {
        if (((y - base) % step + step) % step != 0) continue;
        // Half the width of the triangle at this row: all of it at the base, none at the tip. With
        // x from 100 to 140, base 100 and tip 300, row 200 gives 10 and a line from 110 to 129.
        // The absolute value takes care of mirrored points.
        const int half = std::abs(Round(static_cast<double>(y - tip) / (tip - base) * (x2 - x1) * 0.5));
        if (half > 0) c_.drawLine(mid - half, y, mid + half - 1, y);
      }
    }
    // Only the slanting sides are drawn here; the frames painted last run along the bases.
    c_.setPen(Pen(Qt::black));
    c_.drawLine(x1, base, mid, tip);
    c_.drawLine(mid, tip, x2, base);
  }

  void DrawDiagramChecker(int zone, int pointInZone, int height, int side) {
    // The pitch is a fraction of the width, and dividing by the aspect makes it one of the height.
    // On a 600 by 800 target the pitch is 32 pixels and the rise 0.04, again 32 pixels.
    const double rise = p_ / a_;  // one checker, in height units
    const int row = height % kStackLimit, layer = height / kStackLimit;
    // Each new layer starts a quarter of a checker further along, so the one beneath stays partly
    // visible. On that 600 by 800 target, height 7 at the top is row 2 of layer 1: 0.15 + 0.08 +
    // 0.01 = 0.24.
    const double shift = layer * p_ / (4 * a_);
    double u = 0, v = 0;
    bool bottom = false;
    switch (zone) {
      case engine::kZoneQuarter1: u = 0.53 + (6 - pointInZone) * p_; bottom = true; break;
      case engine::kZoneQuarter2: u = 0.15 + (6 - pointInZone) * p_; bottom = true; break;
      case engine::kZoneQuarter3: u = 0.15 + (pointInZone - 1) * p_; break;
      case engine::kZoneQuarter4: u = 0.53 + (pointInZone - 1) * p_; break;
      case engine::kZoneBar1:
      case engine::kZoneBar2: u = 0.5 - p_ / 2; break;
      default: return;  // borne off, in flight or no place: not drawn
    }
    // On the bar the checker's side, not the zone, decides the direction: white stacks upwards
    // from the middle and the other side downwards.
    if (zone == engine::kZoneBar1 || zone == engine::kZoneBar2)
      v = side == engine::kWhite ? 0.5 - rise - row * rise - shift : 0.5 + rise + row * rise + shift;
    else if (bottom) v = 0.85 - rise - row * rise - shift;
    else v = 0.15 + row * rise + shift;
    QRect box = f_.Box(u, v, u + p_, v + rise);
    // One pixel lower, the first checker's edge shares the row of the frame's bottom line.
    if (bottom) box.translate(0, 1);
    if (style_.Preview && (zone == engine::kZoneBar1 || zone == engine::kZoneBar2)) box.translate(1, 0);
    if (side == engine::kWhite) {
      c_.setBrush(Qt::white);
      c_.setPen(Pen(Qt::black));
    } else {
      c_.setBrush(style_.Ink);
      // Black checkers get a white outline, without which a stack would merge into one shape.
      c_.setPen(Pen(style_.Ink == kInkBlack ? Qt::white : Qt::black));
    }
    c_.drawEllipse(Outline(box));
  }

  void DrawDiagramCube(int value, int owner) {
    // A cube in nobody's hands or still at 1 is left out.
    if (owner == engine::kNoSide || value == 1) return;
    const double top = owner == engine::kBlack ? 0.12 : 0.84;
    const QRect box = f_.Box(0.48, top, 0.52, top + 0.04 / a_);
    c_.setBrush(Qt::white);
    c_.setPen(Pen(Qt::black));
    c_.drawRoundedRect(Outline(box), 0.01 * f_.Width() / 2, 0.01 * f_.Height() / a_ / 2, Qt::AbsoluteSize);
    FitDiagramFont(0.03);
    c_.setBackgroundMode(Qt::TransparentMode);
    c_.drawText(box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QString::number(value));
  }

  // For a doublet, remaining counts the moves left: 1 shows one die, 2 shows both, and 3 or 4 add
  // a count below. After one part of a 3-3 that means two dice and "x3". Without a doublet, a die
  // of value 0 is skipped and the other keeps its place.
  void DrawDiagramDice(int side, int die1, int die2, int remaining) {
    const bool doublet = die1 == die2;
    if ((die1 == 0 && die2 == 0) || (doublet && remaining <= 0) || pos_.GamePhase == engine::kPhaseStartOfTurn) {
      DrawDiagramCup(side);
      return;
    }
    // The dice stand in the margin beside the board, and X() moves them to the other side when
    // mirrored. DrawDie and DrawDiagramPip read x0_, so it must be set before them.
    x0_ = side == engine::kWhite ? 0.0 : 0.92;
    if (die1 != 0) DrawDie(0.4, die1);
    if ((doublet && remaining >= 2) || (!doublet && die2 != 0)) DrawDie(0.52, die2);
    if (doublet && remaining >= 3) DrawDoubletCount(x0_, 0.64, remaining);
  }

  void DrawDiagramCup(int side) {
    x0_ = side == engine::kWhite ? 0.0 : 0.92;
    c_.setBrush(Qt::white);
    c_.setPen(Pen(Qt::black));
    c_.drawEllipse(Outline(f_.Box(x0_, 0.4, x0_ + 0.08, 0.44)));
    c_.drawLine(f_.X(x0_), f_.Y(0.42), f_.X(x0_ + 0.015), f_.Y(0.55));
    c_.drawLine(f_.X(x0_ + 0.08), f_.Y(0.42), f_.X(x0_ + 0.065), f_.Y(0.55));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this is the
    // lower half of the ellipse, the cup's bottom.
    c_.drawArc(Outline(f_.Box(x0_ + 0.015, 0.53, x0_ + 0.065, 0.57)), 180 * 16, 180 * 16);
  }

  void DrawDie(double top, int value) {
    dieTop_ = top;
    c_.setBrush(Qt::white);
    c_.setPen(Pen(Qt::black));
    c_.drawRoundedRect(Outline(f_.Box(x0_, top, x0_ + 0.08, top + 0.08 / a_)), 0.02 * f_.Width() / 2,
                       0.02 * f_.Height() / a_ / 2, Qt::AbsoluteSize);
    DrawDiagramPips(value);
  }

  // The faces are built up from shared pips: 5 is the centre, one diagonal and the other diagonal,
  // and 6 is the four corners plus the middle of the top and bottom rows.
  void DrawDiagramPips(int value) {
    if (value == 1 || value == 3 || value == 5) DrawDiagramPip(1, 1);
    if (value >= 2) {
      DrawDiagramPip(0, 0);
      DrawDiagramPip(2, 2);
    }
    if (value >= 4) {
      DrawDiagramPip(2, 0);
      DrawDiagramPip(0, 2);
    }
    if (value == 6) {
      DrawDiagramPip(1, 0);
      DrawDiagramPip(1, 2);
    }
  }

  void DrawDiagramPip(int column, int row) {
    // Pip centres lie at 0.02, 0.04 and 0.06 of a die 0.08 wide, so place 1 is its middle.
    const double u = x0_ + 0.02 + 0.02 * column, v = dieTop_ + (0.02 + 0.02 * row) / a_;
    const double ru = 0.008, rv = 0.008 / a_;
    c_.setBrush(style_.Ink);
    c_.setPen(Pen(Qt::black));
    c_.drawEllipse(Outline(f_.Box(u - ru, v - rv, u + ru, v + rv)));
  }

  void DrawDoubletCount(double u, double v, int remaining) {
    FitDiagramFont(0.04);
    c_.setPen(Pen(Qt::black));
    c_.setBackground(Qt::white);
    c_.setBackgroundMode(Qt::OpaqueMode);
    // Reached only with 3 or more moves left, so anything but 3 is shown as 4.
    c_.drawText(f_.Box(u, v, u + 0.08, v + 0.04), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                remaining == 3 ? QStringLiteral("x3") : QStringLiteral("x4"));
    c_.setBackgroundMode(Qt::TransparentMode);
  }

  void DrawDiagramFrames() {
    // Without a brush the frames leave the points and checkers inside them uncovered.
    c_.setBrush(Qt::NoBrush);
    c_.setPen(Pen(Qt::black));
    const QRect left = f_.Box(0.15, 0.15, 0.47, 0.85), right = f_.Box(0.53, 0.15, 0.85, 0.85);
    // The pixel areas reach one pixel further right and lower than the halves
    // (the left one two pixels right), as the frames always stood.
    c_.drawRect(Outline(left.adjusted(0, 0, 2, 1)));
    c_.drawRect(Outline(right.adjusted(0, 0, 1, 1)));
  }

  QPainter& c_;
  DiagramFrame f_;
  const DiagramPosition& pos_;
  const DiagramStyle& style_;
  double p_, a_;
  // The left and top edges of the die being drawn; x0_ also places the cup.
  double x0_ = 0, dieTop_ = 0;
};

}  // namespace

void DrawDiagram(QPainter& canvas, const QRect& target, const DiagramPosition& position, const DiagramStyle& style) {
  if (target.width() <= 0 || target.height() <= 0) return;
  DiagramPainter(canvas, target, position, style).Draw();
}

// The ink and export flags are read at the moment of the call, so they must be set before it.
void DrawBoardDiagram(QPainter& canvas, int left, int top, int width, int height) {
  DrawDiagram(canvas, QRect(left, top, width, height), DiagramPositionOf(engine::Game), CurrentDiagramStyle());
}

}  // namespace board
