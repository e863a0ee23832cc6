#include "board/BoardView.h"

#include <QPainter>
#include <cmath>

#include "platform/Text.h"

namespace board {
namespace {

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void DrawSprite(QPainter& p, const BoardSkin& skin, int id, int x, int y) {
  const QImage& img = skin[id];
  if (!img.isNull()) p.drawImage(x, y, img);
}

int FaceIndex(int cubeValue) {
  // Faces 1 to 8 stand for 1, 2, 4 ... 128; anything else takes the nearest end.
  int face = 1;
  for (int v = cubeValue < 0 ? -cubeValue : cubeValue; v > 1 && face < 8; v /= 2) ++face;
  return face;
}

}  // namespace

QPoint CheckerScreenPos(const BoardLayout& l, int zone, int k, int n, int side, bool mirrored) {
  const auto& f = l.F;
  const int P = l.P();
  int x = 0, y = 0;
  if (zone >= 1 && zone <= 10) {
    const int kk = (zone == 3 || zone == 4) ? 7 - k : k;
    x = f[6] - ((kk - 1) * P + 8);
    if (zone == 2 || zone == 3) x -= f[7];
    int o = 0;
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
  const BoardLayout& l = skin.Layout;
  const auto& f = l.F;
  if (withPicture) p.drawImage(1, 0, skin.Board);

  // Checkers, lower stack layers first so that higher ones overlap them.
  for (int pass = 0; pass < 3; ++pass) {
    for (int e = 1; e <= 2 * engine::kCheckersPerSide; ++e) {
      const engine::CheckerEntry& c = game.Board[e];
      const bool onBoard = (c.Zone >= 1 && c.Zone <= 4) || c.Zone == engine::kZoneBar1 || c.Zone == engine::kZoneBar2;
      if (!onBoard || c.Height / 5 != pass) continue;
      const QPoint q = CheckerScreenPos(l, c.Zone, c.PointInZone, c.Height, c.Side, mirrored);
      const int dy = (c.Zone == 1 || c.Zone == 2) ? -30 : 0;
      DrawSprite(p, skin, kChecker1 + e - 1, q.x() - 14, q.y() + dy);
    }
  }

  // Trays.
  const int T = l.T();
  for (int i = 0; i < game.OffCount[0] && i < 15; ++i) DrawSprite(p, skin, kTrayChecker1, f[39], f[40] + i * T);
  for (int i = 0; i < game.OffCount[1] && i < 15; ++i) DrawSprite(p, skin, kTrayChecker2, f[39], f[41] - (i + 1) * T + 1);

  // Cube at its owner's place.
  const int owner = game.CubeOwner;
  const int cubeX = f[29 + (owner == 1 ? 1 : owner == 2 ? 2 : 0)];
  const int cubeY = f[32 + (owner == 1 ? 1 : owner == 2 ? 2 : 0)];
  DrawSprite(p, skin, kCubeFace1 + FaceIndex(game.CubeValue) - 1, cubeX, cubeY);

  const int side = game.SideToMove;
  if (side != engine::kWhite && side != engine::kBlack) return;
  const int s = side - 1;
  if (game.GamePhase == engine::kPhaseStartOfTurn) {
    DrawSprite(p, skin, kCup, f[25 + s], f[27 + s]);
  } else if (game.GamePhase == engine::kPhaseMoving) {
    static constexpr int kPipPattern[8][7][2] = {
        {},
        {{1, 1}},
        {{0, 0}, {2, 2}},
        {{0, 0}, {2, 2}, {1, 1}},
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 1}},
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 1}, {2, 1}},
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 1}, {2, 1}, {1, 1}}};
    static constexpr int kPipCount[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int d = 0; d < 2; ++d) {
      const int value = game.Dice[d];
      if (value < 1 || value > 7) continue;
      const int x = f[13 + 2 * s + d], y = f[17 + 2 * s + d];
      if (!game.IsDoublet && game.SelectedDie == d + 1)
        DrawSprite(p, skin, s == 0 ? kDieMark1 : kDieMark2, x - 20, y + 10);
      DrawSprite(p, skin, (s == 0 ? kDieFace1a : kDieFace2a) + d, x, y);
      for (int i = 0; i < kPipCount[value]; ++i)
        DrawSprite(p, skin, s == 0 ? kPip1 : kPip2, x + kPipPattern[value][i][0] * f[35] + f[36],
                   y + kPipPattern[value][i][1] * f[35] + f[37]);
    }
  }
}

}  // namespace board
