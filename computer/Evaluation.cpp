#include "computer/Evaluation.h"

#include <algorithm>
#include <bit>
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

// The value of c checkers on point p (1-24), by min(c, 4).
struct PointValues {
  int v[25][5] = {};
  constexpr PointValues() {
    for (int p = 1; p <= 24; ++p) {
      v[p][1] = kBlot[p];
      v[p][2] = kMade[p];
      v[p][3] = kMade[p] + 2;
      v[p][4] = kMade[p] + 1;
    }
  }
};
constexpr PointValues kPointValue;

int PointValue(int p, int c) { return kPointValue.v[p][std::min(c, 4)]; }

// A side's race count gains c * kRacePerChecker[p] for c checkers at its
// index p, and loses kRacePerPoint[p] once for the point.
struct RaceTables {
  int perChecker[26] = {};
  int perPoint[26] = {};
  constexpr RaceTables() {
    for (int p = 0; p < 26; ++p) {
      perChecker[p] = K * p + K + (p >= 7 ? Q(p) + 100 : 0);
      perPoint[p] = p >= 1 && p <= 6 ? 50 : 0;
    }
  }
};
constexpr RaceTables kRace;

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

namespace {

// The evaluation looks at a board from either side without copying it:
// View{b, true}[k] is MirrorBoard(b)[k].
struct View {
  const PointBoard& b;
  bool mirrored;
  int operator[](int k) const { return mirrored ? -b[25 - k] : b[k]; }
};

// `made` holds bit k for each point k (1-24) of the view where the side has
// two or more checkers. The longest run of them that starts on points 1-12
// (the first of equal ones), capped at 6, and the other side's checkers
// below its start.
Prime LongestPrimeOf(View v, std::uint32_t made) {
  Prime best;
  for (std::uint32_t starts = made & 0x1FFEu; starts != 0;) {
    const int i = std::countr_zero(starts);
    const int n = std::countr_one(made >> i);
    if (n > best.Length) {
      best.Length = n;
      best.Start = i;
    }
    starts &= ~(((1u << n) - 1) << i);  // later starts in this run are shorter
  }
  best.Length = std::min(best.Length, 6);
  for (int k = 0; k < best.Start; ++k)
    if (v[k] < 0) best.Behind -= v[k];
  return best;
}

}  // namespace

Prime LongestPrime(const PointBoard& b) {
  std::uint32_t made = 0;
  for (int k = 1; k <= 24; ++k)
    if (b[k] >= 2) made |= 1u << k;
  return LongestPrimeOf(View{b, false}, made);
}

namespace {

// p - offset for the points p from `from` on, 0 below.
struct PointWeights {
  int v[26] = {};
  constexpr PointWeights(int from, int offset) {
    for (int p = from; p < 26; ++p) v[p] = p - offset;
  }
};
constexpr PointWeights kGammonWeight{7, 5}, kBackgammonWeight{19, 14};

// What the size of a game depends on, seen from its loser.
struct LoserView {
  int WinnerPips = 0;
  int OnBoard = 0;
  int X = 0;  // sum of (p - 5) c over the loser's points 7-25
  int Y = 0;  // sum of (p - 14) c over its points 19-25

  void Add(int p, int c) {  // a loser's checkers at its own index p
    OnBoard += c;
    X += kGammonWeight.v[p] * c;
    Y += kBackgammonWeight.v[p] * c;
  }
};

double Multiplier(const EvalContext& ctx, int cube, int role, double gf, const LoserView& v) {
  if (cube == 1 && ctx.GammonOn) return 1.0;
  if (ctx.MatchMode) {
    const engine::Side winner = role == 2 ? ctx.OwnSide : engine::OtherSide(ctx.OwnSide);
    if (ctx.MatchScore[engine::SideIndex(winner)] + cube >= ctx.MatchLength) return 1.0;
  }
  const int w = v.WinnerPips < 5 ? 0 : v.WinnerPips;
  if (v.OnBoard < ctx.Checkers) return 1.0;
  if (w == 0) return v.Y > 0 ? 3.0 : 2.0;
  const int g = static_cast<int>(std::nearbyint(gf * 1000));
  const int gammon = std::clamp(v.X * g / w - 1000, 0, 2000);
  const int backgammon = std::clamp(w < 2 * v.Y ? (v.Y + w) * g / w : v.Y * g / w - 1000, 0, 2000);
  return (gammon + backgammon) * 0.5 / 1000 + 1;
}

}  // namespace

double WinMultiplier(const EvalContext& ctx, int cube, const PointBoard& b, int role, double gf) {
  // The loser's checkers are the positive ones of this view.
  const View loser{b, role == 2};
  LoserView v;
  for (int k = 0; k < 26; ++k) {
    const int c = loser[k];
    if (c < 0) v.WinnerPips += -c * (25 - k);
    if (c > 0) v.Add(k, c);
  }
  return Multiplier(ctx, cube, role, gf, v);
}

double EvaluateBoard(const EvalContext& ctx, const PointBoard& b, double& gf) {
  gf = 1.0;
  int ownPoints = 0, oppPoints = 0;
  int ownRace = 0, oppRace = 0;
  int ownHome = 0, oppInOwnHome = 0, oppHome = 0, ownInOppHome = 0;
  int ownHigh = -1, oppLow = 26;
  LoserView ownLoses, oppLoses;
  std::uint32_t ownMade = 0, oppMade = 0;  // bits of each side's own numbering
  for (int p = 0; p < 26; ++p) {
    const int c = b[p];
    if (c > 0) {
      ownHigh = p;
      ownLoses.Add(p, c);
      oppLoses.WinnerPips += c * p;
      ownRace += c * kRace.perChecker[p] - kRace.perPoint[p];
      if (p >= 1 && p <= 24) ownPoints += PointValue(p, c);
      if (c >= 2) {
        ownMade |= 1u << p;
        if (p >= 1 && p <= 6) ++ownHome;
        if (p >= 19 && p <= 21) ++ownInOppHome;
      }
    } else if (c < 0) {
      if (oppLow == 26) oppLow = p;
      const int q = 25 - p;
      oppLoses.Add(q, -c);
      ownLoses.WinnerPips += -c * q;
      oppRace += -c * kRace.perChecker[q] - kRace.perPoint[q];
      if (q >= 1 && q <= 24) oppPoints += PointValue(q, -c);
      if (c <= -2) {
        oppMade |= 1u << q;
        if (p >= 19 && p <= 24) ++oppHome;
        if (p >= 4 && p <= 6) ++oppInOwnHome;
      }
    }
  }
  // Points 1-24 only: the bars never make a prime.
  ownMade &= 0x1FFFFFEu;
  oppMade &= 0x1FFFFFEu;
  if (ownRace == 0) return WinValue(ctx, b);
  if (oppRace == 0) return -WinValue(ctx.Flipped(), engine::MirrorBoard(b));

  const int A = std::max(ownHome - oppInOwnHome, 0);
  const int B = std::max(oppHome - ownInOppHome, 0);
  const double ownBar = b[25], oppBar = -b[0];
  const Prime own = LongestPrimeOf(View{b, false}, ownMade);
  const Prime opp = LongestPrimeOf(View{b, true}, oppMade);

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
  return p * Multiplier(ctx, ctx.CubeValue, 2, gf, oppLoses) - (1 - p) * Multiplier(ctx, ctx.CubeValue, 1, 2 - gf, ownLoses);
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
