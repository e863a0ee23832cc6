// A position as 26 signed counts seen from one side: index 0 the opponent's
// bar, 1-24 the points from the side's own home, 25 the side's own bar;
// positive counts are the side's own checkers. The rules, the evaluation and
// the position string all work on it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/GameModel.h"

namespace engine {

using PointBoard = std::array<std::int8_t, 26>;

PointBoard MakePointBoard(const BoardRecord& record, Side side);
// The same position from the other side: out[k] = -b[25 - k].
PointBoard MirrorBoard(const PointBoard& b);

}  // namespace engine
