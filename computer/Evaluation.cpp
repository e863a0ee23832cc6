#include "computer/Evaluation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "computer/BoardBits.h"

namespace computer {

namespace {

constexpr int kMade[25] = {0, -25, -15, 10, 40, 60, 80, 45, 5, 3, 3, 3, 0, 10, 0, 0, 0, 0, 25, 20, 50, 15, 5, 1, 1};
constexpr int kBlot[25] = {0, -60, -40, -10, 0, 0, 0, 0, 3, 2, 2, 1, 0, 0, 0, 0, 0, 0, 10, 10, 10, 10, 5, 3, 0};
constexpr double kStrength[7] = {0, 0.02, 0.03, 0.04, 0.1, 0.3, 1.0};
constexpr double kPrime[7] = {0, 0, 0.02, 0.04, 0.2, 0.6, 1.0};
constexpr int K = 1000;

// Q[p] = 2 (p - 6)^2 for p = 7..25.
constexpr int Q(int p) { return 2 * (p - 6) * (p - 6); }

// The value of c checkers on point p (1-24), by min(c, 4); 0 on the bars.
struct PointValues {
  int v[26][5] = {};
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

// A side's race count gains c * kRacePerChecker[p] for c checkers at its
// index p, and loses kRacePerPoint[p] once for the point: kHomePointRace for
// the points 1-6, nothing elsewhere.
constexpr int kHomePointRace = 50;
struct RaceTables {
  int perChecker[26] = {};
  int perPoint[26] = {};
  constexpr RaceTables() {
    for (int p = 0; p < 26; ++p) {
      perChecker[p] = K * p + K + (p >= 7 ? Q(p) + 100 : 0);
      perPoint[p] = p >= 1 && p <= 6 ? kHomePointRace : 0;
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

namespace {

// The weighted mix of the ratios' shapes, with its soft limit.
double MixShapes(const Style& s, double shape1, double shape2, double shape3, double shape4) {
  double v = (s.PointsWeight * shape1 + s.BlitzWeight * shape2 + s.PrimeWeight * shape3 + s.RaceWeight * shape4) * 0.01;
  if (v > 0.1) v = (v - 0.1) * 0.01 + 0.1;
  else if (v < -0.1) v = (v + 0.1) * 0.01 - 0.1;
  return v * 9.174311926605505;
}

}  // namespace

double StyleScore(const EvalContext& ctx, double r1, double r2, double r3, double r4) {
  const bool lin = ctx.LinearShapes;
  return MixShapes(ctx.S, RatioShape(r1, lin), RatioShape(r2, lin), RatioShape(r3, lin), RatioShape(r4, lin));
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

// The runs of made points among points 1-12, by the set of them (bit k - 1
// for point k): the longest run that ends before point 12 (the first of
// equal ones) and the start of the run through point 12 (0 when point 12 is
// not made). A table instead of a scan of the runs, whose branches cannot be
// predicted.
struct RunTable {
  struct Entry {
    std::uint8_t Length = 0;
    std::uint8_t Start = 1;
    std::uint8_t Through12 = 0;
  };
  Entry at[1 << 12] = {};
  constexpr RunTable() {
    for (int x = 0; x < (1 << 12); ++x) {
      Entry& e = at[x];
      for (int p = 1; p <= 12;) {
        if ((x >> (p - 1) & 1) == 0) {
          ++p;
          continue;
        }
        int end = p;
        while (end < 12 && (x >> end & 1) != 0) ++end;  // the run is p to end
        if (end == 12) {
          e.Through12 = static_cast<std::uint8_t>(p);
        } else if (end - p + 1 > e.Length) {
          e.Length = static_cast<std::uint8_t>(end - p + 1);
          e.Start = static_cast<std::uint8_t>(p);
        }
        p = end + 1;
      }
    }
  }
};
constexpr RunTable kRuns;

// `made` holds bit k for each point k (1-24) of a side's numbering where it
// has two or more checkers. The longest run of them that starts on points
// 1-12 (the first of equal ones), capped at 6; Behind is left to the caller.
Prime LongestRun(std::uint32_t made) {
  const RunTable::Entry e = kRuns.at[made >> 1 & 0xFFF];
  Prime best;
  best.Length = e.Length;
  best.Start = e.Start;
  // The run through point 12 goes on past it.
  const int through = e.Through12 != 0 ? 13 - e.Through12 + std::countr_one(made >> 13) : 0;
  if (through > best.Length) {
    best.Length = through;
    best.Start = e.Through12;
  }
  best.Length = std::min(best.Length, 6);
  return best;
}

// The made points of a side's home (1-6) and of the far end of it (19-21 of
// the other side's numbering), counted by table: std::popcount is a library
// call on processors that may lack the instruction, and a loop's varying
// trip count costs mispredicted branches.
struct HomeCounts {
  int ofSix[64] = {};
  constexpr HomeCounts() {
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 6; ++k) ofSix[x] += x >> k & 1;
  }
};
constexpr HomeCounts kHomeCounts;
int MadeInHome(std::uint32_t made) { return kHomeCounts.ofSix[made >> 1 & 0x3F]; }
int MadeInFarEnd(std::uint32_t made) { return kHomeCounts.ofSix[made >> 19 & 0x7]; }

// The checkers on the indices of `bits`.
int CheckersOn(const PointBoard& b, std::uint32_t bits) {
  int n = 0;
  for (; bits != 0; bits &= bits - 1) n += std::abs(b[std::countr_zero(bits)]);
  return n;
}

// The own side's prime and the opponent's checkers below its start (indices
// 0 to Start - 1).
Prime OwnPrime(const PointBoard& b, std::uint32_t ownMade, std::uint32_t oppBits) {
  Prime p = LongestRun(ownMade);
  p.Behind = CheckersOn(b, oppBits & ((1u << p.Start) - 1));
  return p;
}

// The opponent's prime, `oppMade` in its numbering, and the own checkers
// below its start in that numbering (indices 26 - Start to 25).
Prime OppPrime(const PointBoard& b, std::uint32_t oppMade, std::uint32_t ownBits) {
  Prime p = LongestRun(oppMade);
  p.Behind = CheckersOn(b, ownBits & ~((1u << (26 - p.Start)) - 1));
  return p;
}

}  // namespace

Prime LongestPrime(const PointBoard& b) {
  std::uint32_t made = 0;
  for (int k = 1; k <= 24; ++k)
    if (b[k] >= 2) made |= 1u << k;
  return OwnPrime(b, made, IndexBits(b, CountSign::Negative));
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

// std::nearbyint in the default rounding mode, for |x| < 2^51: adding and
// taking back 1.5 * 2^52 leaves no fraction bits, so the addition rounds.
// (std::nearbyint is a library call here.)
double RoundToEven(double x) {
  constexpr double kShift = 6755399441055744.0;
  const double shifted = x + kShift;
  return shifted - kShift;
}

// What c checkers at index p of their side's numbering add to the sums of
// the evaluation.
struct Contribution {
  int Race = 0;
  int Points = 0;
  int Gammon = 0;      // (p - 5) c on points 7-25
  int Backgammon = 0;  // (p - 14) c on points 19-25
  int Pips = 0;        // c p, the other side's pips to win
};

constexpr Contribution ContributionOf(int p, int c) {
  Contribution k;
  k.Race = c * kRace.perChecker[p] - kRace.perPoint[p];
  k.Points = kPointValue.v[p][std::min(c, 4)];
  k.Gammon = kGammonWeight.v[p] * c;
  k.Backgammon = kBackgammonWeight.v[p] * c;
  k.Pips = c * p;
  return k;
}

// Looked up for every count a legal board can hold, packed so that adding
// one is two additions: the race count in the low half of the first word
// and the points' value (signed) in its high half, then the pips, the gammon
// and backgammon sums and the checkers in the four 16-bit lanes of the
// second. Every lane but the top one adds only non-negative values, which
// for a side of up to 15 checkers an index stay far below the lane's size,
// so that no carry crosses into the next lane.
constexpr int kTabledCounts = engine::kCheckersPerSide + 1;
struct PackedContribution {
  std::uint64_t RaceAndPoints = 0;
  std::uint64_t Lanes = 0;  // Pips, Gammon, Backgammon, checkers
};
struct Contributions {
  PackedContribution at[26][kTabledCounts] = {};
  constexpr Contributions() {
    for (int p = 0; p < 26; ++p)
      for (int c = 1; c < kTabledCounts; ++c) {
        const Contribution k = ContributionOf(p, c);
        at[p][c].RaceAndPoints = static_cast<std::uint64_t>(k.Race) | static_cast<std::uint64_t>(k.Points) << 32;
        at[p][c].Lanes = static_cast<std::uint64_t>(k.Pips) | static_cast<std::uint64_t>(k.Gammon) << 16 |
                         static_cast<std::uint64_t>(k.Backgammon) << 32 | static_cast<std::uint64_t>(c) << 48;
      }
  }
};
constexpr Contributions kContribution;

// What the size of a game depends on, seen from its loser.
struct LoserView {
  int WinnerPips = 0;
  int OnBoard = 0;
  int X = 0;  // sum of (p - 5) c over the loser's points 7-25
  int Y = 0;  // sum of (p - 14) c over its points 19-25

  void Add(const Contribution& k, int c) {  // a loser's c checkers
    OnBoard += c;
    X += k.Gammon;
    Y += k.Backgammon;
  }
};

// The sums of one side's checkers.
struct SideSums {
  int Race = 0;
  int Points = 0;
  int Pips = 0;             // in the side's numbering: the other's pips to win
  std::uint32_t Made = 0;   // points of its numbering with two or more
  LoserView Loses;          // but WinnerPips, which the other side's sums give

  void Add(const Contribution& k, int c) {
    Race += k.Race;
    Points += k.Points;
    Pips += k.Pips;
    Loses.Add(k, c);
  }
  void Add(const PackedContribution& k) {
    Race += static_cast<int>(k.RaceAndPoints & 0xFFFFFFFF);
    Points += static_cast<std::int32_t>(k.RaceAndPoints >> 32);
    Pips += static_cast<int>(k.Lanes & 0xFFFF);
    Loses.X += static_cast<int>(k.Lanes >> 16 & 0xFFFF);
    Loses.Y += static_cast<int>(k.Lanes >> 32 & 0xFFFF);
    Loses.OnBoard += static_cast<int>(k.Lanes >> 48);
  }
};

// `bits` are the board's indices of the side's checkers; a mirrored side
// (the opponent) counts them negative and numbers them from the other end.
template <bool kMirrored>
SideSums SumSide(const PointBoard& b, std::uint32_t bits) {
  SideSums sums;
  PackedContribution tabled;
  for (; bits != 0; bits &= bits - 1) {
    const int index = std::countr_zero(bits);
    const int p = kMirrored ? 25 - index : index;
    const int c = kMirrored ? -b[index] : b[index];
    if (c < kTabledCounts) {
      tabled.RaceAndPoints += kContribution.at[p][c].RaceAndPoints;
      tabled.Lanes += kContribution.at[p][c].Lanes;
    } else {
      sums.Add(ContributionOf(p, c), c);
    }
    sums.Made |= static_cast<std::uint32_t>(c >= 2) << p;
  }
  sums.Add(tabled);
  sums.Made &= 0x1FFFFFEu;  // points 1-24: the bars never make a prime
  return sums;
}

struct BoardSums {
  SideSums Own, Opp;
  std::uint32_t OwnBits, OppBits;  // the board's indices of each side's checkers
};

#if defined(__SSE2__)

// The same sums sixteen points at a time, as sums of products with weights
// per point: the race count, the pips, the gammon and backgammon sums and
// the checkers are linear in the count, and a point's value is its blot or
// made value plus 2 for three checkers and 1 for four or more (points 1-24).
struct alignas(16) VectorWeights {
  std::int16_t Race[32] = {}, Pips[32] = {}, Gammon[32] = {}, Backgammon[32] = {};
  std::int8_t Blot[32] = {}, Made[32] = {}, Three[32] = {}, FourUp[32] = {};
  constexpr VectorWeights() {
    for (int p = 0; p < 26; ++p) {
      Race[p] = static_cast<std::int16_t>(kRace.perChecker[p]);
      Pips[p] = static_cast<std::int16_t>(p);
      Gammon[p] = static_cast<std::int16_t>(kGammonWeight.v[p]);
      Backgammon[p] = static_cast<std::int16_t>(kBackgammonWeight.v[p]);
      Blot[p] = static_cast<std::int8_t>(kPointValue.v[p][1]);
      Made[p] = static_cast<std::int8_t>(kPointValue.v[p][2]);
      Three[p] = static_cast<std::int8_t>(kPointValue.v[p][3] - kPointValue.v[p][2]);
      FourUp[p] = static_cast<std::int8_t>(kPointValue.v[p][4] - kPointValue.v[p][2]);
    }
  }
};
constexpr VectorWeights kVectorWeights;
static_assert(kRace.perChecker[25] <= INT16_MAX, "the race weights (largest at 25) fit 16 bits");

__m128i Load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }

// The horizontal sum of four 32-bit lanes.
int LaneSum(__m128i v) {
  v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(v);
}

// The sum of the bytes of two vectors (signed).
int ByteSum(__m128i lo, __m128i hi) {
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));  // makes them unsigned, 128 more each
  const __m128i sums = _mm_add_epi64(_mm_sad_epu8(_mm_xor_si128(lo, bias), _mm_setzero_si128()),
                                     _mm_sad_epu8(_mm_xor_si128(hi, bias), _mm_setzero_si128()));
  return _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4) - 32 * 128;
}

// One side's sums from its counts at its points 0-15 (`lo`) and 16-31
// (`hi`, zero past 25); the other side's checkers are negative and count
// nothing. Counts up to 127.
SideSums SumSideVector(__m128i lo, __m128i hi) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1), three = _mm_set1_epi8(3);
  lo = _mm_and_si128(lo, _mm_cmpgt_epi8(lo, zero));
  hi = _mm_and_si128(hi, _mm_cmpgt_epi8(hi, zero));
  const __m128i counts[4] = {_mm_unpacklo_epi8(lo, zero), _mm_unpackhi_epi8(lo, zero), _mm_unpacklo_epi8(hi, zero),
                             _mm_unpackhi_epi8(hi, zero)};
  auto dot = [&](const std::int16_t* w) {
    __m128i sum = _mm_madd_epi16(counts[0], Load(w));
    for (int i = 1; i < 4; ++i) sum = _mm_add_epi32(sum, _mm_madd_epi16(counts[i], Load(w + 8 * i)));
    return LaneSum(sum);
  };
  auto values = [&](__m128i c, int from) {
    const VectorWeights& w = kVectorWeights;
    __m128i v = _mm_and_si128(_mm_cmpeq_epi8(c, one), Load(w.Blot + from));
    v = _mm_add_epi8(v, _mm_and_si128(_mm_cmpgt_epi8(c, one), Load(w.Made + from)));
    v = _mm_add_epi8(v, _mm_and_si128(_mm_cmpeq_epi8(c, three), Load(w.Three + from)));
    return _mm_add_epi8(v, _mm_and_si128(_mm_cmpgt_epi8(c, three), Load(w.FourUp + from)));
  };
  const std::uint32_t occupied = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(lo, zero)));
  SideSums sums;
  sums.Race = dot(kVectorWeights.Race) - kHomePointRace * kHomeCounts.ofSix[occupied >> 1 & 0x3F];
  sums.Points = ByteSum(values(lo, 0), values(hi, 16));
  sums.Pips = dot(kVectorWeights.Pips);
  sums.Loses.X = dot(kVectorWeights.Gammon);
  sums.Loses.Y = dot(kVectorWeights.Backgammon);
  const __m128i checkers = _mm_add_epi64(_mm_sad_epu8(lo, zero), _mm_sad_epu8(hi, zero));
  sums.Loses.OnBoard = _mm_cvtsi128_si32(checkers) + _mm_extract_epi16(checkers, 4);
  sums.Made = (static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(lo, one))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(hi, one))) << 16) &
              0x1FFFFFEu;
  return sums;
}

