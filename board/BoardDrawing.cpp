/*
 * Draws the checkers, cube, dice, cup, numbers and trays of a GameState with a BoardSkin's
 * sprites, and works out the rectangles to repaint when one of them changes. PaintBoard fixes the
 * stacking order and chooses cup or dice by the game phase. The places of dice, cup, cube and
 * checkers come from small functions that the drawing and the rectangles share, so both follow
 * when a place moves. The game is read here but not changed.
 */
#include "board/BoardDrawing.h"

#include <QFont>
#include <QPainter>

#include <cmath>

#include "board/BoardView.h"

namespace board {
namespace {

using engine::CheckerEntry;
using engine::GameState;

void Sprite(QPainter& p, const BoardSkin& skin, int id, int x, int y) {
  const QImage& img = skin[id];
  if (!img.isNull()) p.drawImage(x, y, img);
}

// A rectangle given by its edges, the right and bottom edges excluded.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

bool ValidSide(int side) { return side == engine::kWhite || side == engine::kBlack; }

bool OnBoardOrBar(const CheckerEntry& c) {
  return (c.Zone >= engine::kZoneQuarter1 && c.Zone <= engine::kZoneQuarter4) || c.Zone == engine::kZoneBar1 ||
         c.Zone == engine::kZoneBar2;
}

// Columns and rows of the pips of a face, 7 being the test die.
struct Pip {
  int Column, Row;
};
// Columns and rows run from 0 to 2, {1, 1} being the centre. A value outside 1..7 gets the empty
// first entry, so it shows no pips and can't index past the table.
const std::vector<Pip>& PipsOf(int value) {
  static const std::vector<Pip> kPips[8] = {
      {},
      {{1, 1}},
      {{0, 0}, {2, 2}},
      {{0, 0}, {2, 2}, {1, 1}},
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {1, 1}},
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 1}, {2, 1}},
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 1}, {2, 1}, {1, 1}}};
  return kPips[value >= 1 && value <= 7 ? value : 0];
}

}  // namespace

// A cube of 2 gives face 2, and 64 gives log2 = 6, plus 1 = 7. From 128 up the face stays at 8.
// The early return keeps 0 away from the logarithm.
int CubeFaceIndex(int cubeValue) {
  const int v = std::abs(cubeValue);
  if (v <= 1) return 1;
  const int face = static_cast<int>(std::nearbyint(std::log2(static_cast<double>(v)))) + 1;
  return std::clamp(face, 1, 8);
}

// F holds four x values from 13 and four y values from 17, in the order white die 1, white die 2,
// black die 1, black die 2. Black's second die has i = 3 and so uses F[16] and F[20]. A side other
// than black counts as white.
QPoint DiePlace(const BoardLayout& l, int side, int die) {
  const int i = 2 * (side == engine::kBlack ? 1 : 0) + (die == 2 ? 1 : 0);
  return QPoint(l.F[13 + i], l.F[17 + i]);
}

QPoint DoubletCounterPlace(const BoardLayout& l, int side) {
  const int s = side == engine::kBlack ? 1 : 0;
  return QPoint(l.F[21 + s], l.F[23 + s]);
}

QPoint CupPlace(const BoardLayout& l, int side) {
  const int s = side == engine::kBlack ? 1 : 0;
  return QPoint(l.F[25 + s], l.F[27 + s]);
}

QPoint CubePlace(const BoardLayout& l, int owner) {
  const int i = owner == engine::kWhite ? 1 : owner == engine::kBlack ? 2 : 0;
  return QPoint(l.F[29 + i], l.F[32 + i]);
}

// The sprite's corner lies 14 pixels left of the place CheckerScreenPos gives, and in the lower
// row also 30 pixels above it. CheckerRect uses this same corner, so what is drawn and what is
// invalidated agree.
QPoint CheckerSpritePos(const BoardLayout& l, const CheckerEntry& c, bool mirrored) {
  const QPoint q = CheckerScreenPos(l, c.Zone, c.PointInZone, c.Height, c.Side, mirrored);
  const bool lowerRow = c.Zone == engine::kZoneQuarter1 || c.Zone == engine::kZoneQuarter2;
  return QPoint(q.x() - 14, lowerRow ? q.y() - 30 : q.y());
}

