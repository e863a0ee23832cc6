#include "computer/EndgameBuild.h"

#include <algorithm>
#include <cmath>

#include "computer/BearOff.h"
#include "computer/Moves.h"

namespace computer {

std::vector<std::uint16_t> ComputeEndgameTable() {
  // Every play strictly lowers the index, so one pass in index order finds
  // each position's successors already computed.
  std::vector<double> rolls(kBearOffPositions, 0.0);
  TMoveList list;
  int index = 0;
  int c[7] = {};
  for (c[6] = 0; c[6] <= 15; ++c[6])
    for (c[5] = 0; c[5] <= 15 - c[6]; ++c[5])
      for (c[4] = 0; c[4] <= 15 - c[6] - c[5]; ++c[4])
        for (c[3] = 0; c[3] <= 15 - c[6] - c[5] - c[4]; ++c[3])
          for (c[2] = 0; c[2] <= 15 - c[6] - c[5] - c[4] - c[3]; ++c[2])
            for (c[1] = 0; c[1] <= 15 - c[6] - c[5] - c[4] - c[3] - c[2]; ++c[1], ++index) {
              if (index == 0) continue;
              PointBoard b{};
              for (int p = 1; p <= 6; ++p) b[p] = static_cast<std::int8_t>(c[p]);
              double sum = 0;
              for (int d1 = 1; d1 <= 6; ++d1)
                for (int d2 = d1; d2 <= 6; ++d2) {
                  GenerateMoves(b, d1, d2, list, true);
                  double best = 1e9;
                  for (const TMoveCandidate& play : list) best = std::min(best, rolls[BearOffIndexOf(play.Board)]);
                  sum += (d1 == d2 ? 1 : 2) * best;
                }
              rolls[index] = 1 + sum / 36;
            }
  std::vector<std::uint16_t> table(kBearOffPositions - 1);
  for (int k = 1; k < kBearOffPositions; ++k) table[k - 1] = static_cast<std::uint16_t>(std::lround(rolls[k] * 1000));
  return table;
}

std::vector<std::uint8_t> EndgameFileImage(const std::vector<std::uint16_t>& table) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(table.size() * 2);
  for (std::uint16_t v : table) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  return bytes;
}

}  // namespace computer
