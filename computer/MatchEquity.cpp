/*
 * Turns a score into a chance of winning the match, and that into the game chances at which a take
 * or a double breaks even. Needs of up to 15 points come from a table, longer ones from a straight
 * line. The windows compare match chances after a game worth one, two or four times the cube; the
 * last functions feed them the live score.
 */
#include "computer/MatchEquity.h"

#include <algorithm>
#include <cmath>

#include "engine/GameState.h"

namespace computer {

namespace {

// Percent; row = points the side needs, column = points the opponent needs.
constexpr unsigned char kTable[15][15] = {
    {50, 70, 75, 83, 85, 90, 91, 94, 95, 97, 97, 98, 98, 99, 99},
    {30, 50, 60, 68, 75, 81, 85, 88, 91, 93, 94, 95, 96, 97, 98},
    {25, 40, 50, 59, 66, 71, 76, 80, 84, 87, 90, 92, 94, 95, 96},
    {17, 32, 41, 50, 58, 64, 70, 75, 79, 83, 86, 88, 90, 92, 93},
    {15, 25, 34, 42, 50, 57, 63, 68, 73, 77, 81, 84, 87, 89, 90},
    {10, 19, 29, 36, 43, 50, 56, 62, 67, 72, 76, 79, 82, 85, 87},
    {9, 15, 24, 30, 37, 44, 50, 56, 61, 66, 70, 74, 78, 81, 84},
    {6, 12, 20, 25, 32, 38, 44, 50, 55, 60, 65, 69, 73, 77, 80},
    {5, 9, 16, 21, 27, 33, 39, 45, 50, 55, 60, 64, 68, 72, 76},
    {3, 7, 13, 17, 23, 28, 34, 40, 45, 50, 55, 60, 64, 68, 71},
    {3, 6, 10, 14, 19, 24, 30, 35, 40, 45, 50, 55, 59, 63, 67},
    {2, 5, 8, 12, 16, 21, 26, 31, 36, 40, 45, 50, 54, 58, 62},
    {2, 4, 6, 10, 13, 18, 22, 27, 32, 36, 41, 46, 50, 54, 58},
    {1, 3, 5, 8, 11, 15, 19, 23, 28, 32, 37, 42, 46, 50, 54},
    {1, 2, 4, 7, 10, 13, 16, 20, 24, 29, 33, 38, 42, 46, 50},
};

}  // namespace

int NormalisedMatchLength(int code) {
  const int length = engine::EffectiveMatchLength(code);
  return length == engine::kHyperGammon ? 7 : length;
}

double MatchWinChance(int lead, int x, int y) {
  // A side that needs nothing more has won, whatever the other needs.
  if (x <= 0) return 1.0;
  if (y <= 0) return 0.0;
  if (x > 15 || y > 15) {
    double p = 0.5 + 0.85 * lead / (std::max(x, y) + 6);
    // Bends the line so that it stays below 1: needs of 1 and 25 give 1.158 first, then about
    // 0.96.
    if (p > 0.95) p = 0.95 + 0.05 * (p - 0.95) / p;
    if (p < 0) {
      double q = 1 - p;
      q = 0.95 + 0.05 * (q - 0.95) / q;
      p = 1 - q;
    }
    return p;
  }
  // Both needs are 1 to 15 here, so the indices fit; needs of 1 and 3 give 0.75.
  return kTable[x - 1][y - 1] * 0.01;
}

double MatchWinChanceAt(int own, int opp, int length) { return MatchWinChance(own - opp, length - own, length - opp); }

double TakePointFor(int d, int r, int c, int l, bool deadCube) {
  auto after_doubler_wins = [&](int k) {
    return d + k * c >= l ? 0.0 : MatchWinChance(r - d - k * c, l - r, l - d - k * c);
  };
  auto after_receiver_wins = [&](int k) {
    return r + k * c >= l ? 1.0 : MatchWinChance(r + k * c - d, l - r - k * c, l - d);
  };
  const double a1 = after_doubler_wins(1), a2 = after_doubler_wins(2), a4 = after_doubler_wins(4);
  const double b2 = after_receiver_wins(2), b4 = after_receiver_wins(4);
  // Passing leaves the receiver a1, so a take must win often enough to make up for a2. At 0-0 to 5
  // with cube 1: (0.42 - 0.34) / (0.66 - 0.34) = 0.25.
  double t = b2 == a2 ? 1.0 : (a1 - a2) / (b2 - a2);
  // A redoubled cube can only lower the point; at that score it gives 0.39, so 0.25 stays.
  if (!deadCube && b4 != a4) t = std::min(t, (a1 - a4) / (b4 - a4));
  return t;
}

double DoublePointFor(int d, int r, int c, int l, bool deadCube) {
  auto lose = [&](int k) { return r + k * c >= l ? 0.0 : MatchWinChance(d - r - k * c, l - d, l - r - k * c); };
  auto win = [&](int k) { return d + k * c >= l ? 1.0 : MatchWinChance(d + k * c - r, l - d - k * c, l - r); };
  // What the double costs in a lost game and adds in a won one. At 3-0 to 5 with cube 1 these are
  // 0.08 and 0.15, so p is 0.35.
  const double risk = std::abs(lose(1) - lose(2)), gain = std::abs(win(1) - win(2));
  double p = risk + gain == 0 ? 1.0 : risk / (risk + gain);
  if (!deadCube) {
    const double risk4 = std::abs(lose(1) - lose(4)), gain4 = std::abs(win(1) - win(4));
    // A redoubled cube can only raise the point: the same score gives 0.38 / 0.53 = 0.72.
    if (risk4 + gain4 != 0) p = std::max(p, risk4 / (risk4 + gain4));
  }
  return p;
}

namespace {

// A side to move outside 1-2 (a watched game's 3 - 0) has no windows: 1.0
// makes every double and every take look unattractive.
template <class F>
double AtGameScore(F window, bool deadCube) {
  const engine::GameState& g = engine::Game;
  const engine::Side side = g.SideToMove;
  if (side != engine::kWhite && side != engine::kBlack) return 1.0;
  const int d = g.MatchScore[engine::SideIndex(side)];
  const int r = g.MatchScore[engine::SideIndex(engine::OtherSide(side))];
  // The cast keeps the cube from counting as negative.
  return window(d, r, static_cast<unsigned short>(g.CubeValue), NormalisedMatchLength(g.MatchLength), deadCube);
}

}  // namespace

double TakePoint(bool deadCube) { return AtGameScore(TakePointFor, deadCube); }
double DoublePoint(bool deadCube) { return AtGameScore(DoublePointFor, deadCube); }

}  // namespace computer