// Starts 20 pixels left of the die because DrawDie puts the selection mark there.
QRect DieRect(const BoardLayout& l, int side, int die) {
  const QPoint d = DiePlace(l, side, die);
  return QRect(d.x() - 20, d.y(), 88, die == 1 ? 58 : 88);
}

std::vector<QRect> DiceRects(const BoardLayout& l, int side) { return {DieRect(l, side, 1), DieRect(l, side, 2)}; }

// The offsets must match those DrawDie uses for the mark; the size is that of the mark's image.
std::vector<QRect> DieMarkRects(const BoardSkin& skin, int side) {
  const QImage& mark = skin[side == engine::kBlack ? kDieMark2 : kDieMark1];
  std::vector<QRect> r;
  for (int die = 1; die <= 2; ++die) {
    const QPoint d = DiePlace(skin.Layout, side, die);
    r.emplace_back(d.x() - 20, d.y() + 10, mark.width(), mark.height());
  }
  return r;
}

std::vector<QRect> DoubletCountRects(const BoardLayout& l, int side) {
  std::vector<QRect> r;
  for (int die = 1; die <= 2; ++die) {
    const QPoint d = DiePlace(l, side, die);
    r.emplace_back(d.x(), d.y() + 63, 58, 20);
  }
  const QPoint c = DoubletCounterPlace(l, side);
  r.emplace_back(c.x() - 10, c.y() - 5, 20, 10);
  return r;
}

QRect CubeRect(const BoardLayout& l, int owner) { return QRect(CubePlace(l, owner), QSize(58, 58)); }
QRect CupRect(const BoardLayout& l, int side) { return QRect(CupPlace(l, side), QSize(87, 125)); }
QRect CupColumnRect(const BoardLayout& l, int side) { return QRect(CupPlace(l, side), QSize(87, 165)); }
std::vector<QRect> PointNumberRects() { return {QRect(98, 20, 446, 21), QRect(98, 450, 446, 21)}; }

QRect CheckerRect(const BoardSkin& skin, const CheckerEntry& c, bool mirrored) {
  const int P = skin.Layout.P();
  return QRect(CheckerSpritePos(skin.Layout, c, mirrored), QSize(P, P));
}

// White's tray fills downwards from F[40], black's upwards from F[41]. Black's fifteenth checker
// has its top at F[41] - 15 * T + 1, hence the start of the second rectangle.
QRect OffTrayRect(const BoardLayout& l, int side) {
  const int T = l.T(), P = l.P();
  if (side == engine::kWhite) return QRect(l.F[39], l.F[40], P, 15 * T);
  return QRect(l.F[39], l.F[41] - 15 * T + 1, P, 15 * T);
}

// The sprite numbers follow the entries, entry 1 using kChecker1 itself. Entries count from 1, so
// 0 or a number past both sides' checkers draws nothing.
void DrawCheckerOnCanvas(QPainter& p, const BoardSkin& skin, const GameState& game, int entry, bool mirrored) {
  if (entry < 1 || entry > 2 * engine::kCheckersPerSide) return;
  const QPoint q = CheckerSpritePos(skin.Layout, game.Board[entry], mirrored);
  Sprite(p, skin, kChecker1 + entry - 1, q.x(), q.y());
}

// Heights 0 to 4 go in the first pass, 5 to 9 in the second and 10 to 14 in the third, so the
// later layers of a stack cover the earlier ones whatever the order of the entries.
void DrawAllCheckers(QPainter& p, const BoardSkin& skin, const GameState& game, bool mirrored) {
  for (int pass = 0; pass < 3; ++pass)
    for (int e = 1; e <= 2 * engine::kCheckersPerSide; ++e) {
      const CheckerEntry& c = game.Board[e];
      if (OnBoardOrBar(c) && c.Height / 5 == pass) DrawCheckerOnCanvas(p, skin, game, e, mirrored);
    }
}

