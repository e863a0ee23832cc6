#include "computer/Moves.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace computer {

using engine::BoardRecord;
using engine::Side;

namespace {

bool AnyOwnAbove(const PointBoard& b, int from, int to) {
  for (int k = from; k <= to; ++k)
    if (b[k] > 0) return true;
  return false;
}

// Whether any own checker stands outside the home board (7-25, bar
// included), eight counts at a time: a byte is positive when it is non-zero
// and its sign bit is clear.
bool AnyOwnOutside(const PointBoard& b) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
  std::uint64_t w[3];
  std::memcpy(&w[0], b.data() + 7, 8);
  std::memcpy(&w[1], b.data() + 15, 8);
  std::memcpy(&w[2], b.data() + 18, 8);
  std::uint64_t any = 0;
  for (std::uint64_t x : w) any |= (((x & kLow) + kLow) | x) & ~x & kHigh;
  return any != 0;
}

bool ValidSide(Side side) { return side == engine::kWhite || side == engine::kBlack; }
bool ValidDie(int die) { return die >= 0 && die <= kMaxDie; }

std::uint64_t HashBoard(const PointBoard& b) {
  std::uint64_t w[4] = {0, 0, 0, 0};
  std::memcpy(w, b.data(), b.size());
  std::uint64_t h = w[0] * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 29) ^ w[1]) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 31) ^ w[2]) * 0x94D049BB133111EBull;
  h = (h ^ (h >> 30) ^ w[3]) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

// Board equality in four loads a side instead of a byte loop.
inline bool SameBoard(const PointBoard& x, const PointBoard& y) {
  static_assert(sizeof(PointBoard) == 26);
  std::uint64_t a[3], b[3];
  std::uint16_t a2, b2;
  std::memcpy(a, x.data(), 24);
  std::memcpy(b, y.data(), 24);
  std::memcpy(&a2, x.data() + 24, 2);
  std::memcpy(&b2, y.data() + 24, 2);
  return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | static_cast<std::uint64_t>(a2 ^ b2)) == 0;
}

}  // namespace

namespace {

// The rule of one part move, without making it.
inline bool PartIsLegal(const PointBoard& b, int from, int die) {
  if (from < 1 || from > 25 || die < 1 || die > kMaxDie) return false;
  if (b[from] <= 0) return false;
  const int to = from - die;
  if (to >= 1) return b[to] > -2 && (b[25] == 0 || from == 25);
  if (AnyOwnOutside(b)) return false;
  return to == 0 || !AnyOwnAbove(b, from + 1, 6);
}

// Makes a part move already known to be legal.
inline void MovePart(PointBoard& b, int from, int die) {
  const int to = from - die;
  --b[from];
  if (to >= 1) {
    if (b[to] == -1) {
      b[0] = static_cast<std::int8_t>(b[0] - 1);
      b[to] = 0;
    }
    ++b[to];
  }
}

// CanPlayDie for a die of 1 to kMaxDie. A checker on the bar must enter
// first; otherwise the moves inside the board are the common answer, and
// the bear-off test (which looks at the whole board) runs at most once.
inline bool CanPlayRealDie(const PointBoard& b, int die) {
  if (b[25] > 0) return b[25 - die] > -2;
  const bool barClear = b[25] == 0;
  for (int from = die + 1; from <= 24; ++from)
    if (b[from] > 0 && b[from - die] > -2 && barClear) return true;
  for (int from = std::min(die, 24); from >= 1; --from)
    if (b[from] > 0) return !AnyOwnOutside(b) && (from == die || !AnyOwnAbove(b, from + 1, 6));
  return false;
}

// Of the from-points in `candidates` (bit k for point k, 1-25), those from
// which a die of 1 to kMaxDie can be played: PartIsLegal for each, with the
// board-wide bear-off test made at most once.
inline std::uint32_t LegalAmong(const PointBoard& b, int die, std::uint32_t candidates) {
  std::uint32_t legal = 0;
  int outside = -1;  // not yet known
  for (std::uint32_t left = candidates; left != 0; left &= left - 1) {
    const int from = std::countr_zero(left);
    if (b[from] <= 0) continue;
    const int to = from - die;
    if (to >= 1) {
      if (b[to] > -2 && (b[25] == 0 || from == 25)) legal |= 1u << from;
      continue;
    }
    if (outside < 0) outside = AnyOwnOutside(b);
    if (!outside && (to == 0 || !AnyOwnAbove(b, from + 1, 6))) legal |= 1u << from;
  }
  return legal;
}

// The points 1-25 that hold own checkers.
inline std::uint32_t OwnPoints(const PointBoard& b) {
  std::uint32_t own = 0;
  for (int k = 1; k <= 25; ++k)
    if (b[k] > 0) own |= 1u << k;
  return own;
}

// The from-points 1 to `highest`.
constexpr std::uint32_t UpTo(int highest) { return (2u << highest) - 2; }

}  // namespace

