#include "computer/Moves.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "computer/BoardBits.h"

namespace computer {

using engine::BoardRecord;
using engine::Side;

namespace {

bool ValidSide(Side side) { return side == engine::kWhite || side == engine::kBlack; }
bool ValidDie(int die) { return die >= 0 && die <= kMaxDie; }

// The two sets of points the rules of a part move read, bit k for point k.
struct PointSets {
  std::uint32_t own = 0;   // 1-25: the points holding own checkers
  std::uint32_t open = 0;  // 1-24: the points an own checker may land on
};

constexpr std::uint32_t kBarBit = 1u << 25;
constexpr std::uint32_t kHomeBits = 0x7Eu;          // points 1-6
constexpr std::uint32_t kBoardBits = 0x1FFFFFEu;    // points 1-24

PointSets PointSetsOf(const PointBoard& b) {
  PointSets sets;
  sets.own = IndexBits(b, CountSign::Positive) & (kBoardBits | kBarBit);
  // Opponent checkers on the own bar (a board the rules reject) stop every
  // move inside the board, as a non-empty bar does.
  sets.open = b[25] < 0 ? 0 : ~IndexBits(b, CountSign::BelowMinusOne) & kBoardBits;
  return sets;
}

// The from-points (bit k for point k) from which a die of 1 to kMaxDie can
// be played. A checker on the bar must enter first; bearing off needs every
// own checker home and uses the exact point, or the highest one for a die
// larger than it.
inline std::uint32_t LegalFroms(std::uint32_t own, std::uint32_t open, int die) {
  if (own & kBarBit) return (open >> (25 - die) & 1) ? kBarBit : 0;
  std::uint32_t legal = own & (open << die);
  if (own != 0 && (own & ~kHomeBits) == 0) {
    legal |= own & (1u << die);
    const int highest = 31 - std::countl_zero(own);
    if (highest < die) legal |= 1u << highest;
  }
  return legal;
}

// The rule of one part move, without making it, for any distance a checker
// can travel (a sum of both dice too).
inline bool DistanceIsLegal(const PointBoard& b, int from, int distance) {
  if (from < 1 || from > 25 || distance < 1 || distance > 24) return false;
  const PointSets sets = PointSetsOf(b);
  return (LegalFroms(sets.own, sets.open, distance) >> from & 1) != 0;
}

inline bool PartIsLegal(const PointBoard& b, int from, int die) { return die <= kMaxDie && DistanceIsLegal(b, from, die); }

// Bit 2k of the result for bit k of `x`.
constexpr std::uint64_t Spread(std::uint32_t x) {
  std::uint64_t v = x;
  v = (v | v << 16) & 0x0000FFFF0000FFFFull;
  v = (v | v << 8) & 0x00FF00FF00FF00FFull;
  v = (v | v << 4) & 0x0F0F0F0F0F0F0F0Full;
  v = (v | v << 2) & 0x3333333333333333ull;
  return (v | v << 1) & 0x5555555555555555ull;
}

// The from-points 1 to `highest`.
constexpr std::uint32_t UpTo(int highest) { return (2u << highest) - 2; }

// A random key per index: a board's hash is the sum of count times key over
// its indices, so that a part move updates it with a few additions. Hashes
// are taken relative to the generation's start board.
struct PointKeys {
  std::uint64_t key[26] = {};
  constexpr PointKeys() {
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (auto& k : key) {  // splitmix64
      x += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      k = z ^ (z >> 31);
    }
  }
};
constexpr PointKeys kKeys;

std::uint64_t HashFrom(const PointBoard& start, const PointBoard& b) {
  std::uint64_t h = 0;
  for (std::size_t k = 0; k < b.size(); ++k)
    h += static_cast<std::uint64_t>(static_cast<std::int64_t>(b[k] - start[k])) * kKeys.key[k];
  return h;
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

// Makes a part move already known to be legal and returns the change of the
// board's hash. Whether it hits is arithmetic rather than a branch: which
// moves hit is not predictable.
inline std::uint64_t MovePart(PointBoard& b, int from, int die) {
  const int to = from - die;
  --b[from];
  std::uint64_t change = 0 - kKeys.key[from];
  if (to >= 1) {
    const int hit = b[to] == -1;  // the blot goes to the opponent's bar
    b[0] = static_cast<std::int8_t>(b[0] - hit);
    b[to] = static_cast<std::int8_t>(b[to] + 1 + hit);
    change += kKeys.key[to] + (kKeys.key[to] - kKeys.key[0]) * static_cast<std::uint64_t>(hit);
  }
  return change;
}

// The four bytes of `parts`, the lowest first (on a little-endian processor
// its bytes in memory, which compilers do not always see by themselves).
inline std::array<std::uint8_t, 4> PartBytes(std::uint32_t parts) {
  std::array<std::uint8_t, 4> bytes;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(bytes.data(), &parts, 4);
  } else {
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<std::uint8_t>(parts >> 8 * k);
  }
  return bytes;
}

// A board during a generation, with its own points and hash kept up to date
// by each part move.
struct Node {
  PointBoard board;
  std::uint32_t own;
  std::uint64_t hash;