void DrawPiecesOnCanvas(QPainter& p, const BoardSkin& skin, const GameState& game, bool mirrored) {
  DrawAllCheckers(p, skin, game, mirrored);
  DrawCube(p, skin, game);
}

// Without fixed numbering the numbers follow the side to move: with black to move, the column of
// white's point 1 shows 24 below and 1 above. Either way the two numbers of a column add up to 25.
void DrawPointNumbers(QPainter& p, const BoardSkin& skin, const GameState& game, const PaintOptions& o) {
  const BoardLayout& l = skin.Layout;
  const int P = l.P(), f55 = l.F[55];
  const QColor yellow(255, 255, 0);
  const bool ownView = o.FixedNumbering || game.SideToMove != engine::kBlack;
  auto place = [&](int point, bool mirrored) {
    return CheckerScreenPos(l, engine::ZoneOfPoint(point, engine::kWhite), engine::PointInZoneOf(point, engine::kWhite),
                            1, engine::kWhite, mirrored);
  };
  auto mirror = [&](int x) { return o.Mirrored ? l.F[50] - x : x; };
  for (int k = 1; k <= 12; ++k) {
    const QPoint lower = place(k, o.Mirrored);
    const QPoint upper = place(25 - k, o.Mirrored);
    const int lowerNumber = ownView ? k : 25 - k;
    const int upperNumber = ownView ? 25 - k : k;
    const int ly = lower.y() + P + f55, uy = upper.y() - P - 14;
    DrawCenteredText(p, Edges(lower.x() - 10, ly, lower.x() + 10, ly + 10), std::to_string(lowerNumber), yellow);
    DrawCenteredText(p, Edges(upper.x() - 10, uy, upper.x() + 10, uy + 10), std::to_string(upperNumber), yellow);
    if (!o.FixedNumbering || (k != 1 && k != 12)) continue;
    // The row marks sit beside the outer numbers of each row, 2 pixels lower.
    const int dx = k == 1 ? 27 : -27;
    // The offset is added on the unmirrored board and the sum mirrored afterwards, so on a
    // mirrored board the offset turns round too and the mark stays on the outer side.
    const int lx = mirror(place(k, false).x() + dx), ux = mirror(place(25 - k, false).x() + dx);
    DrawCenteredText(p, Edges(lx - 5, ly + 2, lx + 5, ly + 12), o.LowerMark, yellow);
    DrawCenteredText(p, Edges(ux - 5, uy + 2, ux + 5, uy + 12), o.UpperMark, yellow);
  }
}

void DrawOffTray(QPainter& p, const BoardSkin& skin, const GameState& game, int side) {
  if (!ValidSide(side)) return;
  const BoardLayout& l = skin.Layout;
  const int T = l.T();
  // Held to 15, the number of checkers OffTrayRect has room for.
  const int count = std::min<int>(game.OffCount[engine::SideIndex(static_cast<engine::Side>(side))], 15);
  for (int i = 0; i < count; ++i) {
    if (side == engine::kWhite) Sprite(p, skin, kTrayChecker1, l.F[39], l.F[40] + i * T);
    else Sprite(p, skin, kTrayChecker2, l.F[39], l.F[41] - (i + 1) * T + 1);
  }
}

void DrawPips(QPainter& p, const BoardSkin& skin, int side, int die, int value) {
  const BoardLayout& l = skin.Layout;
  const QPoint d = DiePlace(l, side, die);
  for (const Pip& pip : PipsOf(value))
    Sprite(p, skin, side == engine::kBlack ? kPip2 : kPip1, d.x() + pip.Column * l.F[35] + l.F[36],
           d.y() + pip.Row * l.F[35] + l.F[37]);
}

