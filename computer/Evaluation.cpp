#include "computer/Evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace computer {

namespace {

constexpr int kMade[25] = {0, -25, -15, 10, 40, 60, 80, 45, 5, 3, 3, 3, 0, 10, 0, 0, 0, 0, 25, 20, 50, 15, 5, 1, 1};
constexpr int kBlot[25] = {0, -60, -40, -10, 0, 0, 0, 0, 3, 2, 2, 1, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 5, 3, 0};
constexpr double kStrength[7] = {0, 0.02, 0.03, 0.04, 0.1, 0.3, 1.0};
constexpr double kPrime[7] = {0, 0, 0.02, 0.04, 0.2, 0.6, 1.0};
constexpr int K = 1000;

// Q[p] = 2 (p - 6)^2 for p = 7..25.
constexpr int Q(int p) { return 2 * (p - 6) * (p - 6); }

int PointValue(int p, int c) {
  if (c == 1) return kBlot[p];
  if (c == 2) return kMade[p];
  if (c == 3) return kMade[p] + 2;
  return kMade[p] + 1;
}

double Ratio(double x, double y) { return x + y == 0 ? 0.5 : x / (x + y); }

int OppOnBoard(const PointBoard& b) {
  int n = 0;
  for (int k = 0; k < 26; ++k)
    if (b[k] < 0) n -= b[k];
  return n;
}

}  // namespace

double RatioShape(double r, bool linear) {
  const double x = r - 0.5;
  return linear ? x : 8 * x * std::abs(x);
}

double StyleScore(const EvalContext& ctx, double r1, double r2, double r3, double r4) {
  const bool lin = ctx.LinearShapes;
  const Style& s = ctx.S;
  double v = (s.PointsWeight * RatioShape(r1, lin) + s.BlitzWeight * RatioShape(r2, lin) +
              s.PrimeWeight * RatioShape(r3, lin) + s.RaceWeight * RatioShape(r4, lin)) *
             0.01;
  if (v > 0.1) v = (v - 0.1) * 0.01 + 0.1;
  else if (v < -0.1) v = (v + 0.1) * 0.01 - 0.1;
  return v * 9.174311926605505;
}

double RaceScore(double own, double opp) {
  const double q = (own - opp) / (own + opp);
  double v = 83.18 * q * q * q;
  if (v > 0.95) v = (v - 0.95) / 1800 + 0.95;
  else if (v < -0.95) v = (v + 0.95) / 1800 - 0.95;
  return -v;
}

double WinValue(const EvalContext& ctx, const PointBoard& b) {
  if (OppOnBoard(b) < ctx.Checkers) return 1.0;
  for (int k = 0; k <= 6; ++k)
    if (b[k] < 0) return 3.0;
  return 2.0;
}

Prime LongestPrime(const PointBoard& b) {
  Prime best;
  for (int i = 1; i <= 12; ++i) {
    if (b[i] < 2) continue;
    int n = 0;
    while (i + n <= 24 && b[i + n] >= 2) ++n;
    if (n > best.Length) {
      best.Length = n;
      best.Start = i;
    }
  }
  best.Length = std::min(best.Length, 6);
  for (int k = 0; k < best.Start; ++k)
    if (b[k] < 0) best.Behind -= b[k];
  return best;
}

double WinMultiplier(const EvalContext& ctx, int cube, const PointBoard& b, int role, double gf) {
  const int g = static_cast<int>(std::nearbyint(gf * 1000));
  if (cube == 1 && ctx.GammonOn) return 1.0;
  if (ctx.MatchMode) {
    const engine::Side winner = role == 2 ? ctx.OwnSide : engine::OtherSide(ctx.OwnSide);
    if (ctx.MatchScore[engine::SideIndex(winner)] + cube >= ctx.MatchLength) return 1.0;
  }
  const PointBoard loser = role == 2 ? engine::MirrorBoard(b) : b;
  int w = 0, onBoard = 0, x = 0, y = 0;
  for (int k = 0; k < 26; ++k) {
    const int c = loser[k];
    if (c < 0) w += -c * (25 - k);
    if (c <= 0) continue;
    onBoard += c;
    if (k >= 7) x += (k - 5) * c;
    if (k >= 19) y += (k - 14) * c;
  }
  if (w < 5) w = 0;
  if (onBoard < ctx.Checkers) return 1.0;
  if (w == 0) return y > 0 ? 3.0 : 2.0;
  const int gammon = std::clamp(x * g / w - 1000, 0, 2000);
  const int backgammon = std::clamp(w < 2 * y ? (y + w) * g / w : y * g / w - 1000, 0, 2000);
  return (gammon + backgammon) * 0.5 / 1000 + 1;
}

