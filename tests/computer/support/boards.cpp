/*
 * Supplies positions to the computer player's tests, written out by hand or drawn from seeded
 * random play. A board is seen from one side: positive counts are its own checkers and negative
 * ones the opponent's, with the opponent's bar at index 0 and its own at 25. Another function
 * turns such a board into the engine's record of single checkers, so both forms can describe one
 * position.
 */
#include "computer/support/Boards.h"

#include <random>

namespace testboards {

PointBoard Make(std::initializer_list<std::pair<int, int>> own, std::initializer_list<std::pair<int, int>> opp) {
  PointBoard b{};
  for (auto [k, c] : own) b[k] = static_cast<std::int8_t>(b[k] + c);
  for (auto [k, c] : opp) b[k] = static_cast<std::int8_t>(b[k] - c);
  return b;
}

// The opponent's stacks are the own ones at 25 - k: 6 becomes 19, 8 becomes 17, 13 becomes 12 and
// 24 becomes 1.
PointBoard Start() { return Make({{6, 5}, {8, 3}, {13, 5}, {24, 2}}, {{1, 2}, {12, 5}, {17, 3}, {19, 5}}); }

std::set<PointBoard> Boards(const computer::TMoveList& list) {
  std::set<PointBoard> out;
  for (const auto& p : list) out.insert(p.Board);
  return out;
}

}  // namespace testboards

namespace testboards {

// Each side's entries fill upwards from its first one, and next marks where the borne-off rest
// begins. More checkers than a side has entries would run into the following block.
engine::BoardRecord Record(const PointBoard& b) {
  engine::BoardRecord r{};
  int next[2] = {engine::kFirstEntry1, engine::kFirstEntry2};
  for (int k = 0; k < 26; ++k) {
    const int n = b[k] > 0 ? b[k] : -b[k];
    const engine::Side side = b[k] > 0 ? engine::kWhite : engine::kBlack;
    for (int i = 0; i < n; ++i) {
      auto& e = r[next[side - 1]++];
      e.Side = side;
      e.Height = static_cast<std::uint8_t>(i + 1);
      // kWhite for both sides' checkers, since k counts in side 1's numbering whoever stands
      // there.
      e.Zone = static_cast<std::uint8_t>(engine::ZoneOfPoint(k, engine::kWhite));
      e.PointInZone = static_cast<std::uint8_t>(engine::PointInZoneOf(k, engine::kWhite));
    }
  }
  for (int s = 0; s < 2; ++s)
    for (int e = next[s]; e < (s == 0 ? engine::kFirstEntry2 : engine::kTrayEntry1); ++e) {
      r[e].Side = static_cast<std::uint8_t>(s + 1);
      r[e].Zone = engine::kZoneOff;
    }
  return r;
}

}  // namespace testboards

namespace testboards {

using namespace computer;

// Positions for the reference check: random legal games (contact, hits, bar)
// and random scatters biased towards the home board (bear-offs).
std::vector<PointBoard> RandomPositions(int games, int scatters) {
  std::mt19937 rng(20261218);
  std::vector<PointBoard> out;
  TMoveList list;
  for (int g = 0; g < games; ++g) {
    PointBoard b = testboards::Start();
    for (int turn = 0; turn < 200; ++turn) {
      const int a = 1 + static_cast<int>(rng() % 6), d = 1 + static_cast<int>(rng() % 6);
      // Samples every seventh turn, shifted by game: game 0 gives turns 0, 7, 14, game 1 gives 1,
      // 8, 15.
      if (turn % 7 == g % 7) out.push_back(b);
      if (GenerateMoves(b, a, d, list, false) > 0) b = list[rng() % list.size()].Board;
      b = engine::MirrorBoard(b);
      int own = 0, opp = 0;
      for (int k = 0; k < 26; ++k) (b[k] > 0 ? own : opp) += b[k] != 0;
      if (own == 0 || opp == 0) break;
    }
  }
  for (int s = 0; s < scatters; ++s) {
    PointBoard b{};
    const int own = 1 + static_cast<int>(rng() % 15), opp = 1 + static_cast<int>(rng() % 15);
    const int reach = s % 3 == 0 ? 6 : (s % 3 == 1 ? 9 : 25);
    for (int i = 0; i < own; ++i) {
      const int k = 1 + static_cast<int>(rng() % reach);
      if (b[k] >= 0) ++b[k];
    }
    for (int i = 0; i < opp; ++i) {
      const int k = static_cast<int>(rng() % 25);  // 0 = its bar
      // A draw onto a point the other side holds is dropped, so a side can have fewer checkers
      // than drawn, and the opponent even none.
      if (b[k] <= 0 && k != 25) --b[k];
    }
    out.push_back(b);
  }
  return out;
}

}  // namespace testboards

#include "computer/BoardText.h"

namespace testboards {
std::string Describe(const computer::PointBoard& b) { return computer::FormatBoard(b); }
}  // namespace testboards
