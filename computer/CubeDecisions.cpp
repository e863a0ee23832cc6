/*
 * Decides whether the computer doubles and whether it takes a double, in both cases from the
 * doubler's board. The shorter overloads build the board and the context and end in the two
 * functions that take a snapshot and hooks. There a Searcher yields e, the doubler's average or
 * its negative, which is compared with a threshold t scaled by the style's CubeFactor. In match
 * mode t comes from the match equity functions instead of the fixed values.
 */
#include "computer/CubeDecisions.h"

#include "computer/BearOff.h"
#include "computer/MatchEquity.h"

namespace computer {

namespace {

bool ValidSide(engine::Side s) { return s == engine::kWhite || s == engine::kBlack; }

// The doubler's average E0: the table's race value (selector 1 for doubling,
// 2 for taking), or the average of its best play's static value.
double DoublerAverage(Searcher& search, const PointBoard& b, int selector) {
  if (BearOffRace(search.Context(), b)) return BearOffEquity(b, selector);
  return search.RollAverage(b);
}

// A single win of the cube's value already wins the match for the doubler.
bool DoublerWinsWithCube(const EvalContext& ctx) {
  return ctx.MatchScore[engine::SideIndex(ctx.OwnSide)] + ctx.CubeValue >= ctx.MatchLength;
}

int Score(const EvalContext& ctx, engine::Side side) { return ctx.MatchScore[engine::SideIndex(side)]; }

}  // namespace

bool ComputerDoubles(const EvalContext& snapshot, const SearchHooks& hooks, const PointBoard& b, engine::Side owner) {
  const engine::Side side = snapshot.OwnSide;
  // The other side holds the cube, so doubling is not possible; this returns before any progress
  // is reported.
  if (owner == engine::OtherSide(side)) return false;
  Searcher search(snapshot, hooks);
  search.SetLinearShapes(true);  // for this decision only
  search.Report(kProgressStart, b, nullptr, 0);
  const EvalContext& ctx = search.Context();
  const double e = DoublerAverage(search, b, 1);
  const bool shortBearOff = IsShortBearOff(ctx, b);
  double t = owner == side ? 0.3 : 0.2;
  if (shortBearOff) t = 0;
  if (ctx.MatchMode) {
    const engine::Side other = engine::OtherSide(side);
    t = DoublePointFor(Score(ctx, side), Score(ctx, other), ctx.CubeValue, ctx.MatchLength, shortBearOff);
    if (!shortBearOff) t += owner == side ? 0.15 : 0.1;
    // Moves t from a scale of 0 to 1 onto that of e, where an even game is 0: 0.7 becomes 0.4.
    t = 2 * t - 1;
    // Doubling gains nothing when a single win already takes the match, so the threshold is put
    // out of reach.
    if (DoublerWinsWithCube(ctx)) t = 1000;
  }
  search.Report(kProgressCube, b, nullptr, e);
  // With CubeFactor 0.5 and a centred cube outside match mode, e must exceed 0.2 x 1.176, about
  // 0.235. The last factor is the one BearOffEquity applies for selector 1. Above 1.0 the side
  // plays on for more than a single game.
  const bool doubles = e > (ctx.S.CubeFactor + 0.5) * t * 1.1764705882352942 && e <= 1.0;
  search.Report(kProgressEnd, b, nullptr, 0);
  return doubles;
}

bool ComputerTakes(const EvalContext& snapshot, const SearchHooks& hooks, const PointBoard& b) {
  Searcher search(snapshot, hooks);
  search.Report(kProgressStart, b, nullptr, 0);
  search.SetLinearShapes(true);
  const EvalContext& ctx = search.Context();
  // Negated to give the receiver's view; with CubeFactor 0.5 outside match mode it takes above
  // -0.35.
  const double e = -DoublerAverage(search, b, 2);
  double t = -0.5;
  if (ctx.MatchMode) {
    const engine::Side doubler = ctx.OwnSide, receiver = engine::OtherSide(doubler);
    t = 2 * TakePointFor(Score(ctx, doubler), Score(ctx, receiver), ctx.CubeValue, ctx.MatchLength,
                         IsShortBearOff(ctx, b)) -
        1;
    // The receiver loses the match with this game anyway, so a higher cube costs it nothing.
    if (DoublerWinsWithCube(ctx)) t = -1000;
  }
  search.Report(kProgressCube, b, nullptr, e);
  const bool takes = e > (1.5 - ctx.S.CubeFactor) * t * 0.7;
  search.Report(kProgressEnd, b, nullptr, 0);
  return takes;
}

bool ComputerDoubles(const PointBoard& board, engine::Side side, engine::Side owner) {
  if (!ValidSide(side)) return false;
  return ComputerDoubles(MakeEvalContext(side), CurrentHooks(), board, owner);
}

bool ComputerTakes(const PointBoard& doublerBoard, engine::Side doubler) {
  if (!ValidSide(doubler)) return true;
  return ComputerTakes(MakeEvalContext(doubler), CurrentHooks(), doublerBoard);
}

bool ComputerDoubles(const engine::BoardRecord& record, engine::Side side, engine::Side owner) {
  if (!ValidSide(side)) return false;
  return ComputerDoubles(engine::MakePointBoard(record, side), side, owner);
}

bool ComputerTakes(const engine::BoardRecord& record, engine::Side doubler) {
  if (!ValidSide(doubler)) return true;
  return ComputerTakes(engine::MakePointBoard(record, doubler), doubler);
}

}  // namespace computer
