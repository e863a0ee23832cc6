/*
 * Routes four of the engine's legal-play questions through its global table to the rules in
 * computer/Moves.h.
 */
#include "computer/Install.h"

#include "computer/Moves.h"
#include "engine/Operations.h"

namespace computer {

void InstallLegalPlayOps() {
  engine::EngineOps& ops = engine::Ops;
  ops.MustPlayLargerDie = [](const engine::BoardRecord& r, engine::Side s, int a, int b) {
    return MustPlayLargerDie(r, s, a, b);
  };
  // The engine counts a die of 0 as unplayable.
  ops.CanPlayDieFor = [](const PointBoard& b, int die) { return die != 0 && CanPlayDie(b, die); };
  // HasSingleMove also has a form taking a board record; these argument types select the
  // point-board one.
  ops.HasSingleMove = [](const PointBoard& b, int d1, int d2) { return HasSingleMove(b, d1, d2); };
  ops.IsLegalPlay = [](const PointBoard& before, int d1, int d2, const PointBoard& after) {
    return IsLegalPlay(before, d1, d2, after);
  };
}

}  // namespace computer
