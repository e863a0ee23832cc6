/*
 * Works out rating changes from the gap between two players. EloAfterMatch changes both ratings in
 * place; EloWinningChance has no formula of its own but runs it on two imagined matches and
 * compares the gains.
 */
#include "lobby/base/Elo.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Real48.h"

namespace lobby {

double EloKFactor(int experience) { return 5.0 * std::max(1.0, 5.0 - experience * 0.01); }

void EloAfterMatch(double& winner, double& loser, int winnerExperience, int loserExperience, int length) {
  const long double n = std::max(1, length);
  const long double d = std::fabs(static_cast<long double>(winner) - loser);
  // Length 1 gives t = 1; for unequal ratings a longer match raises t and lowers the underdog's
  // chance.
  const long double t = std::exp((d * 9.689922480620155e-5L + 0.5262L) * std::log(n));
  long double p = 1.0L / (std::exp(d * std::log(10.0L) * t * 0.0005L) + 1.0L);
  // The server keeps the underdog's chance as a 6-byte real.
  if (const auto stored = platform::DoubleToReal48(static_cast<double>(p))) p = platform::Real48ToDouble(*stored);
  // From here p is the loser's chance: equal new players and length 1 give 0.5, so 12.5 points
  // move.
  if (winner < loser) p = 1.0L - p;
  const long double root = std::sqrt(n);
  winner = static_cast<double>(winner + EloKFactor(winnerExperience) * root * p);
  loser = static_cast<double>(loser - EloKFactor(loserExperience) * root * p);
}

double EloWinningChance(double first, double second, int length) {
  double a = first - second, b = 0;
  EloAfterMatch(a, b, 0, 0, length);
  const double firstGain = a - (first - second);
  double c = 0, e = first - second;
  EloAfterMatch(c, e, 0, 0, length);
  const double secondGain = c;
  const double sum = firstGain + secondGain;
  // Each gain is proportional to the other side's chance, so K and the root cancel out.
  return sum > 0 ? secondGain / sum : 0.5;
}

}  // namespace lobby