  // A part move already known to be legal.
  void Play(int from, int die) {
    hash += MovePart(board, from, die);
    own &= ~(static_cast<std::uint32_t>(board[from] == 0) << from);
    if (from - die >= 1) own |= 1u << (from - die);
  }
};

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
  const PointSets sets = PointSetsOf(b);
  return LegalFroms(sets.own, sets.open, die) != 0;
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
  first_ = size_ = 0;
  twoDice_ = false;
}

// One generation. The plays are kept in generation order and sorted once at
// the end; the duplicate test looks the board up in a hash set instead of
// scanning the list, with the same first-kept-wins result.
// (kKeep: the list keeps duplicates.)
template <bool kKeep>
class Generator {
 public:
  Generator(TMoveList& list, const BoardScorer* scorer) : list_(list), scorer_(scorer) {}

  void Start(const PointBoard& b) {
    list_.first_ = list_.size_ = 0;
    list_.start_ = b;
    list_.twoDice_ = false;
    if (list_.plays_.empty()) GrowPlays(0);
    top_ = &list_.plays_.back();
    room_ = static_cast<std::uint32_t>(list_.plays_.size());
    const PointSets sets = PointSetsOf(b);
    start_ = Node{b, sets.own, 0};
    open_ = sets.open;
  }
  void Ordinary(int a, int d);
  void Doublet(int d);
  void Finish(bool doublet, int a, int d);

 private:
  std::uint32_t Legal(const Node& n, int die) const { return LegalFroms(n.own, open_, die); }
  // Offers the board of `before`, after one more part move (lastFrom, die)
  // when lastFrom is not 0; `from` and `dice` describe the whole play.
  // Callers offer only plays whose unplayed dice cannot be played on the
  // board (the rule that a play uses as many dice as it can): they find that
  // once per partial board instead of once per try.
  // `from` and `dice` hold the four parts' bytes, the first part lowest.
  // (Inlined: it is the innermost step, and its arguments are mostly
  // constants at each call.)
  [[gnu::always_inline]] void Offer(const Node& before, int lastFrom, int die, std::uint32_t from, std::uint32_t dice,
                                    int repeat = 1);
  void GrowPlays(std::size_t needed);
  TMoveCandidate& Play(std::uint32_t i) const { return top_[-static_cast<std::ptrdiff_t>(i)]; }
  // `from` holds the from-points of the parts before kPart.
  template <int kPart>
  void DoubletPart(int highest, const Node& before, std::uint32_t from);
  // The free slot for a board not listed yet; null when it is listed.
  TMoveList::Slot* FreeSlot(const PointBoard& board, std::uint64_t hash);
  void GrowIndex();
  void PrepareIndex();