void DrawDie(QPainter& p, const BoardSkin& skin, int side, int die, int value, bool marked) {
  if (value == 0 || !ValidSide(side)) return;
  const QPoint d = DiePlace(skin.Layout, side, die);
  const bool second = side == engine::kBlack;
  // The mark goes first, so that the face covers whatever part of it lies under the die.
  if (marked) Sprite(p, skin, second ? kDieMark2 : kDieMark1, d.x() - 20, d.y() + 10);
  Sprite(p, skin, (second ? kDieFace2a : kDieFace1a) + (die == 2 ? 1 : 0), d.x(), d.y());
  DrawPips(p, skin, side, die, value);
}

// A doublet is four part moves, and the display counts them down with PartMoves: both dice with
// "x4" at 0, both with "x3" at 1, both without text at 2, one die at 3 and none at 4. With unequal
// dice, DrawDie skips a die of 0.
void DrawDice(QPainter& p, const BoardSkin& skin, const GameState& game) {
  const int side = game.SideToMove;
  const int d1 = game.Dice[0], d2 = game.Dice[1];
  if ((d1 == 0 && d2 == 0) || !ValidSide(side)) return;
  if (d1 == d2) {
    const int played = game.PartMoves;
    if (played < 4) DrawDie(p, skin, side, 1, d1, false);
    if (played < 3) DrawDie(p, skin, side, 2, d2, false);
    if (played < 2 && game.GamePhase != engine::kPhaseManualSetup) {
      const QPoint c = DoubletCounterPlace(skin.Layout, side);
      p.save();
      QFont font = p.font();
      font.setBold(true);
      p.setFont(font);
      DrawCenteredText(p, Edges(c.x() - 10, c.y() - 5, c.x() + 10, c.y() + 5), "x" + std::to_string(4 - played),
                       Qt::black);
      p.restore();
    }
    return;
  }
  const bool setup = game.GamePhase == engine::kPhaseManualSetup;
  DrawDie(p, skin, side, 1, d1, !setup && game.SelectedDie == 1);
  DrawDie(p, skin, side, 2, d2, !setup && game.SelectedDie == 2);
}

void DrawCube(QPainter& p, const BoardSkin& skin, const GameState& game) {
  const QPoint c = CubePlace(skin.Layout, game.CubeOwner);
  Sprite(p, skin, kCubeFace1 + CubeFaceIndex(game.CubeValue) - 1, c.x(), c.y());
}

void DrawCup(QPainter& p, const BoardSkin& skin, const GameState& game) {
  if (!ValidSide(game.SideToMove)) return;
  const QPoint c = CupPlace(skin.Layout, game.SideToMove);
  Sprite(p, skin, kCup, c.x(), c.y());
}

// Later items cover earlier ones where they overlap, so the order matters. Phases other than start
// of turn and moving get neither cup nor dice here.
void PaintBoard(QPainter& p, const BoardSkin& skin, const GameState& game, const PaintOptions& o) {
  DrawAllCheckers(p, skin, game, o.Mirrored);
  DrawCube(p, skin, game);
  if (o.UnderDice) o.UnderDice(p);
  if (o.Coord) DrawPointNumbers(p, skin, game, o);
  if (game.GamePhase == engine::kPhaseStartOfTurn) DrawCup(p, skin, game);
  else if (game.GamePhase == engine::kPhaseMoving) DrawDice(p, skin, game);
  DrawOffTray(p, skin, game, engine::kWhite);
  DrawOffTray(p, skin, game, engine::kBlack);
}

// The first %d becomes the count and the second what is left of 15: with 4 checkers, "%d/%d" gives
// "4/11". A third %d and other percent signs are copied as they stand, so an odd pattern can't ask
// for values that don't exist.
std::string TrayHint(const std::string& pattern, int count) {
  if (count <= 0) return {};
  std::string out;
  const int values[2] = {count, 15 - count};
  int next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' && next < 2) {
      out += std::to_string(values[next++]);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace board
