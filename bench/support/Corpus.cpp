/*
 * Plays 60 games from the opening position, each up to 120 turns, and collects the board before
 * every roll. After each turn the board is mirrored for the other side; two fixed positions end
 * the list.
 */
#include "support/Corpus.h"

#include <random>

#include "computer/Evaluation.h"

namespace bench {

using computer::PointBoard;

namespace {

// Own checkers become positive counts and the opponent's negative ones: {12, 5} in the second list
// puts -5 at index 12.
PointBoard Board(std::initializer_list<std::pair<int, int>> own, std::initializer_list<std::pair<int, int>> opp) {
  PointBoard b{};
  for (auto [k, c] : own) b[k] = static_cast<std::int8_t>(c);
  for (auto [k, c] : opp) b[k] = static_cast<std::int8_t>(-c);
  return b;
}

}  // namespace

std::vector<PointBoard> Corpus() {
  const PointBoard start = Board({{6, 5}, {8, 3}, {13, 5}, {24, 2}}, {{1, 2}, {12, 5}, {17, 3}, {19, 5}});
  std::vector<PointBoard> out;
  // The seed is fixed and one generator serves all the games, so one draw more or less changes
  // every later position.
  std::mt19937 rng(1234);
  computer::EvalContext ctx;
  computer::EvalScorer scorer(ctx);
  computer::TMoveList list;
  for (int game = 0; game < 60; ++game) {
    PointBoard b = start;
    for (int turn = 0; turn < 120; ++turn) {
      out.push_back(b);
      const int a = 1 + static_cast<int>(rng() % 6), d = 1 + static_cast<int>(rng() % 6);
      // With no legal play the board stays as it is, and the turn still passes.
      if (computer::GenerateMoves(b, a, d, list, false, &scorer) > 0)
        b = list[rng() % 4 == 0 ? rng() % list.size() : 0].Board;  // mostly the best play
      b = engine::MirrorBoard(b);
      int own = 0, opp = 0;
      for (int v : b) (v > 0 ? own : opp) += v != 0;
      if (own == 0 || opp == 0) break;
    }
  }
  // Spread checkers: the long doublet lists.
  out.push_back(Board({{24, 1}, {22, 1}, {20, 1}, {18, 1}, {16, 1}, {14, 1}, {13, 2}, {11, 1}, {10, 1}, {9, 1},
                       {8, 1}, {7, 1}, {6, 1}, {5, 1}},
                      {{3, 2}, {1, 2}, {12, 3}, {19, 4}, {21, 4}}));
  out.push_back(Board({{23, 2}, {21, 2}, {17, 2}, {15, 1}, {13, 2}, {11, 2}, {9, 2}, {7, 2}},
                      {{1, 3}, {2, 3}, {20, 3}, {22, 3}, {24, 3}}));
  return out;
}

}  // namespace bench