// The bytes of `v` in the reverse order.
__m128i ReverseBytes(__m128i v) {
  v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8));
}

#endif

// Both sides' sums. Sixteen points at a time where the processor can; one
// occupied point at a time otherwise, and for a count of -128, whose
// opposite a byte does not hold.
BoardSums SumSides(const PointBoard& b) {
#if defined(__SSE2__)
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data()));        // indices 0-15
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + 10));  // indices 10-25
  const __m128i lowest = _mm_set1_epi8(static_cast<char>(-128));
  if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(low, lowest), _mm_cmpeq_epi8(high, lowest))) == 0) {
    // The opponent's counts in its numbering: p holds -b[25 - p].
    const __m128i zero = _mm_setzero_si128();
    return {SumSideVector(low, _mm_srli_si128(high, 6)),
            SumSideVector(_mm_sub_epi8(zero, ReverseBytes(high)),
                          _mm_sub_epi8(zero, _mm_srli_si128(ReverseBytes(low), 6))),
            IndexBits(b, CountSign::Positive), IndexBits(b, CountSign::Negative)};
  }
#endif
  const std::uint32_t ownBits = IndexBits(b, CountSign::Positive), oppBits = IndexBits(b, CountSign::Negative);
  return {SumSide<false>(b, ownBits), SumSide<true>(b, oppBits), ownBits, oppBits};
}

