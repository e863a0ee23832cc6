// The fixed positions the benchmarks measure: boards of the side to move from
// seeded games in which each side plays the best play of the static
// evaluation, plus a few hand-made doublet-heavy positions.
#pragma once

#include <vector>

#include "computer/Moves.h"

namespace bench {

std::vector<computer::PointBoard> Corpus();

}  // namespace bench
