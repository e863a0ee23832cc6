// The rules of checker play on a PointBoard: one part move, the legal plays
// of a roll, and the small questions the turn driver and the board input ask.
// Everything works on copies.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameModel.h"
#include "engine/PointBoard.h"

namespace computer {

using engine::PointBoard;

// The developer test die (7) is index-safe and accepted like the others.
constexpr int kMaxDie = 7;

// One part move: the own checker on `from` (1-24, 25 the bar) moves by `die`.
// True and the board changed when legal; false and the board unchanged
// otherwise. A die of 0 counts as played at once.
bool ApplyDie(PointBoard& b, int from, int die);
// True when some own checker can be played with the die (0 always can).
bool CanPlayDie(const PointBoard& b, int die);

// A board is usable by the rules when its bars have the right signs and
// neither side has more than 15 checkers on it. `error` names what is wrong.
bool IsValidPointBoard(const PointBoard& b, std::string* error = nullptr);

// One legal play: up to four part moves. A from-point of 0 means the part is
// not played; a non-zero die with from-point 0 is a die the play leaves
// unplayed because it cannot be played.
struct TMoveCandidate {
  double Eval = 0;
  std::uint32_t Seq = 0;  // generation order; later plays win ties
  std::array<std::uint8_t, 4> From{};
  std::array<std::uint8_t, 4> Dice{};
  PointBoard Board{};  // (last, so that the play takes 48 bytes)

  int PartsPlayed() const;
  bool UsesTwoDice() const { return From[1] != 0; }
};

// Scores a resulting board from the own side's view for the list's order.
class BoardScorer {
 public:
  virtual ~BoardScorer() = default;
  virtual double Score(const PointBoard& b) const = 0;
};

// The plays of one roll, best first. The storage (plays and the duplicate
// index) is kept from one generation to the next, so a list reused for many
// generations allocates nothing once it has grown.
class TMoveList {
 public:
  using const_iterator = const TMoveCandidate*;

  const PointBoard& Start() const { return start_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const TMoveCandidate& operator[](std::size_t i) const { return plays_[first_ + i]; }
  const_iterator begin() const { return plays_.data() + first_; }
  const_iterator end() const { return begin() + size_; }
  void clear();
  // Whether the last generation kept a play that uses two dice (for a doublet
  // always true).
  bool TwoDiceUsed() const { return twoDice_; }

 private:
  template <bool>
  friend class Generator;
  PointBoard start_{};
  bool twoDice_ = false;
  // The plays are the size_ entries from first_ on. A generation writes
  // them in place from the storage's end down, so that the plays generated
  // last come first without a reversal, and storing one is a plain write.
  std::vector<TMoveCandidate> plays_;
  std::size_t first_ = 0, size_ = 0;
  // Open-addressed set of the boards kept so far: a slot holds a play's
  // index, valid only while its stamp equals the generation's.
  struct Slot {
    std::uint32_t Stamp = 0;
    std::uint32_t Play = 0;
  };
  std::vector<Slot> slots_;
  std::uint32_t stamp_ = 0;
};

// Fills `list` with the legal plays of the roll (a, b) and returns their
// number. Without keepDuplicates a play whose board is already listed is
// dropped (a doublet played in full is never dropped). The scorer decides
// only the order; without one every play scores 0.
int GenerateMoves(const PointBoard& b, int a, int d, TMoveList& list, bool keepDuplicates,
                  const BoardScorer* scorer = nullptr);

// Questions on the game's board for a side. A side other than 1 or 2, a point
// outside 0-25 or a die outside 0-7 gets the safe answer (false, or true for
// MustPlayLargerDie, which then constrains nothing more than no play would).
bool MustPlayLargerDie(const engine::BoardRecord& record, engine::Side side, int a, int b);
// `point` in side 1's numbering.
bool FirstMoveAllowed(const engine::BoardRecord& record, engine::Side side, int point, int die,
                      int otherDie);
bool HasSingleMove(const engine::BoardRecord& record, engine::Side side, int a, int b);
bool CanMoveChecker(const engine::BoardRecord& record, engine::Side side, int point, int die);
bool CanPlayDieFor(const engine::BoardRecord& record, engine::Side side, int die);
bool IsPureRace(const engine::BoardRecord& record);
std::array<std::uint16_t, 2> PipCounts(const engine::BoardRecord& record);

// The roll (a, b) has exactly one play on the mover's board.
bool HasSingleMove(const PointBoard& b, int a, int d);
// `after` is the board of one of the legal plays of (a, b) from `before`.
bool IsLegalPlay(const PointBoard& before, int a, int d, const PointBoard& after);

// The same tests on a PointBoard of side 1 (lo > hi, pip sums).
bool IsPureRace(const PointBoard& side1);
std::array<int, 2> PipCounts(const PointBoard& side1);

}  // namespace computer
