/*
 * Turns an effect number into an ordered list of copy pieces and can play that list at once on an
 * image. EffectPieces clamps the number, builds the grid and calls Lay, whose switch walks boxes
 * numbered from 1 through a Layout, which converts them to pixels and appends them to the list.
 * Diagonal effects first build a Sweep, which Diagonals expands into lines of cells. Later pieces
 * are drawn over earlier ones, so the order matters and a box may come more than once.
 */
#include "components/Effects.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>

namespace components {

namespace {

// The index is the effect number, matched by the cases in Lay. EffectFromName keeps the last
// match, so a name that contains another must stand after it: HorzDoublePass2 (13) follows
// HorzDoublePass (11).
constexpr std::array<std::string_view, kEffectCount> kNames = {
    "NoEffect",        "LeftToRight",      "RightToLeft",      "TopToBottom",   "BottomToTop",   "HorzWipeIn",
    "HorzWipeOut",     "VertWipeIn",       "VertWipeOut",      "HorzInterlace", "VertInterlace", "HorzDoublePass",
    "VertDoublePass",  "HorzDoublePass2",  "VertDoublePass2",  "VertBlind",     "HorzBlind",     "DoubleBlind",
    "Diag-TL-BR",      "Diag-BL-TR",       "Diag-TR-BL",       "Diag-BR-TL",    "DoubleDiag-TL-BR", "DoubleDiag-TR-BL",
    "DiagOut-TL-BR",   "DiagOut-TR-BL",    "DiagQuad",         "VertStripes",   "HorzStripes",   "VertBigStripes",
    "HorzBigStripes",  "Kaleidoscope",     "DoubleWipeOut",    "DoubleWipeIn",  "RandomLines",   "RandomBlocks",
    "CheckerBoard",    "ScreenDrip",       "Spray",            "SwirlIn",       "HorzlSnake",    "VertSnake"};

// n / d rounded to the nearest integer, halves to the even neighbour.
int RoundHalfEven(int n, int d) {
  // For n >= 0 and d > 0: 5 / 2 is a tie with q = 2, even, and gives 2; 7 / 2 is a tie with q = 3,
  // odd, and gives 4.
  const int q = n / d, r = n % d;
  if (2 * r > d || (2 * r == d && (q % 2) != 0)) return q + 1;
  return q;
}

int CeilDiv(int n, int d) { return (n + d - 1) / d; }

// Lays out the pieces of one reveal.
class Layout {
 public:
  // Pieces are cut to the picture, which is one pixel smaller than the grid.
  Layout(const EffectGrid& g, QRect picture, std::vector<EffectPiece>& out) : g_(g), picture_(picture), out_(out) {}

  // Column or row 0 counts as 1, which effects 25 and 36 use; lower numbers draw nothing. With s =
  // 16 and W = 101, column 7 spans x 96 to 100, and Copy then drops x = 100, outside the picture.
  // Numbers past the grid give x0 >= x1 or y0 >= y1, so the loops in Lay may overshoot.
  void Box(int c, int r) {
    if (c == 0) c = 1;
    if (r == 0) r = 1;
    if (c < 1 || r < 1) return;
    const int x0 = (c - 1) * g_.s, y0 = (r - 1) * g_.s;
    const int x1 = std::min(c * g_.s, g_.W), y1 = std::min(r * g_.s, g_.H);
    if (x0 >= x1 || y0 >= y1) return;
    Copy(QRect(x0, y0, x1 - x0, y1 - y0), QPoint(x0, y0), true);
  }
  void Column(int c) {
    for (int r = 1; r <= g_.R; ++r) Box(c, r);
  }
  void Row(int r) {
    for (int c = 1; c <= g_.C; ++c) Box(c, r);
  }
  // What is cut from the left or top of the source moves the target point by the same amount, so
  // the visible part keeps its place. A piece wholly outside the picture is left out, together
  // with its pause.
  void Copy(const QRect& from, QPoint to, bool pause) {
    const QRect inside = from.intersected(picture_);
    if (!inside.isEmpty()) out_.push_back({inside, to + (inside.topLeft() - from.topLeft()), pause});
  }
  // Ends a step made of pieces without pauses. The list can still be empty here: with s = 16 and a
  // picture 16 high, H is 17 and the lowest strip of effect 37 lies outside the picture.
  void Pause() {
    if (!out_.empty()) out_.back().pause = true;
  }

