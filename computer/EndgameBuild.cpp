/*
 * Computes the bear-off table by working upwards through the pip counts, so that a position's
 * successors are known before it is reached. Positions are grouped by pips, each group is shared
 * among threads, and ExpectedRolls picks the best play for each roll. The results are then rounded
 * into the table and can be written as the bytes that ReadEndgameTable parses.
 */
#include "computer/EndgameBuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "computer/BearOff.h"
#include "computer/Moves.h"

namespace computer {

namespace {

// The expected rolls of one home distribution, its successors known.
double ExpectedRolls(const PointBoard& b, const std::vector<double>& rolls, TMoveList& list) {
  double sum = 0;
  for (int d1 = 1; d1 <= 6; ++d1)
    for (int d2 = d1; d2 <= 6; ++d2) {
      GenerateMoves(b, d1, d2, list, true);
      double best = 1e9;
      for (const TMoveCandidate& play : list) best = std::min(best, rolls[BearOffIndexOf(play.Board)]);
      // A non-double comes up in two of the 36 ways, a double in one: 15 x 2 + 6 = 36.
      sum += (d1 == d2 ? 1 : 2) * best;
    }
  // The 1 is the roll being made. A lone checker on point 1 goes off with any roll, leaving 0, so
  // its value is 1.
  return 1 + sum / 36;
}

}  // namespace

std::vector<std::uint16_t> ComputeEndgameTable() {
  // Every play lowers the pip count, so the positions of one pip count
  // depend only on those of smaller counts: a level's positions are computed
  // in parallel, the levels one after another.
  constexpr int kMaxPips = 15 * 6;
  std::vector<std::vector<PointBoard>> levels(kMaxPips + 1);
  int c[7] = {};
  for (c[6] = 0; c[6] <= 15; ++c[6])
    for (c[5] = 0; c[5] <= 15 - c[6]; ++c[5])
      for (c[4] = 0; c[4] <= 15 - c[6] - c[5]; ++c[4])
        for (c[3] = 0; c[3] <= 15 - c[6] - c[5] - c[4]; ++c[3])
          for (c[2] = 0; c[2] <= 15 - c[6] - c[5] - c[4] - c[3]; ++c[2])
            for (c[1] = 0; c[1] <= 15 - c[6] - c[5] - c[4] - c[3] - c[2]; ++c[1]) {
              PointBoard b{};
              int pips = 0;
              for (int p = 1; p <= 6; ++p) {
                b[p] = static_cast<std::int8_t>(c[p]);
                pips += p * c[p];
              }
              if (pips > 0) levels[pips].push_back(b);
            }

  // Index 0, with no checkers left, stays 0 and is the base on which the first levels rest.
  std::vector<double> rolls(kBearOffPositions, 0.0);
  // hardware_concurrency may return 0 when the number is unknown; the clamp makes that one thread.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<TMoveList> lists(threads);
  for (const auto& level : levels) {
    auto work = [&](unsigned t) {
      const std::size_t begin = level.size() * t / threads, end = level.size() * (t + 1) / threads;
      for (std::size_t i = begin; i < end; ++i)
        rolls[BearOffIndexOf(level[i])] = ExpectedRolls(level[i], rolls, lists[t]);
    };
    if (level.size() < 64 || threads == 1) {
      for (unsigned t = 0; t < threads; ++t) work(t);
      continue;
    }
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    // The next level reads these results, so the threads must have finished first.
    for (auto& th : pool) th.join();
  }

  std::vector<std::uint16_t> table(kBearOffPositions - 1);
  for (int k = 1; k < kBearOffPositions; ++k) table[k - 1] = static_cast<std::uint16_t>(std::lround(rolls[k] * 1000));
  return table;
}

std::vector<std::uint8_t> EndgameFileImage(const std::vector<std::uint16_t>& table) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(table.size() * 2);
  for (std::uint16_t v : table) {
    // Low byte first, as ReadEndgameTable expects: 1000 is written as E8 03.
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return bytes;
}

}  // namespace computer
