/*
 * Works out where a checker is drawn from its zone, point and stack index, and offers plain
 * drawing of a position and of single text lines. Positions come from the skin's layout and the
 * checker size P.
 */
#include "board/BoardView.h"

#include <QPainter>
#include <cmath>

#include "board/BoardDrawing.h"
#include "platform/Text.h"

namespace board {
namespace {

// Ties go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

QPoint CheckerScreenPos(const BoardLayout& l, int zone, int k, int n, int side, bool mirrored) {
  const auto& f = l.F;
  const int P = l.P();
  int x = 0, y = 0;
  if (zone >= 1 && zone <= 10) {
    // Zones 3 and 4 count their points the other way round: point 1 takes column 6.
    const int kk = (zone == 3 || zone == 4) ? 7 - k : k;
    x = f[6] - ((kk - 1) * P + 8);
    if (zone == 2 || zone == 3) x -= f[7];
    int o = 0;
    // Every five checkers start a new layer, shifted by a quarter of P. With P = 40, index 7
    // becomes index 2 with a shift of 10, so zone 1 gives y = f[9] - 10 - 80.
    while (n > 4) {
      n -= 5;
      o += P / 4;
    }
    y = (zone == 1 || zone == 2) ? f[9] - o - n * P : o + n * P + f[10];
  } else if (zone == engine::kZoneBar1) {
    x = f[5];
    y = f[8] + P / 2 - RoundHalfEven(P * 1.333) - ((n % 5) * (P + 10) + (n / 5) * 7);
  } else if (zone == engine::kZoneBar2) {
    x = f[5];
    y = RoundHalfEven(P * 1.33) + f[8] + (n % 5) * (P + 10) + (n / 5) * 7 - P;
  } else if (zone == engine::kZoneOff) {
    const QPoint q = side == engine::kWhite ? CheckerScreenPos(l, 1, 1, 1, 1, false) : CheckerScreenPos(l, 4, 1, 0, 2, false);
    x = (P - 1) / 2 + f[39];
    y = q.y();
  } else if (zone == engine::kZoneTray) {
    return QPoint(side == engine::kWhite ? 50 : 590, 90);
  }
  // Only x is mirrored, and the tray has already returned.
  if (mirrored && zone >= 1 && zone <= 20) x = f[50] - x;
  return QPoint(x, y);
}

void DrawTextFlags(QPainter& p, const QRect& rect, const std::string& text, const QColor& colour, int alignment) {
  p.save();
  p.setPen(colour);
  p.setBackgroundMode(Qt::TransparentMode);
  const int horizontal = alignment & Qt::AlignHorizontal_Mask;
  p.drawText(rect, horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
             platform::ToQString(std::string_view(text).substr(0, 255)));
  p.restore();
}

void DrawCenteredText(QPainter& p, const QRect& rect, const std::string& text, const QColor& colour) {
  DrawTextFlags(p, rect, text, colour, Qt::AlignHCenter);
}

void PaintBoardPosition(QPainter& p, const BoardSkin& skin, const engine::GameState& game, bool mirrored,
                        bool withPicture) {
  if (withPicture) p.drawImage(1, 0, skin.Board);
  PaintOptions o;
  o.Mirrored = mirrored;
  PaintBoard(p, skin, game, o);
}

}  // namespace board