bool ApplyDie(PointBoard& b, int from, int die) {
  if (die == 0) return true;
  if (!PartIsLegal(b, from, die)) return false;
  MovePart(b, from, die);
  return true;
}

bool CanPlayDie(const PointBoard& b, int die) {
  if (die == 0) return true;
  if (die < 1 || die > kMaxDie) return false;
  return CanPlayRealDie(b, die);
}

bool IsValidPointBoard(const PointBoard& b, std::string* error) {
  auto fail = [&](const char* text) {
    if (error) *error = text;
    return false;
  };
  if (b[0] > 0) return fail("the opponent's bar (index 0) holds own checkers");
  if (b[25] < 0) return fail("the own bar (index 25) holds opponent checkers");
  int own = 0, opp = 0;
  for (int k = 0; k < 26; ++k) (b[k] > 0 ? own : opp) += b[k] > 0 ? b[k] : -b[k];
  if (own > engine::kCheckersPerSide) return fail("more than 15 own checkers");
  if (opp > engine::kCheckersPerSide) return fail("more than 15 opponent checkers");
  return true;
}

int TMoveCandidate::PartsPlayed() const {
  int n = 0;
  while (n < 4 && From[n] != 0) ++n;
  return n;
}

void TMoveList::clear() {
  plays_.clear();
  twoDice_ = false;
}

// One generation. The plays are kept in generation order and sorted once at
// the end; the duplicate test looks the board up in a hash set instead of
// scanning the list, with the same first-kept-wins result.
class Generator {
 public:
  Generator(TMoveList& list, bool keepDuplicates, const BoardScorer* scorer)
      : list_(list), keep_(keepDuplicates), scorer_(scorer) {}

  void Start(const PointBoard& b) {
    list_.plays_.clear();
    list_.start_ = b;
    list_.twoDice_ = false;
  }
  void Ordinary(const PointBoard& b, int a, int d);
  void Doublet(const PointBoard& b, int d);
  void Finish(bool doublet, int a, int d);

 private:
  // Callers offer only plays whose unplayed dice cannot be played on the
  // board (the rule that a play uses as many dice as it can): they find that
  // once per partial board instead of once per try.
  void Offer(const PointBoard& board, const std::uint8_t from[4], const std::uint8_t dice[4],
             int repeat = 1);
  void DoubletPart(int part, int highest, const PointBoard& before);
  bool IsListed(const PointBoard& board, std::uint64_t hash) const;
  void Index(std::uint64_t hash, std::uint32_t play);
  void PrepareIndex();

  TMoveList& list_;
  bool keep_;
  const BoardScorer* scorer_;
  std::uint32_t seq_ = 0;
  // The doublet being generated.
  int doubletDie_ = 0;
  bool marked_[26] = {};
  std::uint32_t markedBits_ = 0;
  int tuples_[5][26];  // filled by Doublet when keeping duplicates
  std::uint8_t from_[4] = {};
};

void Generator::PrepareIndex() {
  if (keep_) return;
  if (list_.slotStamp_.empty()) {
    list_.slotStamp_.assign(1024, 0);
    list_.slotPlay_.assign(1024, 0);
  }
  if (++list_.stamp_ == 0) {  // wrapped: forget every old stamp
    std::fill(list_.slotStamp_.begin(), list_.slotStamp_.end(), 0);
    list_.stamp_ = 1;
  }
}

