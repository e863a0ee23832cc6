#include "computer/Install.h"

#include "computer/Moves.h"
#include "engine/Operations.h"

namespace computer {

void InstallLegalPlayOps() {
  engine::EngineOps& ops = engine::Ops;
  ops.CanPlayDieFor = [](const engine::BoardRecord& r, engine::Side s, int die) { return CanPlayDieFor(r, s, die); };
  ops.NoPlayPossible = [](const engine::BoardRecord& r, engine::Side s, int a, int b) {
    return NoPlayPossible(r, s, a, b);
  };
  ops.HasSingleMove = [](const engine::BoardRecord& r, engine::Side s, int a, int b) {
    return HasSingleMove(r, s, a, b);
  };
  ops.MustPlayLargerDie = [](const engine::BoardRecord& r, engine::Side s, int a, int b) {
    return MustPlayLargerDie(r, s, a, b);
  };
  ops.FirstMoveAllowed = [](const engine::BoardRecord& r, engine::Side s, int point, int die, int other) {
    return FirstMoveAllowed(r, s, point, die, other);
  };
  ops.CanMoveChecker = [](const engine::BoardRecord& r, engine::Side s, int point, int die) {
    return CanMoveChecker(r, s, point, die);
  };
  ops.IsPureRace = [](const engine::BoardRecord& r) { return IsPureRace(r); };
  ops.PipCounts = [](const engine::BoardRecord& r) { return PipCounts(r); };
}

}  // namespace computer