double Multiplier(const EvalContext& ctx, int cube, int role, double gf, const LoserView& v) {
  if (cube == 1 && ctx.GammonOn) return 1.0;
  if (ctx.MatchMode) {
    const engine::Side winner = role == 2 ? ctx.OwnSide : engine::OtherSide(ctx.OwnSide);
    if (ctx.MatchScore[engine::SideIndex(winner)] + cube >= ctx.MatchLength) return 1.0;
  }
  const int w = v.WinnerPips < 5 ? 0 : v.WinnerPips;
  if (v.OnBoard < ctx.Checkers) return 1.0;
  if (w == 0) return v.Y > 0 ? 3.0 : 2.0;
  const int g = static_cast<int>(RoundToEven(gf * 1000));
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
    if (c > 0) v.Add(ContributionOf(k, c), c);
  }
  return Multiplier(ctx, cube, role, gf, v);
}

double EvaluateBoard(const EvalContext& ctx, const PointBoard& b, double& gf) {
  gf = 1.0;
  const auto [ownSums, oppSums, ownBits, oppBits] = SumSides(b);
  const int ownPoints = ownSums.Points, oppPoints = oppSums.Points;
  const int ownRace = ownSums.Race, oppRace = oppSums.Race;
  const std::uint32_t ownMade = ownSums.Made, oppMade = oppSums.Made;
  LoserView ownLoses = ownSums.Loses, oppLoses = oppSums.Loses;
  ownLoses.WinnerPips = oppSums.Pips;
  oppLoses.WinnerPips = ownSums.Pips;
  if (ownRace == 0) return WinValue(ctx, b);
  if (oppRace == 0) return -WinValue(ctx.Flipped(), engine::MirrorBoard(b));

  // Made points in the side's home less the other's made points in the far
  // end of it.
  const int A = std::max(MadeInHome(ownMade) - MadeInFarEnd(oppMade), 0);
  const int B = std::max(MadeInHome(oppMade) - MadeInFarEnd(ownMade), 0);
  const int ownHigh = ownBits != 0 ? 31 - std::countl_zero(ownBits) : -1;
  const int oppLow = oppBits != 0 ? std::countr_zero(oppBits) : 26;
  const double ownBar = b[25], oppBar = -b[0];
  const Prime own = OwnPrime(b, ownMade, oppBits);
  const Prime opp = OppPrime(b, oppMade, ownBits);

  const double r1 = Ratio(ownPoints + 150.0, oppPoints + 150.0);
  const double r2 = Ratio(kStrength[A] * (oppBar + 0.1) + 0.5, kStrength[B] * (ownBar + 0.1) + 0.5);
  const double r3 = Ratio(kPrime[own.Length] * (own.Behind + 0.1) + 0.5, kPrime[opp.Length] * (opp.Behind + 0.1) + 0.5);
  const double r4 = Ratio(oppRace, ownRace);

  double s;
  if (oppLow <= ownHigh) {
    // StyleScore(ctx, r1, r2, r3, r4), and StyleScore(ctx, 0.5, r2, r3, 0.5)
    // sharing its shapes (a ratio of 0.5 has the shape 0).
    const bool lin = ctx.LinearShapes;
    const double shape2 = RatioShape(r2, lin), shape3 = RatioShape(r3, lin);
    s = MixShapes(ctx.S, RatioShape(r1, lin), shape2, shape3, RatioShape(r4, lin));
    gf = MixShapes(ctx.S, 0.0, shape2, shape3, 0.0) + 1;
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
