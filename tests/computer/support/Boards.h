// Boards for the computer player's tests.
#pragma once

#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include "computer/Moves.h"

namespace testboards {

using computer::PointBoard;

// Own checkers as (index, count), opponent checkers as (index, count) in the
// same board's numbering (counts given positive).
PointBoard Make(std::initializer_list<std::pair<int, int>> own, std::initializer_list<std::pair<int, int>> opp = {});
PointBoard Start();
std::set<PointBoard> Boards(const computer::TMoveList& list);
// Positions of the side to move from random legal games (contact, hits, the
// bar) and random scatters biased towards the home board (bear-offs).
std::vector<PointBoard> RandomPositions(int games, int scatters);

}  // namespace testboards

#include "engine/GameModel.h"

namespace testboards {

// A board record holding side 1's PointBoard (side 2's checkers from its
// negative counts); remaining checkers are borne off.
engine::BoardRecord Record(const PointBoard& side1);

}  // namespace testboards

#include <string>

namespace testboards {
std::string Describe(const computer::PointBoard& b);
}