  TMoveList& list_;
  const BoardScorer* scorer_;
  Node start_{};
  // The points an own checker may land on: moves of the own side never
  // change them during a generation.
  std::uint32_t open_ = 0;
  std::uint32_t seq_ = 0;
  std::uint32_t onePartKept_ = 0;  // plays of a single part in the list
  std::size_t growAt_ = 0;         // the list's length that grows the set
  // The list's storage and duplicate set, copied here for the generation's
  // loops (the list's own fields would be read again after every store of a
  // board byte, which may alias them); the count goes back at the end.
  // Play i of the generation is top_[-i].
  TMoveCandidate* top_ = nullptr;
  std::uint32_t size_ = 0, room_ = 0;
  TMoveList::Slot* slots_ = nullptr;
  std::size_t mask_ = 0;
  std::uint32_t stamp_ = 0;
  // The doublet being generated.
  int doubletDie_ = 0;
  int tuples_[5][26];  // filled by Doublet when keeping duplicates
};

template <bool kKeep>
void Generator<kKeep>::PrepareIndex() {
  if constexpr (kKeep) return;
  if (list_.slots_.empty()) list_.slots_.assign(1024, {});
  if (++list_.stamp_ == 0) {  // wrapped: forget every old stamp
    std::fill(list_.slots_.begin(), list_.slots_.end(), TMoveList::Slot{});
    list_.stamp_ = 1;
  }
  growAt_ = list_.slots_.size() / 2;
  slots_ = list_.slots_.data();
  mask_ = list_.slots_.size() - 1;
  stamp_ = list_.stamp_;
}

template <bool kKeep>
inline TMoveList::Slot* Generator<kKeep>::FreeSlot(const PointBoard& board, std::uint64_t hash) {
  for (std::size_t s = hash & mask_;; s = (s + 1) & mask_) {
    if (slots_[s].Stamp != stamp_) return &slots_[s];
    if (SameBoard(Play(slots_[s].Play).Board, board)) return nullptr;
  }
}

template <bool kKeep>
void Generator<kKeep>::GrowIndex() {
  list_.slots_.assign(list_.slots_.size() * 2, {});
  list_.stamp_ = 1;
  growAt_ = list_.slots_.size() / 2;
  slots_ = list_.slots_.data();
  mask_ = list_.slots_.size() - 1;
  stamp_ = list_.stamp_;
  for (std::uint32_t i = 0; i < size_; ++i) {
    const PointBoard& board = Play(i).Board;
    // (Full doublets may list a board twice: the first is the one found.)
    if (TMoveList::Slot* slot = FreeSlot(board, HashFrom(list_.start_, board))) *slot = {stamp_, i};
  }
}

template <bool kKeep>
void Generator<kKeep>::GrowPlays(std::size_t needed) {
  std::vector<TMoveCandidate>& plays = list_.plays_;
  std::vector<TMoveCandidate> grown(std::max({needed, 2 * plays.size(), std::size_t{256}}));
  // The plays so far stay at the end.
  std::copy(plays.end() - size_, plays.end(), grown.end() - size_);
  plays.swap(grown);
  top_ = &plays.back();
  room_ = static_cast<std::uint32_t>(plays.size());
}

template <bool kKeep>
inline void Generator<kKeep>::Offer(const Node& before, int lastFrom, int die, std::uint32_t from, std::uint32_t dice,
                                    int repeat) {
  const std::uint32_t seq = seq_++;
  // The play is made in place at the next free entry and counted only when
  // its board is not listed yet.
  const std::uint32_t index = size_;
  if (index + repeat > room_) GrowPlays(index + repeat);
  TMoveCandidate& play = Play(index);
  play.Board = before.board;
  std::uint64_t hash = before.hash;
  if (lastFrom != 0) hash += MovePart(play.Board, lastFrom, die);
  TMoveList::Slot* slot = nullptr;
  if constexpr (!kKeep) {
    slot = FreeSlot(play.Board, hash);
    // A doublet played in full is kept even when its board is listed.
    const bool fullDoublet = (from >> 24) != 0 && (dice & 0xFF) == (dice >> 8 & 0xFF);
    if (!slot && !fullDoublet) return;
  }
  if ((from & 0xFF00) != 0) list_.twoDice_ = true;
  else ++onePartKept_;
  play.Eval = scorer_ ? scorer_->Score(play.Board) : 0.0;
  play.Seq = seq;
  play.From = PartBytes(from);
  play.Dice = PartBytes(dice);
  if constexpr (kKeep) {
    for (int r = 1; r < repeat; ++r) Play(index + r) = play;
    size_ = index + repeat;
    return;
  }
  size_ = index + 1;
  if (slot) {
    *slot = {stamp_, index};
    // Keep the set at most half full (rare: only the first very long
    // doublet lists of a list's life grow it).
    if (index + 1 > growAt_) GrowIndex();
  }
}

template <bool kKeep>
void Generator<kKeep>::Ordinary(const int a, const int d) {
  list_.twoDice_ = false;
  PrepareIndex();
  const int first[2] = {a, d};
  const auto A = static_cast<std::uint32_t>(a), D = static_cast<std::uint32_t>(d);
  const std::uint32_t dice[2] = {A | D << 8, D | A << 8};  // by order
  const std::uint32_t firstFroms[2] = {Legal(start_, a), Legal(start_, d)};
  for (std::uint32_t left = firstFroms[0] | firstFroms[1]; left != 0;) {
    const int f1 = 31 - std::countl_zero(left);
    left &= ~(1u << f1);
    // The board after part 1, and whether the other die can follow at all,
    // are the same for every f2 of this f1.
    const bool ok1[2] = {(firstFroms[0] >> f1 & 1) != 0, (firstFroms[1] >> f1 & 1) != 0};
    Node after1[2];
    std::uint32_t seconds[2] = {0, 0};  // where the other die can be played then
    for (int order = 0; order < 2; ++order) {
      if (!ok1[order]) continue;
      after1[order] = start_;
      after1[order].Play(f1, first[order]);
      seconds[order] = Legal(after1[order], first[1 - order]);
    }
    // Bit f2 of todo[order]: the second part from f2 is offered.
    std::uint32_t todo[2] = {0, 0};
    for (int order = 0; order < 2; ++order) {
      if (!ok1[order]) continue;
      if (seconds[order] != 0) {
        // A failed second part leaves a playable die: nothing to offer.
        todo[order] = seconds[order] & UpTo(f1);
      } else {
        // Every f2 fails and offers the same one-part play; past the first
        // it can only be a duplicate.
        todo[order] = kKeep ? UpTo(f1) : (1u << f1);
      }
    }
    // The generation order tries every f2 from f1 down, each with both
    // orders: bit 2 f2 + 1 - order of `tries`, visited from the highest.
    for (std::uint64_t tries = Spread(todo[0]) << 1 | Spread(todo[1]); tries != 0;) {
      const int bit = 63 - std::countl_zero(tries);
      tries &= ~(1ull << bit);
      const int f2 = bit >> 1, order = 1 - (bit & 1);
      if (seconds[order] != 0) {
        Offer(after1[order], f2, first[1 - order], f1 | f2 << 8, dice[order]);
      } else {
        Offer(after1[order], 0, 0, f1, dice[order]);
      }
    }
  }
}

template <bool kKeep>
void Generator<kKeep>::Doublet(const int d) {
  list_.twoDice_ = true;
  PrepareIndex();
  doubletDie_ = d;
  // tuples_[r][p]: the non-increasing r-tuples of marked points, each <= p
  // (only a list that keeps duplicates repeats a play). A point is marked
  // when some own checker could reach it with the die and it could move on
  // from there: the tries of a part are made from marked points only.
  if constexpr (kKeep) {
    // Own checkers on p, p + d, p + 2d or p + 3d, and p - d not the
    // opponent's point (bit sets: which points qualify is not predictable).
    const std::uint32_t own = start_.own;
    const std::uint32_t reach = own | own >> d | own >> 2 * d | own >> 3 * d;
    const std::uint32_t blocked = IndexBits(start_.board, CountSign::BelowMinusOne) & kBoardBits;
    const std::uint32_t marked = reach & ~(blocked << d) & (kBoardBits | kBarBit);
    for (int p = 0; p <= 25; ++p) tuples_[0][p] = 1;
    for (int r = 1; r <= 4; ++r) {
      tuples_[r][0] = 0;
      for (int p = 1; p <= 25; ++p)
        tuples_[r][p] = tuples_[r][p - 1] + static_cast<int>(marked >> p & 1) * tuples_[r - 1][p];
    }
  }
  DoubletPart<0>(25, start_, 0);
}

// Tries part `part` of a doublet from every point up to `highest` (the
// from-points of a play never increase), then the later parts. A checker can
// move only from a marked point, so the legal from-points are the tries that
// succeed.
template <bool kKeep>
template <int kPart>
void Generator<kKeep>::DoubletPart(const int highest, const Node& before, const std::uint32_t from) {
  const std::uint32_t dice = static_cast<std::uint32_t>(doubletDie_) * 0x01010101u;
  const std::uint32_t legal = Legal(before, doubletDie_);
  if (legal == 0) {
    // Every try of this part fails; each offers the board so far once for
    // every way the later parts could have been chosen.
    if constexpr (kPart > 0) Offer(before, 0, 0, from, dice, kKeep ? tuples_[4 - kPart][highest] : 1);
    return;
  }
  // A failed try leaves the die playable: no offer.
  for (std::uint32_t left = legal & UpTo(highest); left != 0;) {
    const int f = 31 - std::countl_zero(left);
    left &= ~(1u << f);
    const std::uint32_t withPart = from | static_cast<std::uint32_t>(f) << 8 * kPart;
    if constexpr (kPart == 3) {
      Offer(before, f, doubletDie_, withPart, dice);
    } else {
      Node after = before;
      after.Play(f, doubletDie_);
      DoubletPart<kPart + 1>(f, after, withPart);
    }
  }
}

template <bool kKeep>
void Generator<kKeep>::Finish(bool doublet, int a, int d) {
  TMoveCandidate* const first = &Play(0) + 1 - size_;
  TMoveCandidate* last = &Play(0) + 1;
  if (!doublet) {
    if (list_.twoDice_) {
      if (onePartKept_ != 0)
        last = std::remove_if(first, last, [](const TMoveCandidate& p) { return p.From[1] == 0; });
    } else {
      const int larger = std::max(a, d);
      const bool anyLarger = std::any_of(first, last, [&](const TMoveCandidate& p) { return p.Dice[0] == larger; });
      if (anyLarger)
        last = std::remove_if(first, last, [&](const TMoveCandidate& p) { return p.Dice[0] != larger; });
    }
  }
  list_.first_ = static_cast<std::size_t>(first - list_.plays_.data());
  list_.size_ = static_cast<std::size_t>(last - first);
  // Best first; among equal scores the play generated later comes first.
  if (!scorer_) return;  // (written from the end down: the last generated first)
  std::sort(first, last, [](const TMoveCandidate& x, const TMoveCandidate& y) {
    return x.Eval != y.Eval ? x.Eval > y.Eval : x.Seq > y.Seq;
  });
}

int GenerateMoves(const PointBoard& b, int a, int d, TMoveList& list, bool keepDuplicates,
                  const BoardScorer* scorer) {
  auto generate = [&](auto&& gen) {
    gen.Start(b);
    if (a < 1 || a > kMaxDie || d < 1 || d > kMaxDie) return 0;
    if (a == d) gen.Doublet(a);
    else gen.Ordinary(a, d);
    gen.Finish(a == d, a, d);
    return static_cast<int>(list.size());
  };
  return keepDuplicates ? generate(Generator<true>(list, scorer)) : generate(Generator<false>(list, scorer));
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
  const PointBoard board = engine::MakePointBoard(record, side);
  return die == 0 || DistanceIsLegal(board, side == engine::kBlack ? 25 - point : point, die);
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
