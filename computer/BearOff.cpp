/*
 * Numbers every spread of up to 15 checkers over the six home points, and uses that number to look
 * up expected rolls in a table loaded from disk. The counts on points 6 down to 1 give an index,
 * and the shared EndgameTable holds the value for index k at [k - 1]. Load the table before asking
 * for race values: while it is empty, lookups give 0 and the race tests answer false. The
 * opponent's side is read through the same functions on a mirrored board.
 */
#include "computer/BearOff.h"

#include <array>
#include <fstream>
#include <iterator>

#include "computer/Evaluation.h"

namespace computer {

std::vector<std::uint16_t> EndgameTable;

namespace {

// Below[p][m][c]: how many distributions precede those with c checkers on
// point p (1-6) when at most m checkers are left for points p down to 1.
struct IndexTable {
  int below[7][16][17] = {};
  IndexTable() {
    // ways[k][n]: ways to put at most n checkers on k points = C(n + k, k).
    int ways[7][16];
    // With no points left there is one way, the empty one; each later row needs the row before it.
    for (int n = 0; n <= 15; ++n) ways[0][n] = 1;
    for (int k = 1; k <= 6; ++k)
      for (int n = 0; n <= 15; ++n) ways[k][n] = ways[k - 1][n] + (n > 0 ? ways[k][n - 1] : 0);
    for (int p = 1; p <= 6; ++p)
      for (int m = 0; m <= 15; ++m)
        for (int c = 1; c <= m + 1; ++c) below[p][m][c] = below[p][m][c - 1] + ways[p - 1][m - (c - 1)];
  }
};
const IndexTable kIndex;

int OnBoard(const PointBoard& b) {
  int n = 0;
  for (int v : b)
    if (v > 0) n += v;
  return n;
}

double OutsideCost(const PointBoard& b) {
  double cost = 0;
  for (int p = 7; p <= 25; ++p)
    if (b[p] > 0) cost += b[p] * (p * 1000 * 0.12254901960784313);
  return cost;
}

}  // namespace

bool ReadEndgameTable(const std::vector<std::uint8_t>& bytes, std::vector<std::uint16_t>& table,
                      std::string* error) {
  table.clear();
  // What follows the table is not read; a short file has no table.
  if (bytes.size() < static_cast<std::size_t>(kEndgameFileSize)) {
    if (error)
      *error = "the bear-off table has " + std::to_string(bytes.size()) + " bytes instead of " +
               std::to_string(kEndgameFileSize);
    return false;
  }
  table.resize(kBearOffPositions - 1);
  // Low byte first, whatever the machine's own order: bytes 0xE8, 0x03 give 1000.
  for (std::size_t k = 0; k < table.size(); ++k)
    table[k] = static_cast<std::uint16_t>(bytes[2 * k] | (bytes[2 * k + 1] << 8));
  return true;
}

bool LoadEndgameTable(const std::string& path, std::string* error) {
  EndgameTable.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  // The buffer holds just one table, so a longer file is cut here, and gcount below exposes a
  // shorter one.
  std::vector<std::uint8_t> bytes(kEndgameFileSize);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return ReadEndgameTable(bytes, EndgameTable, error);
}

// Swapping with an empty temporary also releases the storage, which clear() would keep.
void FreeEndgameTable() { std::vector<std::uint16_t>().swap(EndgameTable); }

std::string BearOffCode(const PointBoard& b) {
  std::string code = "000000";
  static const char kDigits[] = "0123456789ABCDEF";
  for (int p = 6; p >= 1; --p) {
    const int c = b[p];
    // A count of 16 or more becomes a letter from G on, which BearOffIndex refuses.
    if (c > 0) code[6 - p] = c <= 15 ? kDigits[c] : static_cast<char>('A' + c - 10);
  }
  return code;
}

// Adds up the spreads that sort before this one, comparing point 6 first. A lone checker on point
// 1 gives 1; on point 2 it gives 16, after the 16 spreads that use point 1 alone.
int BearOffIndexOfCounts(const int counts[6]) {
  int index = 0, left = 15;
  for (int p = 6; p >= 1; --p) {
    const int c = counts[p - 1];
    if (c < 0 || c > left) return -1;
    index += kIndex.below[p][left][c];
    left -= c;
  }
  return index;
}

int BearOffIndex(const std::string& code) {
  if (code.size() != 6) return -1;
  int counts[6];
  for (int i = 0; i < 6; ++i) {
    const char ch = code[i];
    int v;
    if (ch >= '0' && ch <= '9') v = ch - '0';
    else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
    else return -1;
    counts[5 - i] = v;
  }
  return BearOffIndexOfCounts(counts);
}

int BearOffIndexOf(const PointBoard& b) {
  int counts[6];
  for (int p = 1; p <= 6; ++p) counts[p - 1] = b[p] > 0 ? b[p] : 0;
  return BearOffIndexOfCounts(counts);
}

std::uint16_t BearOffValue(const PointBoard& b) {
  const int i = BearOffIndexOf(b);
  // Index 0 is the empty home, which has no entry; the size test also covers an unloaded table.
  if (i <= 0 || static_cast<std::size_t>(i) > EndgameTable.size()) return 0;
  return EndgameTable[i - 1];
}

bool BearOffUsable(const EvalContext& ctx, const PointBoard& b) {
  if (EndgameTable.empty()) return false;
  int hi = 25, lo = 0;
  for (int k = 25; k >= 0; --k)
    if (b[k] > 0) {
      hi = k;
      break;
    }
  for (int k = 0; k < 26; ++k)
    if (b[k] < 0) {
      lo = k;
      break;
    }
  // Contact remains unless each own checker is below the opponent's lowest. The starting values
  // make a side without checkers fail here too.
  if (lo <= hi) return false;
  double gf;
  EvaluateBoard(ctx, b, gf);
  // Role 1 makes the own side the loser, so this demands that its loss costs exactly a single
  // game.
  return WinMultiplier(ctx, ctx.CubeValue, b, 1, 2 - gf) == 1.0;
}

bool BearOffRace(const EvalContext& ctx, const PointBoard& b) {
  return BearOffUsable(ctx, b) && BearOffUsable(ctx.Flipped(), engine::MirrorBoard(b));
}

bool IsShortBearOff(const EvalContext& ctx, const PointBoard& b) {
  if (!BearOffRace(ctx, b)) return false;
  double cost = BearOffValue(b);
  for (int p = 7; p <= 25; ++p)
    if (b[p] > 0) cost += b[p] * (p * 1000 / 8.16);
  return cost < 2000;
}

double BearOffEquity(const PointBoard& b, int selector) {
  const PointBoard m = engine::MirrorBoard(b);
  const double A = BearOffValue(b) - 1000.0 + OutsideCost(b);
  const double B = BearOffValue(m) + OutsideCost(m);
  double v;
  if (A > 1000 || B > 2000) {
    v = 2 * (B - A) / (B + 4);
  } else {
    const double a = (A + 1000) / 1000, c = B / 1000;
    // Equals 2 * (1 - (a - 1) * (2 - c)) - 1: the own side fails only if it misses now and the
    // opponent then finishes. With a = c = 1.5 that is 2 * 0.75 - 1 = 0.5.
    v = 2 * (3 - 2 * a - c + a * c) - 1;
  }
  v *= selector == 1 ? 1.1764705882352942 : 0.7;
  const int ownOff = engine::kCheckersPerSide - OnBoard(b);
  const int otherOff = engine::kCheckersPerSide - OnBoard(m);
  if (v > 1) v = otherOff >= 1 ? 1.0 : 1.1;
  // Comes after the cap because it replaces v whatever its value.
  if (ownOff >= 11 && otherOff == 0) v = 1.1;
  return v;
}

}  // namespace computer
