// The rating formula against figures worked out apart from the program's
// code (data/elo_figures.py, from the formula's written steps), and the
// K factor's steps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "lobby/base/Elo.h"

using namespace lobby;

TEST(EloFormula, MatchesTheIndependentFigures) {
  std::ifstream in(std::string(DICEBROOK_TEST_SOURCE_DIR) + "/tests/lobby/data/elo_figures.txt");
  ASSERT_TRUE(in);
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double ra, rb, newA, newB, chance;
    int ea, eb, n;
    ASSERT_TRUE(fields >> ra >> rb >> ea >> eb >> n >> newA >> newB >> chance) << line;
    double a = ra, b = rb;
    EloAfterMatch(a, b, ea, eb, n);
    EXPECT_NEAR(a, newA, 1e-7) << line;
    EXPECT_NEAR(b, newB, 1e-7) << line;
    EXPECT_NEAR(EloWinningChance(ra, rb, n), chance, 1e-9) << line;
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

TEST(EloFormula, KFactorSteps) {
  const struct {
    int experience;
    double k;
  } cases[] = {{0, 25}, {-50, 27.5}, {100, 20}, {250, 12.5}, {399, 5.05}, {400, 5}, {5000, 5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(EloKFactor(c.experience), c.k) << c.experience;
}

TEST(EloFormula, EqualPlayersMoveByTheKFactorTimesRootLength) {
  double a = 1500, b = 1500;
  EloAfterMatch(a, b, 0, 0, 1);
  EXPECT_DOUBLE_EQ(a, 1512.5);
  EXPECT_DOUBLE_EQ(b, 1487.5);
  EXPECT_DOUBLE_EQ(EloWinningChance(1500, 1500, 1), 0.5);
  // Nine points move them three times as far; a zero length counts as one.
  a = b = 1500;
  EloAfterMatch(a, b, 0, 0, 9);
  EXPECT_DOUBLE_EQ(a, 1537.5);
  a = b = 1500;
  EloAfterMatch(a, b, 0, 0, 0);
  EXPECT_DOUBLE_EQ(a, 1512.5);
  // The favourite's chance grows with the length.
  EXPECT_LT(EloWinningChance(1700, 1500, 1), EloWinningChance(1700, 1500, 11));
}
