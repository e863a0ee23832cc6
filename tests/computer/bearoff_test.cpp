#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "computer/BearOff.h"
#include "computer/EndgameBuild.h"
#include "computer/support/Boards.h"

using namespace computer;
using testboards::Make;

namespace {

std::string TablePath() {
  const char* dir = std::getenv("DICEBROOK_PROGRAM_DIR");
  return std::string(dir ? dir : ".") + "/DATA/ENDGAME.DAT";
}

class BearOffTable : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadEndgameTable(TablePath(), &error)) << error;
  }
  void TearDown() override { FreeEndgameTable(); }
};

TEST(BearOffIndex, CodesAndClosedForm) {
  const std::pair<const char*, int> codes[] = {
      {"000000", 0},  {"000001", 1},     {"00000F", 15},    {"000010", 16}, {"000100", 136},
      {"001000", 816}, {"010000", 3876}, {"100000", 15504}, {"F00000", 54263}, {"001110", 950},
  };
  for (auto [code, index] : codes) EXPECT_EQ(BearOffIndex(code), index) << code;
  for (const char* bad : {"00000G", "F00001", "88", "0000000", "00000f", "-00001"})
    EXPECT_EQ(BearOffIndex(bad), -1) << bad;

  // The closed form numbers the distributions in the enumeration's order.
  int expected = 0;
  int c[7];
  for (c[6] = 0; c[6] <= 15; ++c[6])
    for (c[5] = 0; c[5] <= 15 - c[6]; ++c[5])
      for (c[4] = 0; c[4] <= 15 - c[6] - c[5]; ++c[4])
        for (c[3] = 0; c[3] <= 15 - c[6] - c[5] - c[4]; ++c[3])
          for (c[2] = 0; c[2] <= 15 - c[6] - c[5] - c[4] - c[3]; ++c[2])
            for (c[1] = 0; c[1] <= 15 - c[6] - c[5] - c[4] - c[3] - c[2]; ++c[1], ++expected)
              ASSERT_EQ(BearOffIndexOfCounts(c + 1), expected);
  EXPECT_EQ(expected, kBearOffPositions);
}

TEST(BearOffIndex, CodeOfABoard) {
  EXPECT_EQ(BearOffCode(Make({{6, 1}, {3, 10}, {1, 2}, {13, 2}}, {{2, 2}, {20, 3}})), "100A02");
  EXPECT_EQ(BearOffIndexOf(Make({{16, 15}})), 0);
  // A corrupt count never yields an index into the table.
  PointBoard bad = Make({{1, 16}});
  EXPECT_EQ(BearOffIndexOf(bad), -1);
  EXPECT_EQ(BearOffValue(bad), 0);
}

TEST_F(BearOffTable, FileHasTheSizeAndTheAnchors) {
  std::ifstream in(TablePath(), std::ios::binary | std::ios::ate);
  EXPECT_EQ(static_cast<long>(in.tellg()), kEndgameFileSize);
  const std::map<int, int> anchors = {{1, 1000},    {6, 2694},   {15, 6980},  {16, 1000},  {136, 1000},
                                      {816, 1056},  {3876, 1139}, {15504, 1250}, {950, 1938}, {54263, 12266}};
  for (auto [index, value] : anchors) EXPECT_EQ(EndgameTable[index - 1], value) << index;
  EXPECT_EQ(*std::min_element(EndgameTable.begin(), EndgameTable.end()), 1000);
  EXPECT_EQ(*std::max_element(EndgameTable.begin(), EndgameTable.end()), 12266);
  // Values through a board; opponent checkers on the home points do not count.
  EXPECT_EQ(BearOffValue(Make({{4, 1}, {3, 1}, {2, 1}}, {{5, 2}})), 1938);
  EXPECT_EQ(BearOffValue(Make({{7, 1}}, {{5, 2}})), 0);
}

// A separate, plain mover over the six home counts: every order of the dice,
// every checker, the best final position; no opponent, so every die plays
// until the board is empty.
double BestAfter(std::array<int, 7>& c, const int* dice, int n, const std::vector<double>& rolls) {
  bool empty = true;
  for (int p = 1; p <= 6; ++p) empty = empty && c[p] == 0;
  if (n == 0 || empty) return rolls[BearOffIndexOfCounts(c.data() + 1)];
  const int die = dice[0];
  int highest = 0;
  for (int p = 6; p >= 1; --p)
    if (c[p] > 0) {
      highest = p;
      break;
    }
  double best = 1e9;
  for (int p = 1; p <= 6; ++p) {
    if (c[p] == 0) continue;
    const int to = p - die;
    if (to < 0 && p != highest) continue;
    --c[p];
    if (to > 0) ++c[to];
    best = std::min(best, BestAfter(c, dice + 1, n - 1, rolls));
    if (to > 0) --c[to];
    ++c[p];
  }
  return best;
}

TEST_F(BearOffTable, WholeFileMatchesAnIndependentComputation) {
  // The digest of the table as an independent program computed it (minimum
  // expected rolls, rounded to thousandths).
  const char* python = std::getenv("PYTHON");
  ASSERT_TRUE(python && *python);
  const std::string command = std::string(python) +
                              " -c \"import hashlib,sys; print(hashlib.sha256(open(sys.argv[1],'rb').read()).hexdigest())\" " +
                              TablePath();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char digest[80] = {};
  ASSERT_NE(std::fgets(digest, sizeof digest, pipe), nullptr);
  pclose(pipe);
  EXPECT_EQ(std::string(digest), "279bfe0dbd9195af0e5bf0ace442f5101b33a997efdd04c20373c5e01bb53e8e\n");
}