bool Generator::IsListed(const PointBoard& board, std::uint64_t hash) const {
  const std::size_t mask = list_.slotStamp_.size() - 1;
  const std::uint32_t* stamps = list_.slotStamp_.data();
  const std::uint32_t* plays = list_.slotPlay_.data();
  const TMoveCandidate* listed = list_.plays_.data();
  for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
    if (stamps[s] != list_.stamp_) return false;
    if (SameBoard(listed[plays[s]].Board, board)) return true;
  }
}

void Generator::Index(std::uint64_t hash, std::uint32_t play) {
  if ((list_.plays_.size()) * 2 > list_.slotStamp_.size()) {
    // Grow and re-insert every listed play (rare: only the first very long
    // doublet lists of a list's life get here).
    const std::size_t size = list_.slotStamp_.size() * 2;
    list_.slotStamp_.assign(size, 0);
    list_.slotPlay_.assign(size, 0);
    list_.stamp_ = 1;
    for (std::uint32_t i = 0; i < play; ++i) Index(HashBoard(list_.plays_[i].Board), i);
  }
  const std::size_t mask = list_.slotStamp_.size() - 1;
  std::uint32_t* stamps = list_.slotStamp_.data();
  std::size_t s = hash & mask;
  while (stamps[s] == list_.stamp_) s = (s + 1) & mask;
  stamps[s] = list_.stamp_;
  list_.slotPlay_[s] = play;
}

void Generator::Offer(const PointBoard& board, const std::uint8_t from[4], const std::uint8_t dice[4],
                      int repeat) {
  const std::uint32_t seq = seq_++;
  const bool fullDoublet = from[3] != 0 && dice[0] == dice[1];
  std::uint64_t hash = 0;
  if (!keep_) {
    hash = HashBoard(board);
    if (!fullDoublet && IsListed(board, hash)) return;
  }
  if (from[1] != 0) list_.twoDice_ = true;
  const auto index = static_cast<std::uint32_t>(list_.plays_.size());
  TMoveCandidate& play = list_.plays_.emplace_back();
  std::memcpy(play.From.data(), from, 4);
  std::memcpy(play.Dice.data(), dice, 4);
  play.Board = board;
  play.Eval = scorer_ ? scorer_->Score(board) : 0.0;
  play.Seq = seq;
  if (!keep_) {
    Index(hash, index);
  } else {
    for (int r = 1; r < repeat; ++r) list_.plays_.push_back(list_.plays_[index]);
  }
}

void Generator::Ordinary(const PointBoard& b, const int a, const int d) {
  list_.twoDice_ = false;
  PrepareIndex();
  const int first[2] = {a, d};
  const std::uint32_t own = OwnPoints(b);
  const std::uint32_t firstFroms[2] = {LegalAmong(b, a, own), LegalAmong(b, d, own)};
  for (std::uint32_t left = firstFroms[0] | firstFroms[1]; left != 0;) {
    const int f1 = 31 - std::countl_zero(left);
    left &= ~(1u << f1);
    // The board after part 1, and whether the other die can follow at all,
    // are the same for every f2 of this f1.
    const bool ok1[2] = {(firstFroms[0] >> f1 & 1) != 0, (firstFroms[1] >> f1 & 1) != 0};
    PointBoard after1[2];
    bool follows[2] = {false, false};
    std::uint32_t seconds[2] = {0, 0};  // where the other die can be played then
    for (int order = 0; order < 2; ++order) {
      if (!ok1[order]) continue;
      after1[order] = b;
      MovePart(after1[order], f1, first[order]);
      std::uint32_t own1 = own;
      if (after1[order][f1] == 0) own1 &= ~(1u << f1);
      if (f1 - first[order] >= 1) own1 |= 1u << (f1 - first[order]);
      seconds[order] = LegalAmong(after1[order], first[1 - order], own1);
      follows[order] = seconds[order] != 0;
    }
    // Bit f2 of todo[order]: the second part from f2 is offered. Visiting
    // the set bits from the highest keeps the generation order of trying
    // every f2 from f1 down, each with both orders.
    std::uint32_t todo[2] = {0, 0};
    for (int order = 0; order < 2; ++order) {
      if (!ok1[order]) continue;
      if (follows[order]) {
        // A failed second part leaves a playable die: nothing to offer.
        todo[order] = seconds[order] & UpTo(f1);
      } else {
        // Every f2 fails and offers the same one-part play; past the first
        // it can only be a duplicate.
        todo[order] = keep_ ? UpTo(f1) : (1u << f1);
      }
    }
    for (std::uint32_t left = todo[0] | todo[1]; left != 0;) {
      const int f2 = 31 - std::countl_zero(left);
      left &= ~(1u << f2);
      for (int order = 0; order < 2; ++order) {
        if (!(todo[order] >> f2 & 1)) continue;
        const auto d1 = static_cast<std::uint8_t>(first[order]);
        const auto d2 = static_cast<std::uint8_t>(first[1 - order]);
        const std::uint8_t dice[4] = {d1, d2, 0, 0};
        if (follows[order]) {
          PointBoard after2 = after1[order];
          MovePart(after2, f2, d2);
          const std::uint8_t from[4] = {std::uint8_t(f1), std::uint8_t(f2), 0, 0};
          Offer(after2, from, dice);
        } else {
          const std::uint8_t from[4] = {std::uint8_t(f1), 0, 0, 0};
          Offer(after1[order], from, dice);
        }
      }
    }
  }
}

