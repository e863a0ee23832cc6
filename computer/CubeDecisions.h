// The computer player's cube decisions: the doubler's position averaged over
// its rolls (or valued by the bear-off table in a race), against thresholds
// for money play or from the match doubling windows.
#pragma once

#include "computer/Moves.h"
#include "computer/Search.h"
#include "engine/GameModel.h"

namespace computer {

// `board` is the doubler's PointBoard; `owner` the cube's owner (0 centred).
bool ComputerDoubles(const PointBoard& board, engine::Side side, engine::Side owner);
bool ComputerTakes(const PointBoard& doublerBoard, engine::Side doubler);
bool ComputerDoubles(const engine::BoardRecord& record, engine::Side side, engine::Side owner);
bool ComputerTakes(const engine::BoardRecord& record, engine::Side doubler);

// The same with an explicit snapshot and hooks (ctx.OwnSide is the doubler).
bool ComputerDoubles(const EvalContext& ctx, const SearchHooks& hooks, const PointBoard& board, engine::Side owner);
bool ComputerTakes(const EvalContext& ctx, const SearchHooks& hooks, const PointBoard& doublerBoard);

}  // namespace computer
