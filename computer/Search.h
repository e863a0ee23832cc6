// The computer player's move choice: every legal play scored statically, the
// best few re-scored by averaging over the next rolls, with the message loop
// polled between rolls and progress reported to an optional callback.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "computer/Moves.h"
#include "computer/Style.h"
#include "engine/GameModel.h"
#include "engine/Operations.h"
#include "platform/base/Members.h"

namespace computer {

// Progress codes of the callback.
enum ProgressCode {
  kProgressValue = 1,    // a candidate's static, then first-level value
  kProgressBest = 2,     // a new best play
  kProgressExamine = 3,  // a candidate is about to be examined
  kProgressEnd = 4,      // a choice or a cube decision ends
  kProgressStart = 5,    // a choice or a cube decision starts
  kProgressStep = 6,     // once per first die of the rolls averaged
  kProgressCube = 7,     // a cube decision's averaged value
  kProgressPaint = 8,    // the board window asks the display to paint
};

// (code, board, candidate or null, value). The candidate lives only for the
// call: a callback that keeps it must copy it.
using ProgressFn = std::function<void(int code, const PointBoard& board, const TMoveCandidate* candidate, double value)>;

// Installed by LoadComputerPlayer (the thinking display or none).
extern ProgressFn ProgressCallback;

// Clears ForceMoveRequested, runs the message loop once and answers whether
// the user asked for the move meanwhile.
bool PollStop();

// What a search is allowed to reach, captured when it starts: a handler run
// by a poll can change the program-wide style or callback without touching
// a search in progress.
struct SearchHooks {
  std::function<bool()> Poll = PollStop;
  ProgressFn Progress;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_SEARCHHOOKS_MEMBERS(X) \
  X(Poll) X(Progress)
DICEBROOK_MEMBER_LIST(SearchHooks, DICEBROOK_SEARCHHOOKS_MEMBERS);

// Work counters, summed over every search since the last reset.
struct SearchCounters {
  std::int64_t Generations = 0;
  std::int64_t Evaluations = 0;  // boards scored statically
  std::int64_t Polls = 0;
};
extern SearchCounters Counters;

// One decision against one snapshot of the game and the style.
class Searcher {
 public:
  Searcher(const EvalContext& ctx, SearchHooks hooks);

  // The chosen play of (a, b) on the own side's board: from-points (0 for a
  // part not played) and the first two dice. No legal play: all zero.
  engine::ComputerPlay Choose(const PointBoard& board, int a, int b);
  // The board's value for its own side: level 0 static, 1 with the
  // opponent's replies, 2 blended with the own side's next roll.
  double AveragedEvaluation(const PointBoard& b, int level);
  // The average over the own side's rolls of its best play's static value.
  double RollAverage(const PointBoard& b);

  bool Stopped() const { return stopped_; }
  const EvalContext& Context() const { return ctx_; }
  void SetLinearShapes(bool on) { ctx_.LinearShapes = on; }
  void Report(int code, const PointBoard& board, const TMoveCandidate* candidate, double value) const {
    if (hooks_.Progress) hooks_.Progress(code, board, candidate, value);
  }

 private:
  enum class PollOrder { CountFirst, PollFirst };
  // Average over the rolls of the best play's value on `b` for the side
  // of `ctx`; the partial sums stand when the user stops the search.
  double AverageOverRolls(const PointBoard& b, const EvalContext& ctx, PollOrder order, int* weight = nullptr);
  bool Poll();
  engine::ComputerPlay LookAheadChoice(const TMoveList& list, std::size_t kept, const PointBoard& board);
  engine::ComputerPlay BearOffChoice(const TMoveList& list, const PointBoard& board);

  EvalContext ctx_;
  SearchHooks hooks_;
  bool stopped_ = false;
  int progressCount_ = 0;
  int progressTotal_ = 0;
  TMoveList replies_;
};

// The entry points the engine calls, on the game's state and the loaded style.
engine::ComputerPlay ChooseComputerMove(const engine::BoardRecord& record, engine::Side side, int a, int b);
engine::ComputerPlay ChooseComputerMove(const PointBoard& board, engine::Side side, int a, int b);
double AveragedEvaluation(const PointBoard& b, engine::Side side, int level);
double EvaluatePosition(const engine::BoardRecord& record, engine::Side side);

// A snapshot of the program-wide hooks for a search starting now.
SearchHooks CurrentHooks();

}  // namespace computer