void Generator::Doublet(const PointBoard& b, const int d) {
  list_.twoDice_ = true;
  PrepareIndex();
  doubletDie_ = d;
  markedBits_ = 0;
  for (int p = 1; p <= 25; ++p) {
    marked_[p] = false;
    if (p - d >= 1 && b[p - d] <= -2) continue;
    for (int k = 0; k < 4 && p + k * d <= 25; ++k)
      if (b[p + k * d] > 0) marked_[p] = true;
    if (marked_[p]) markedBits_ |= 1u << p;
  }
  // tuples_[r][p]: the non-increasing r-tuples of marked points, each <= p
  // (only a list that keeps duplicates repeats a play).
  if (keep_) {
    for (int p = 0; p <= 25; ++p) tuples_[0][p] = 1;
    for (int r = 1; r <= 4; ++r) {
      tuples_[r][0] = 0;
      for (int p = 1; p <= 25; ++p) tuples_[r][p] = tuples_[r][p - 1] + (marked_[p] ? tuples_[r - 1][p] : 0);
    }
  }
  for (auto& f : from_) f = 0;
  DoubletPart(0, 25, b);
}

// Tries part `part` of a doublet from every marked point up to `highest`
// (the from-points of a play never increase), then the later parts.
void Generator::DoubletPart(const int part, const int highest, const PointBoard& before) {
  const auto D = static_cast<std::uint8_t>(doubletDie_);
  const std::uint8_t dice[4] = {D, D, D, D};
  if (part == 4) {
    Offer(before, from_, dice);
    return;
  }
  // Only marked points can ever move this die.
  const std::uint32_t legal = LegalAmong(before, doubletDie_, markedBits_);
  if (legal == 0) {
    // Every try of this part fails; each offers the board so far once for
    // every way the later parts could have been chosen.
    if (part > 0) Offer(before, from_, dice, keep_ ? tuples_[4 - part][highest] : 1);
    return;
  }
  // A failed try leaves the die playable: no offer.
  for (std::uint32_t left = legal & UpTo(highest); left != 0;) {
    const int f = 31 - std::countl_zero(left);
    left &= ~(1u << f);
    PointBoard after = before;
    MovePart(after, f, doubletDie_);
    from_[part] = static_cast<std::uint8_t>(f);
    DoubletPart(part + 1, f, after);
    from_[part] = 0;
  }
}

void Generator::Finish(bool doublet, int a, int d) {
  auto& plays = list_.plays_;
  if (!doublet) {
    if (list_.twoDice_) {
      std::erase_if(plays, [](const TMoveCandidate& p) { return p.From[1] == 0; });
    } else {
      const int larger = std::max(a, d);
      const bool anyLarger =
          std::any_of(plays.begin(), plays.end(), [&](const TMoveCandidate& p) { return p.Dice[0] == larger; });
      if (anyLarger)
        std::erase_if(plays, [&](const TMoveCandidate& p) { return p.Dice[0] != larger; });
    }
  }
  // Best first; among equal scores the play generated later comes first.
  if (!scorer_) {
    std::reverse(plays.begin(), plays.end());
    return;
  }
  std::sort(plays.begin(), plays.end(), [](const TMoveCandidate& x, const TMoveCandidate& y) {
    return x.Eval != y.Eval ? x.Eval > y.Eval : x.Seq > y.Seq;
  });
}

