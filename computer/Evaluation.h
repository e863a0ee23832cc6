// The static evaluation of a PointBoard: a handful of features, four ratios
// between the sides mixed by the style weights into a winning chance, and the
// expected size of a win or a loss. Values are seen from the board's own side.
#pragma once

#include "computer/Moves.h"
#include "computer/Style.h"
#include "engine/GameModel.h"

namespace computer {

// The value of the board for its own side. `gf` receives the gammon factor
// (1.0 when one side has no checker left).
double EvaluateBoard(const EvalContext& ctx, const PointBoard& b, double& gf);

// Shape of a ratio, then the weighted mix with its soft limit.
double RatioShape(double r, bool linear);
double StyleScore(const EvalContext& ctx, double r1, double r2, double r3, double r4);
double RaceScore(double own, double opp);
// The size of a win when the own side has no checker left.
double WinValue(const EvalContext& ctx, const PointBoard& b);

struct Prime {
  int Length = 0;  // capped at 6
  int Start = 1;
  int Behind = 0;  // the other side's checkers below its start
};
Prime LongestPrime(const PointBoard& b);

// Role 1: the own side loses; role 2: it wins. 1.0 to 3.0.
double WinMultiplier(const EvalContext& ctx, int cube, const PointBoard& b, int role, double gf);

// The expected size of a loss of `side` at the given cube.
double PositionEquity(const engine::BoardRecord& record, engine::Side side, int cube);

// Scores plays by EvaluateBoard in a fixed context.
class EvalScorer : public BoardScorer {
 public:
  explicit EvalScorer(const EvalContext& ctx) : ctx_(ctx) {}
  double Score(const PointBoard& b) const override {
    double gf;
    return EvaluateBoard(ctx_, b, gf);
  }

 private:
  const EvalContext& ctx_;
};

}  // namespace computer