double EvaluateBoard(const EvalContext& ctx, const PointBoard& b, double& gf) {
  gf = 1.0;
  int ownPoints = 0, oppPoints = 0;
  int ownRace = 0, oppRace = 0;
  int ownHome = 0, oppInOwnHome = 0, oppHome = 0, ownInOppHome = 0;
  int ownHigh = -1, oppLow = 26;
  for (int p = 0; p < 26; ++p) {
    const int c = b[p];
    if (c > 0) {
      ownHigh = p;
      ownRace += K * c * p + K * c;
      if (p >= 7) ownRace += (Q(p) + 100) * c;
      else if (p >= 1) ownRace -= 50;
      if (p >= 1 && p <= 24) ownPoints += PointValue(p, c);
      if (c >= 2 && p >= 1 && p <= 6) ++ownHome;
      if (c >= 2 && p >= 19 && p <= 21) ++ownInOppHome;
    } else if (c < 0) {
      if (oppLow == 26) oppLow = p;
      const int q = 25 - p;
      oppRace += K * -c * q + K * -c;
      if (q >= 7) oppRace += (Q(q) + 100) * -c;
      else if (q >= 1) oppRace -= 50;
      if (q >= 1 && q <= 24) oppPoints += PointValue(q, -c);
      if (c <= -2 && p >= 19 && p <= 24) ++oppHome;
      if (c <= -2 && p >= 4 && p <= 6) ++oppInOwnHome;
    }
  }
  if (ownRace == 0) return WinValue(ctx, b);
  if (oppRace == 0) return -WinValue(ctx.Flipped(), engine::MirrorBoard(b));

  const int A = std::max(ownHome - oppInOwnHome, 0);
  const int B = std::max(oppHome - ownInOppHome, 0);
  const double ownBar = b[25], oppBar = -b[0];
  const Prime own = LongestPrime(b);
  const Prime opp = LongestPrime(engine::MirrorBoard(b));

  const double r1 = Ratio(ownPoints + 150.0, oppPoints + 150.0);
  const double r2 = Ratio(kStrength[A] * (oppBar + 0.1) + 0.5, kStrength[B] * (ownBar + 0.1) + 0.5);
  const double r3 = Ratio(kPrime[own.Length] * (own.Behind + 0.1) + 0.5, kPrime[opp.Length] * (opp.Behind + 0.1) + 0.5);
  const double r4 = Ratio(oppRace, ownRace);

  double s;
  if (oppLow <= ownHigh) {
    s = StyleScore(ctx, r1, r2, r3, r4);
    gf = StyleScore(ctx, 0.5, r2, r3, 0.5) + 1;
  } else {
    s = RaceScore(ownRace, oppRace);
  }
  const double p = (s + 1) / 2;
  return p * WinMultiplier(ctx, ctx.CubeValue, b, 2, gf) - (1 - p) * WinMultiplier(ctx, ctx.CubeValue, b, 1, 2 - gf);
}

double PositionEquity(const engine::BoardRecord& record, engine::Side side, int cube) {
  if (side != engine::kWhite && side != engine::kBlack) return 1.0;
  const EvalContext ctx = MakeEvalContext(side);
  const PointBoard b = engine::MakePointBoard(record, side);
  double gf;
  EvaluateBoard(ctx, b, gf);
  return WinMultiplier(ctx, cube, b, 1, 2 - gf);
}

}  // namespace computer