int GenerateMoves(const PointBoard& b, int a, int d, TMoveList& list, bool keepDuplicates,
                  const BoardScorer* scorer) {
  Generator gen(list, keepDuplicates, scorer);
  gen.Start(b);
  if (a < 1 || a > kMaxDie || d < 1 || d > kMaxDie) return 0;
  if (a == d) gen.Doublet(b, a);
  else gen.Ordinary(b, a, d);
  gen.Finish(a == d, a, d);
  return static_cast<int>(list.size());
}

// Questions on the game's board.

bool MustPlayLargerDie(const BoardRecord& record, Side side, int a, int b) {
  if (a == b) return false;
  if (!ValidSide(side) || !ValidDie(a) || !ValidDie(b)) return true;
  const int smaller = std::min(a, b);
  thread_local TMoveList list;
  GenerateMoves(engine::MakePointBoard(record, side), a, b, list, true);
  bool larger = true;
  for (const TMoveCandidate& p : list)
    if ((p.Dice[0] == smaller && p.From[0] != 0) || (p.Dice[1] == smaller && p.From[1] != 0)) larger = false;
  list.clear();
  return larger;
}

bool FirstMoveAllowed(const BoardRecord& record, Side side, int point, int die, int otherDie) {
  if (!ValidSide(side) || point < 0 || point > 25 || !ValidDie(die) || !ValidDie(otherDie)) return false;
  const int from = side == engine::kBlack ? 25 - point : point;
  const PointBoard board = engine::MakePointBoard(record, side);
  PointBoard copy = board;
  ApplyDie(copy, from, die);
  if (CanPlayDie(copy, otherDie)) return true;
  thread_local TMoveList list;
  GenerateMoves(board, die, otherDie, list, true);
  const bool allowed = !list.TwoDiceUsed();
  list.clear();
  return allowed;
}

bool HasSingleMove(const PointBoard& b, int a, int d) {
  if (!ValidDie(a) || !ValidDie(d)) return false;
  thread_local TMoveList list;
  const bool single = GenerateMoves(b, a, d, list, false) == 1;
  list.clear();
  return single;
}

bool HasSingleMove(const BoardRecord& record, Side side, int a, int b) {
  return ValidSide(side) && HasSingleMove(engine::MakePointBoard(record, side), a, b);
}

bool IsLegalPlay(const PointBoard& before, int a, int d, const PointBoard& after) {
  thread_local TMoveList list;
  GenerateMoves(before, a, d, list, false);
  const bool legal = std::any_of(list.begin(), list.end(), [&](const TMoveCandidate& p) { return p.Board == after; });
  list.clear();
  return legal;
}

bool CanMoveChecker(const BoardRecord& record, Side side, int point, int die) {
  if (!ValidSide(side) || point < 0 || point > 25) return false;
  PointBoard board = engine::MakePointBoard(record, side);
  return ApplyDie(board, side == engine::kBlack ? 25 - point : point, die);
}

bool CanPlayDieFor(const BoardRecord& record, Side side, int die) {
  if (!ValidSide(side) || !ValidDie(die)) return false;
  return CanPlayDie(engine::MakePointBoard(record, side), die);
}

bool IsPureRace(const PointBoard& b) {
  int hi = 0, lo = 0;
  for (int k = 0; k < 26; ++k)
    if (b[k] > 0) hi = k;
  for (int k = 25; k >= 0; --k)
    if (b[k] < 0) lo = k;
  return lo > hi;
}

std::array<int, 2> PipCounts(const PointBoard& b) {
  std::array<int, 2> pips{0, 0};
  for (int k = 0; k < 26; ++k) {
    if (b[k] > 0) pips[0] += b[k] * k;
    if (b[k] < 0) pips[1] += -b[k] * (25 - k);
  }
  return pips;
}

bool IsPureRace(const BoardRecord& record) { return IsPureRace(engine::MakePointBoard(record, engine::kWhite)); }

std::array<std::uint16_t, 2> PipCounts(const BoardRecord& record) {
  const auto pips = PipCounts(engine::MakePointBoard(record, engine::kWhite));
  return {static_cast<std::uint16_t>(pips[0]), static_cast<std::uint16_t>(pips[1])};
}

}  // namespace computer