 private:
  const EffectGrid& g_;
  QRect picture_;
  std::vector<EffectPiece>& out_;
};

struct Cell {
  int c, r;
};

// A sweep of diagonals within columns c0..c1 and rows r0..r1: each start
// draws the diagonal from it, stepping dc columns and one row down.
struct Sweep {
  std::vector<Cell> starts;
  int dc;
  int c0, c1, r0, r1;
  bool stopAtLastColumn = false;
};

// Returns one line of cells per start, in the order of the starts. TopLeft over 3 columns and 2
// rows gives (1,1); then (2,1), (1,2); then (3,1), (2,2); then (3,2).
std::vector<std::vector<Cell>> Diagonals(const Sweep& sweep) {
  std::vector<std::vector<Cell>> all;
  for (const Cell& start : sweep.starts) {
    // Only a start may lie in column 0 (it counts as column 1).
    std::vector<Cell> line;
    const auto inside = [&](Cell at) {
      return at.r >= sweep.r0 && at.r <= sweep.r1 && at.c <= sweep.c1 && (at.c >= sweep.c0 || (line.empty() && at.c == 0));
    };
    for (Cell at = start; inside(at); at.c += sweep.dc, ++at.r) line.push_back(at);
    all.push_back(std::move(line));
    if (sweep.stopAtLastColumn && start.c == sweep.c1) break;
  }
  return all;
}

// Diag-TL-BR within the bounds: along the top row, then down the right column; down-left.
Sweep TopLeft(int c0, int c1, int r0, int r1) {
  Sweep s{{}, -1, c0, c1, r0, r1};
  for (int c = c0; c <= c1; ++c) s.starts.push_back({c, r0});
  for (int r = r0 + 1; r <= r1; ++r) s.starts.push_back({c1, r});
  return s;
}
// Diag-BL-TR: up the left column, then along the top row; down-right.
Sweep BottomLeft(int c0, int c1, int r0, int r1) {
  Sweep s{{}, 1, c0, c1, r0, r1, true};
  for (int r = r1; r >= r0; --r) s.starts.push_back({c0, r});
  for (int c = c0 + 1; c <= c1; ++c) s.starts.push_back({c, r0});
  return s;
}
// Diag-TR-BL: along the top row from the right, then down the left column; down-right.
Sweep TopRight(int c0, int c1, int r0, int r1) {
  Sweep s{{}, 1, c0, c1, r0, r1};
  for (int c = c1; c >= c0; --c) s.starts.push_back({c, r0});
  for (int r = r0 + 1; r <= r1; ++r) s.starts.push_back({c0, r});
  return s;
}
// Diag-BR-TL: up the right column, then along the top row leftward; down-left.
Sweep BottomRight(int c0, int c1, int r0, int r1) {
  Sweep s{{}, -1, c0, c1, r0, r1};
  for (int r = r1; r >= r0; --r) s.starts.push_back({c1, r});
  for (int c = c1 - 1; c >= c0; --c) s.starts.push_back({c, r0});
  return s;
}

void DrawLine(Layout& out, const std::vector<Cell>& line) {
  for (const Cell& cell : line) out.Box(cell.c, cell.r);
}

// Several sweeps at once, one diagonal of each per step; `untilFirstEnds`
// stops when one has covered its part, otherwise an ended sweep repeats its
// last diagonal until all have ended.
void Together(Layout& out, const std::vector<std::vector<std::vector<Cell>>>& sweeps, bool untilFirstEnds, bool repeatLast) {
  // With untilFirstEnds there must be at least one sweep, since shortest starts at SIZE_MAX. With
  // both flags off, as in effect 26, a finished sweep draws nothing while longer ones go on.
  std::size_t longest = 0, shortest = SIZE_MAX;
  for (const auto& s : sweeps) {
    longest = std::max(longest, s.size());
    shortest = std::min(shortest, s.size());
  }
  const std::size_t steps = untilFirstEnds ? shortest : longest;
  for (std::size_t i = 0; i < steps; ++i)
    for (const auto& s : sweeps) {
      if (i < s.size())
        DrawLine(out, s[i]);
      else if (repeatLast && !s.empty())
        DrawLine(out, s.back());
    }
}

void Lay(int effect, const EffectGrid& g, QRect picture, EffectRandom& random, std::vector<EffectPiece>& pieces) {
  Layout out(g, picture, pieces);
  const int C = g.C, R = g.R, s = g.s, W = g.W, H = g.H;
  // The parts are rounded, so they can overlap or pass the edge: C = 7 gives hC = 4 and qC = 2.
  const int hC = RoundHalfEven(C, 2), hR = RoundHalfEven(R, 2), tR = RoundHalfEven(R, 3);
  const int qC = RoundHalfEven(C, 4), qR = RoundHalfEven(R, 4);
  switch (effect) {
    case 1:
      for (int c = 1; c <= C; ++c) out.Column(c);
      break;
    case 2:
      for (int c = C; c >= 1; --c) out.Column(c);
      break;
    case 3:
      for (int r = 1; r <= R; ++r) out.Row(r);
      break;
    case 4:
      for (int r = R; r >= 1; --r) out.Row(r);
      break;
    case 5:
      for (int k = 0; k <= hC; ++k) {
        out.Column(k + 1);
        out.Column(C - k);
      }
      break;
    case 6:
      for (int k = hC; k <= C; ++k) {
        out.Column(k);
        // At k = C the partner would be column 0, which Box would draw as column 1 again.
        if (C - k > 0) out.Column(C - k);
      }
      break;
    case 7:
      for (int k = 0; k <= hR; ++k) {
        out.Row(k + 1);
        out.Row(R - k);
      }
      break;
    case 8:
      for (int k = hR; k <= R; ++k) {
        out.Row(R - k);
        out.Row(k);
        if (R - k > 0) out.Row(R - k);
      }
      break;
    case 9:
      // Odd rows fill from the left while even rows fill from the right. With R odd the last row
      // has no even partner, hence the r < R test.
      for (int k = 1; k <= C; ++k)
        for (int r = 1; r <= R; r += 2) {
          out.Box(k, r);
          if (r < R) out.Box(C - k + 1, r + 1);
        }
      break;
    case 10:
      for (int k = 1; k <= R; ++k)
        for (int c = 1; c <= C; c += 2) {
          out.Box(c, k);
          if (c < C) out.Box(c + 1, R - k + 1);
        }
      break;
    case 11:
    case 13:
      for (int c = 1; c <= C; ++c)
        for (int r = 1; r <= R; r += 2) out.Box(c, r);
      for (int i = 1; i <= C; ++i) {
        const int c = effect == 11 ? i : C - i + 1;
        for (int r = 2; r <= R; r += 2) out.Box(c, r);
      }
      break;
    case 12:
    case 14:
      for (int r = 1; r <= R; ++r)
        for (int c = 1; c <= C; c += 2) out.Box(c, r);
      for (int i = 1; i <= R; ++i) {
        const int r = effect == 12 ? i : R - i + 1;
        for (int c = 2; c <= C; c += 2) out.Box(c, r);
      }
      break;
    case 15:
    case 16:
    case 17:
      // Step k copies pixel line k - 1 of every strip s pixels wide, so the reveal has s steps. v
      // runs to the larger of W and H, and the tests on v leave out the direction that has ended;
      // effect 15 copies pixel rows, 16 pixel columns, 17 both. The lines carry no pause, so that
      // a step shows as a whole.
      for (int k = 1; k <= s; ++k) {
        for (int v = k - 1; v < W || v < H; v += s) {
          if (effect != 15 && v < W) out.Copy(QRect(v, 0, 1, H), QPoint(v, 0), false);
          if (effect != 16 && v < H) out.Copy(QRect(0, v, W, 1), QPoint(0, v), false);
          if (effect == 15 && v >= H) break;
          if (effect == 16 && v >= W) break;
        }
        out.Pause();
      }
      break;
    case 18:
      for (const auto& line : Diagonals(TopLeft(1, C, 1, R))) DrawLine(out, line);
      break;
    case 19:
      for (const auto& line : Diagonals(BottomLeft(1, C, 1, R))) DrawLine(out, line);
      break;
    case 20:
      for (const auto& line : Diagonals(TopRight(1, C, 1, R))) DrawLine(out, line);
      break;
    case 21:
      for (const auto& line : Diagonals(BottomRight(1, C, 1, R))) DrawLine(out, line);
      break;
    case 22:
      Together(out, {Diagonals(TopLeft(1, C, 1, R)), Diagonals(BottomRight(1, C, 1, R))}, true, false);
      break;
    case 23:
      Together(out, {Diagonals(TopRight(1, C, 1, R)), Diagonals(BottomLeft(1, C, 1, R))}, true, false);
      break;
    case 24: {
      // Both sweeps open on the diagonal from column m. With C = 5 and R = 3, m is 3: left has 3
      // diagonals and right 5, so left repeats its last, box (1, 1), for two steps.
      const int m = std::min(C, R);
      Sweep left{{}, -1, 1, C, 1, R}, right{{}, -1, 1, C, 1, R};
      for (int c = m; c >= 1; --c) left.starts.push_back({c, 1});
      for (int c = m; c <= C; ++c) right.starts.push_back({c, 1});
      for (int r = 2; r <= R; ++r) right.starts.push_back({C, r});
      Together(out, {Diagonals(left), Diagonals(right)}, false, true);
      break;
    }
    case 25: {
      // f is 0 when C <= R; the loop then gives left no start, so column 0 is pushed separately.
      // With C = 3 and R = 4 that diagonal is (0, 1), (1, 2), (2, 3), (3, 4), its first box drawn
      // in column 1.
      const int f = C - std::min(C, R);
      Sweep left{{}, 1, 1, C, 1, R}, right{{}, 1, 1, C, 1, R};
      for (int c = f; c >= 1; --c) left.starts.push_back({c, 1});
      if (f < 1) left.starts.push_back({f, 1});
      for (int r = 2; r <= R; ++r) left.starts.push_back({1, r});
      for (int c = f; c <= C; ++c) right.starts.push_back({c, 1});
      Together(out, {Diagonals(left), Diagonals(right)}, false, true);
      break;
    }
    case 26:
      // One sweep per quarter, from the outer corner towards the centre. The quarters share column
      // hC and row hR, and their diagonal counts may differ.
      Together(out,
               {Diagonals(TopLeft(1, hC, 1, hR)), Diagonals(BottomRight(hC, C, hR, R)), Diagonals(TopRight(hC, C, 1, hR)),
                Diagonals(BottomLeft(1, hC, hR, R))},
               false, false);
      break;
    case 27:
      for (int r = 1; r <= R; ++r)
        for (int k = 1; k <= qC; ++k) {
          out.Box(k, r);
          out.Box(k + qC, R + 1 - r);
          out.Box(k + 2 * qC, r);
          out.Box(k + 3 * qC, R + 1 - r);
        }
      break;
    case 28:
      for (int c = 1; c <= C; ++c)
        for (int k = 1; k <= qR; ++k) {
          out.Box(c, k);
          out.Box(C - c + 1, k + qR);
          out.Box(c, k + 2 * qR);
          out.Box(C - c + 1, k + 3 * qR);
        }
      break;
    case 29:
      for (int r = 1; r <= R; ++r)
        for (int k = 1; k <= hC; ++k) {
          out.Box(k, r);
          out.Box(k + hC, R + 1 - r);
        }
      break;
    case 30:
      for (int c = 1; c <= C; ++c)
        for (int k = 1; k <= hR; ++k) {
          out.Box(c, k);
          out.Box(C - c + 1, k + hR);
        }
      break;
    case 31:
      // The left half moves down from rows 1 and hR + 1 while the right half moves up from rows R
      // - hR and R. With R = 6 and d = 4 the left half asks for row 7, which Box drops.
      for (int d = 1; d <= hR + 1; ++d)
        for (int k = 1; k <= hC; ++k) {
          out.Box(k, d);
          out.Box(k, d + hR);
          out.Box(k + hC, R + 1 - d - hR);
          out.Box(k + hC, R + 1 - d);
        }
      break;
    case 32:
      // The middle band opens from the centre outwards, then whole rows follow above and below.
      // With R = 9, tR is 3: rows 3 to 6 first, then 3 and 7, 2 and 8, 1 and 9.
      for (int k = 1; k <= hC; ++k)
        for (int r = tR; r <= 2 * tR; ++r) {
          out.Box(hC - k + 1, r);
          out.Box(hC + k, r);
        }
      for (int k = 1; k <= tR; ++k) {
        out.Row(tR - k + 1);
        out.Row(2 * tR + k);
      }
      break;
    case 33:
      for (int k = 1; k <= tR; ++k) {
        out.Row(k);
        out.Row(R + 1 - k);
      }
      for (int k = 1; k <= hC + 1; ++k)
        for (int r = tR; r <= 2 * tR + 1; ++r) {
          out.Box(k, r);
          out.Box(C - k + 1, r);
        }
      break;
    case 34: {
      std::vector<std::pair<bool, int>> lines;  // (is a column, number)
      for (int c = 1; c <= C; ++c) lines.push_back({true, c});
      for (int r = 1; r <= R; ++r) lines.push_back({false, r});
      // A drawn line leaves the list, so the loop ends after C + R draws. A box is laid twice, by
      // its column and by its row.
      while (!lines.empty()) {
        const int i = random.Below(static_cast<int>(lines.size()));
        if (lines[i].first)
          out.Column(lines[i].second);
        else
          out.Row(lines[i].second);
        lines.erase(lines.begin() + i);
      }
      break;
    }
    case 35: {
      std::vector<Cell> boxes;
      for (int c = 1; c <= C; ++c)
        for (int r = 1; r <= R; ++r) boxes.push_back({c, r});
      while (!boxes.empty()) {
        const int i = random.Below(static_cast<int>(boxes.size()));
        out.Box(boxes[i].c, boxes[i].r);
        boxes[i] = boxes.back();  // order of the rest does not matter to a uniform draw
        boxes.pop_back();
      }
      break;
    }
    case 36:
      // The first pass takes odd columns in odd rows and even columns in even rows, the second
      // pass the others. In the first pass even rows start at c = 0, which Box draws as column 1.
      for (int p = 0; p <= 1; ++p)
        for (int r = 1; r <= R; ++r)
          for (int c = (r % 2) + p; c <= C; c += 2) out.Box(c, r);
      break;
    case 37:
      // Strip n is copied to rows 1 to n, and later steps touch only rows above it, so row n is
      // then final. With R = 3: strip 3 goes to rows 1, 2, 3; strip 2 to 1, 2; strip 1 to 1.
      for (int n = R; n >= 1; --n) {
        const QRect strip(0, (n - 1) * s, W, std::min(n * s, H) - (n - 1) * s);
        for (int k = 1; k <= n; ++k) out.Copy(strip, QPoint(0, (k - 1) * s), false);
        out.Pause();
      }
      break;
    case 38: {
      // The centre of each 3 x 3 block comes first, then the box above it and on clockwise round
      // the edge.
      constexpr int offsets[9][2] = {{2, 2}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {1, 1}};
      for (const auto& o : offsets)
        for (int c = o[0]; c <= C; c += 3)
          for (int r = o[1]; r <= R; r += 3) out.Box(c, r);
      break;
    }
    case 39:
      if (C < 2) break;
      // The columns decide the number of rings: C = 6 gives columns 1 to 6, 2 to 5 and 3 to 4.
      for (int l = 1, rt = C, t = 1, b = R; l < rt; ++l, --rt, ++t, --b) {
        for (int c = l; c <= rt; ++c) out.Box(c, t);
        for (int r = t; r <= b; ++r) out.Box(rt, r);
        for (int c = rt; c >= l; --c) out.Box(c, b);
        for (int r = b; r >= t; --r) out.Box(l, r);
      }
      break;
    case 40:
      for (int r = 1; r <= R; r += 2)
        for (int c = 1; c <= C; ++c) out.Box(c, r);
      for (int r = 2; r <= R; r += 2)
        for (int c = C; c >= 1; --c) out.Box(c, r);
      break;
    case 41:
      for (int c = 1; c <= C; c += 2)
        for (int r = 1; r <= R; ++r) out.Box(c, r);
      for (int c = 2; c <= C; c += 2)
        for (int r = R; r >= 1; --r) out.Box(c, r);
      break;
    default:
      out.Copy(QRect(0, 0, W, H), QPoint(0, 0), true);
      break;
  }
}

}  // namespace

EffectRandom::EffectRandom()
    : engine_(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int EffectRandom::Below(int n) {
  // The distribution includes both ends and needs 0 <= n - 1, so an empty or single choice returns
  // 0 without a draw.
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

EffectRandom& EffectRandomness() {
  static EffectRandom random;
  return random;
}

EffectGrid MakeEffectGrid(int width, int height, int side) {
  EffectGrid g;
  // The grid is one pixel larger than the picture on each axis: width 100 gives W = 101, and side
  // 16 then gives C = 7. The cast keeps 16 bits, so width 65535 gives W = 0 and no columns.
  g.W = static_cast<std::uint16_t>(std::max(width, 0) + 1);
  g.H = static_cast<std::uint16_t>(std::max(height, 0) + 1);
  g.s = std::max(side, 1);
  g.C = CeilDiv(g.W, g.s);
  g.R = CeilDiv(g.H, g.s);
  return g;
}

std::vector<EffectPiece> EffectPieces(int effect, int width, int height, int side, EffectRandom& random) {
  if (effect < 0 || effect >= kEffectCount) effect = 0;
  EffectGrid g = MakeEffectGrid(width, height, side);
  // These effects list their lines or boxes up front, so the side doubles until C * R is at most
  // kEffectListMax. A 1023 x 767 picture with side 4 has 256 x 192 = 49152 boxes; side 8 gives 128
  // x 96 = 12288 and stops.
  if (effect == 34 || effect == 35) {
    while (g.C * g.R > kEffectListMax) {
      g.s *= 2;
      g.C = CeilDiv(g.W, g.s);
      g.R = CeilDiv(g.H, g.s);
    }
    if (g.C == 0 || g.R == 0) effect = 0;
  }
  std::vector<EffectPiece> pieces;
  Lay(effect, g, QRect(0, 0, std::max(width, 0), std::max(height, 0)), random, pieces);
  return pieces;
}

void TransitionEffect(int effect, const QImage& source, QImage& target, int side) {
  QPainter painter(&target);
  // Source mode replaces the target's pixels, alpha included, instead of blending over the old
  // picture.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (const EffectPiece& piece : EffectPieces(effect, source.width(), source.height(), side, EffectRandomness()))
    painter.drawImage(piece.to, source, piece.from);
}

std::string_view EffectName(int effect) { return effect >= 0 && effect < kEffectCount ? kNames[effect] : std::string_view(); }

int EffectFromName(std::string_view text) {
  if (text.empty()) return 0;
  if (text.find_first_not_of("+-0123456789") == std::string_view::npos) {
    // Read as a signed 32-bit integer: one optional sign, then digits.
    std::size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size() || text.find_first_not_of("0123456789", i) != std::string_view::npos) return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
      value = value * 10 + (text[i] - '0');
      // The limit is one above the largest int so that -2147483648 still passes; the positive
      // number is refused once the sign has been applied. Stopping here also keeps value from
      // overflowing on long texts.
      if (value > 2147483648LL) return 0;
    }
    if (text[0] == '-') value = -value;
    if (value > 2147483647LL) return 0;
    // The low byte alone counts: 257 gives 1, -1 gives 255 and so a random effect, and 300 gives
    // 44, which is out of range and becomes 0.
    const int n = static_cast<int>(static_cast<std::uint32_t>(value) & 0xFF);
    if (n == kEffectRandom) return 1 + EffectRandomness().Below(kEffectCount - 1);
    return n >= kEffectCount ? 0 : n;
  }
  // Upper case on both sides makes the search ignore case. The loop goes on after a match, so
  // DoubleDiag-TL-BR, which also contains Diag-TL-BR (18), ends as 22.
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int found = 0;
  for (int n = 0; n < kEffectCount; ++n) {
    std::string name(kNames[n]);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.find(name) != std::string::npos) found = n;
  }
  return found;
}

int RandomEffectAfter(int previous, EffectRandom& random) {
  int effect = previous;
  // A previous outside 0 to 40 matches no draw, so the first one is taken.
  for (int i = 0; i < 11; ++i) {
    effect = random.Below(kEffectCount - 1);
    if (effect != previous) break;
  }
  return effect;
}

}  // namespace components