TEST_F(BearOffTable, AgreesWithAPlainMover) {
  // Positions of up to 6 checkers: every successor is among them, with
  // fewer pips, so they are computed in order of pips.
  std::vector<double> rolls(kBearOffPositions, 0.0);
  std::array<int, 7> c{};
  int checked = 0;
  std::vector<std::array<int, 7>> positions;
  for (c[6] = 0; c[6] <= 6; ++c[6])
    for (c[5] = 0; c[5] <= 6 - c[6]; ++c[5])
      for (c[4] = 0; c[4] <= 6 - c[6] - c[5]; ++c[4])
        for (c[3] = 0; c[3] <= 6 - c[6] - c[5] - c[4]; ++c[3])
          for (c[2] = 0; c[2] <= 6 - c[6] - c[5] - c[4] - c[3]; ++c[2])
            for (c[1] = 0; c[1] <= 6 - c[6] - c[5] - c[4] - c[3] - c[2]; ++c[1]) positions.push_back(c);
  auto pips = [](const std::array<int, 7>& x) {
    int s = 0;
    for (int p = 1; p <= 6; ++p) s += p * x[p];
    return s;
  };
  std::stable_sort(positions.begin(), positions.end(), [&](auto& x, auto& y) { return pips(x) < pips(y); });
  for (auto& pos : positions) {
    const int index = BearOffIndexOfCounts(pos.data() + 1);
    if (index == 0) continue;
    double sum = 0;
    for (int a = 1; a <= 6; ++a)
      for (int b = a; b <= 6; ++b) {
        if (a == b) {
          const int dice[4] = {a, a, a, a};
          sum += BestAfter(pos, dice, 4, rolls);
        } else {
          const int ab[2] = {a, b}, ba[2] = {b, a};
          sum += 2 * std::min(BestAfter(pos, ab, 2, rolls), BestAfter(pos, ba, 2, rolls));
        }
      }
    rolls[index] = 1 + sum / 36;
    ASSERT_EQ(EndgameTable[index - 1], std::lround(rolls[index] * 1000)) << index;
    ++checked;
  }
  EXPECT_EQ(checked, 923);  // C(12, 6) - 1
}

TEST(BearOffFile, RefusesShortAndMissingFilesAndReadsALongerOnesTable) {
  std::string error;
  EXPECT_FALSE(LoadEndgameTable("/nonexistent/ENDGAME.DAT", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  std::vector<std::uint16_t> table;
  EXPECT_FALSE(ReadEndgameTable(std::vector<std::uint8_t>(kEndgameFileSize - 1), table, &error));
  EXPECT_TRUE(table.empty());
  EXPECT_NE(error.find("108526"), std::string::npos);
  std::vector<std::uint8_t> bytes(kEndgameFileSize);
  bytes[0] = 0xE8;
  bytes[1] = 0x03;
  ASSERT_TRUE(ReadEndgameTable(bytes, table, &error));
  EXPECT_EQ(table[0], 1000);
  // A file with more after the table: the table is read, the rest not.
  bytes[kEndgameFileSize - 2] = 0x34;
  bytes[kEndgameFileSize - 1] = 0x12;
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
  const std::string longFile = ::testing::TempDir() + "long_endgame.dat";
  std::ofstream(longFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ASSERT_TRUE(LoadEndgameTable(longFile, &error)) << error;
  EXPECT_EQ(EndgameTable.front(), 1000);
  EXPECT_EQ(EndgameTable.back(), 0x1234);
  FreeEndgameTable();

  const std::string shortFile = ::testing::TempDir() + "short_endgame.dat";
  std::ofstream(shortFile, std::ios::binary) << "short";
  EXPECT_FALSE(LoadEndgameTable(shortFile, &error));
  // Without a table nothing reads it.
  EXPECT_EQ(BearOffValue(Make({{1, 1}})), 0);
  EXPECT_FALSE(BearOffUsable(EvalContext{}, Make({{1, 1}}, {{20, 1}})));
}

TEST_F(BearOffTable, RaceTests) {
  const EvalContext ctx;
  const PointBoard race = Make({{1, 1}}, {{24, 1}});
  EXPECT_TRUE(BearOffUsable(ctx, race));
  EXPECT_TRUE(BearOffRace(ctx, race));
  EXPECT_TRUE(IsShortBearOff(ctx, race));
  EXPECT_FALSE(BearOffUsable(ctx, Make({{1, 1}}, {{0, 1}})));  // its checker on the bar is behind ours
  EXPECT_FALSE(BearOffUsable(ctx, Make({}, {{24, 1}})));       // nothing left to bear off
  EXPECT_FALSE(IsShortBearOff(ctx, Make({{6, 5}}, {{24, 1}})));
  // Both need one roll: p = 1, v = 1 before scaling; the other side has
  // borne off, so the value is capped at 1.0.
  EXPECT_DOUBLE_EQ(BearOffEquity(race, 1), 1.0);
  EXPECT_DOUBLE_EQ(BearOffEquity(race, 2), 0.7);
  // Eleven own checkers off and none of the opponent's: 1.1 whatever else.
  EXPECT_DOUBLE_EQ(BearOffEquity(Make({{6, 4}}, {{24, 15}}), 2), 1.1);
  // A long race: the linear formula.
  const PointBoard longRace = Make({{6, 15}}, {{19, 15}});
  const double a = 12266 - 1000.0, b = 12266;
  EXPECT_DOUBLE_EQ(BearOffEquity(longRace, 1), 2 * (b - a) / (b + 4) * 1.1764705882352942);
}

}  // namespace
