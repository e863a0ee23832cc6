/*
 * Picks a play for a roll by ranking the legal plays on static value and re-scoring the front ones
 * over the coming rolls; where the bear-off table is usable, the lowest cost wins instead. The
 * free functions build a context and hooks, and a Searcher keeps its own copies of both. Choose
 * clears the stop flag and sets the progress total before the look-ahead starts. AverageOverRolls
 * polls once per first die, and a stop seen there also ends the candidate loop above it.
 */
#include "computer/Search.h"

#include <algorithm>

#include "computer/BearOff.h"
#include "computer/Evaluation.h"
#include "engine/GameState.h"

namespace computer {

ProgressFn ProgressCallback;
SearchCounters Counters;

namespace {

// Scores plays statically and counts them.
class CountingScorer : public BoardScorer {
 public:
  explicit CountingScorer(const EvalContext& ctx) : ctx_(ctx) {}
  double Score(const PointBoard& b) const override {
    ++Counters.Evaluations;
    double gf;
    return EvaluateBoard(ctx_, b, gf);
  }

 private:
  // Held by reference, so the context must outlive the scorer.
  const EvalContext& ctx_;
};

double Static(const EvalContext& ctx, const PointBoard& b) {
  ++Counters.Evaluations;
  double gf;
  return EvaluateBoard(ctx, b, gf);
}

engine::ComputerPlay PlayOf(const TMoveCandidate& c) {
  engine::ComputerPlay p;
  for (int i = 0; i < 4; ++i) p.From[i] = c.From[i];
  p.Dice = {c.Dice[0], c.Dice[1]};
  return p;
}

// The table's value of the board, then each own checker still outside the
// home board added one by one, in the table's thousandths of a roll. Plays of
// equal cost keep their order only when every cost is summed alike.
double BearOffCost(const PointBoard& b) {
  double cost = BearOffValue(b);
  // A checker on 7 adds 1000, one on 14 adds 2000.
  for (int p = 7; p <= 25; ++p)
    for (int k = 0; k < b[p]; ++k) cost += p * 1000 / 7.0;
  return cost;
}

}  // namespace

bool PollStop() {
  // Cleared before the pump, so only a request raised during this pump counts.
  engine::ForceMoveRequested = false;
  engine::Ops.PumpMessages();
  return engine::ForceMoveRequested;
}

SearchHooks CurrentHooks() {
  SearchHooks hooks;
  hooks.Progress = ProgressCallback;
  return hooks;
}

Searcher::Searcher(const EvalContext& ctx, SearchHooks hooks) : ctx_(ctx), hooks_(std::move(hooks)) {
  // A profile cannot remove every play (a negative margin would).
  ctx_.S.Margin = std::max(ctx_.S.Margin, 0.0);
  // At least 1, so that the look-ahead has a candidate; only the searcher's copy changes.
  ctx_.S.Breadth = std::clamp(ctx_.S.Breadth, 1, 255);
}

bool Searcher::Poll() {
  ++Counters.Polls;
  return hooks_.Poll && hooks_.Poll();
}

double Searcher::AverageOverRolls(const PointBoard& b, const EvalContext& ctx, PollOrder order, int* weightOut) {
  CountingScorer scorer(ctx);
  double sum = 0;
  int weight = 0;
  for (int d1 = 1; d1 <= 6 && !stopped_; ++d1) {
    if (order == PollOrder::CountFirst) ++progressCount_;
    if (Poll()) {
      stopped_ = true;
      break;
    }
    if (order == PollOrder::PollFirst) ++progressCount_;
    // The total is still zero when AveragedEvaluation is called without Choose or RollAverage; the
    // test then avoids a division by zero.
    if (progressTotal_ != 0) Report(kProgressStep, b, nullptr, static_cast<double>(progressCount_) / progressTotal_);
    // Starting at d1 visits each pair of dice once. All 21 rolls weigh 36 together, the 15 without
    // doublets 30. With doublets skipped, a first die of 6 has no roll left but still counts as a
    // progress step.
    for (int d2 = ctx.S.SkipDoublets ? d1 + 1 : d1; d2 <= 6; ++d2) {
      ++Counters.Generations;
      GenerateMoves(b, d1, d2, replies_, false, &scorer);
      // Without a legal play the side passes, so the unchanged board is scored. Otherwise the
      // first reply must be the best one.
      const double v = replies_.empty() ? Static(ctx, b) : replies_[0].Eval;
      const int w = d1 == d2 ? 1 : 2;
      sum += w * v;
      weight += w;
    }
  }
  replies_.clear();
  if (weightOut) *weightOut = weight;
  return weight == 0 ? 0.0 : sum / weight;
}

double Searcher::AveragedEvaluation(const PointBoard& b, int level) {
  const double s0 = Static(ctx_, b);
  if (level <= 0) return s0;
  Report(kProgressValue, b, nullptr, s0);
  // The opponent's replies, each its best by static value.
  const double s1 = -AverageOverRolls(engine::MirrorBoard(b), ctx_.Flipped(), PollOrder::CountFirst);
  Report(kProgressValue, b, nullptr, s1);
  if (level == 1 || stopped_) return s1;
  // The own side's next roll on the same board.
  int weight = 0;
  const double own = AverageOverRolls(b, ctx_, PollOrder::PollFirst, &weight);
  // A stop before the first roll leaves an average of 0 that means nothing, so it is kept out of
  // the blend.
  if (weight == 0) return s1;
  const double blend = ctx_.S.LookAheadBlend;
  // With a blend of 0.45, s1 = 0.2 and own = 0.4 give (0.2 + 0.18) / 1.45, about 0.26.
  return (s1 + blend * own) / (1 + blend);
}

double Searcher::RollAverage(const PointBoard& b) {
  progressTotal_ = 6;
  progressCount_ = 0;
  return AverageOverRolls(b, ctx_, PollOrder::CountFirst);
}

engine::ComputerPlay Searcher::LookAheadChoice(const TMoveList& list, std::size_t kept, const PointBoard& board) {
  const TMoveCandidate* best = &list[0];
  double bestScore = -999997600;  // below any value
  for (std::size_t i = 0; i < kept && static_cast<int>(i) < ctx_.S.Breadth && !stopped_; ++i) {
    Report(kProgressExamine, board, &list[i], 0);
    const double v = AveragedEvaluation(list[i].Board, 2);
    // Strictly greater, so on a tie the play ranked higher statically stays.
    if (v > bestScore) {
      bestScore = v;
      best = &list[i];
      Report(kProgressBest, board, best, v);
    }
  }
  return PlayOf(*best);
}

engine::ComputerPlay Searcher::BearOffChoice(const TMoveList& list, const PointBoard& board) {
  const TMoveCandidate* best = &list[0];
  double bestCost = 999997600;
  for (const TMoveCandidate& play : list) {
    Report(kProgressExamine, board, &play, 0);
    const double cost = BearOffCost(play.Board);
    if (cost < bestCost) {
      bestCost = cost;
      best = &play;
      Report(kProgressBest, board, best, cost);
    }
  }
  return PlayOf(*best);
}

engine::ComputerPlay Searcher::Choose(const PointBoard& board, int a, int b) {
  Report(kProgressStart, board, nullptr, 0);
  stopped_ = false;
  TMoveList list;
  CountingScorer scorer(ctx_);
  ++Counters.Generations;
  const int n = GenerateMoves(board, a, b, list, false, &scorer);
  engine::ComputerPlay chosen;
  if (n == 0) {
    // Asked for a roll without a legal play: nothing to play.
  } else if (BearOffUsable(ctx_, board)) {
    chosen = BearOffChoice(list, board);
  } else {
    // The plays further than the margin below the best take no part.
    const double floor = list[0].Eval - ctx_.S.Margin;
    // The best play always passes, as the margin is not negative. The count relies on descending
    // order: with a best of 0.50 and a margin of 0.12, 0.40 stays and 0.37 ends it.
    std::size_t kept = 1;
    while (kept < list.size() && list[kept].Eval >= floor) ++kept;
    const int m = std::min<int>(static_cast<int>(kept), ctx_.S.Breadth);
    // Two averages of six first dice for each candidate: 5 candidates make 60 steps.
    progressTotal_ = 12 * m;
    progressCount_ = 0;
    // A single candidate needs no comparison, so the look-ahead and its polls are skipped.
    if (m == 1 || ctx_.S.Breadth == 1) {
      chosen = PlayOf(list[0]);
    } else {
      chosen = LookAheadChoice(list, kept, board);
    }
  }
  Report(kProgressEnd, board, nullptr, 0);
  return chosen;
}

engine::ComputerPlay ChooseComputerMove(const PointBoard& board, engine::Side side, int a, int b) {
  // MakeEvalContext takes every side but black as white, so other values must be turned away here.
  if (side != engine::kWhite && side != engine::kBlack) return {};
  Searcher search(MakeEvalContext(side), CurrentHooks());
  return search.Choose(board, a, b);
}

engine::ComputerPlay ChooseComputerMove(const engine::BoardRecord& record, engine::Side side, int a, int b) {
  if (side != engine::kWhite && side != engine::kBlack) return {};
  return ChooseComputerMove(engine::MakePointBoard(record, side), side, a, b);
}

double AveragedEvaluation(const PointBoard& b, engine::Side side, int level) {
  Searcher search(MakeEvalContext(side), CurrentHooks());
  return search.AveragedEvaluation(b, level);
}

double EvaluatePosition(const engine::BoardRecord& record, engine::Side side) {
  if (side != engine::kWhite && side != engine::kBlack) return 0;
  double gf;
  return EvaluateBoard(MakeEvalContext(side), engine::MakePointBoard(record, side), gf);
}

}  // namespace computer
