// The server's rating formula: the K factor by experience, the ratings after
// a match of N points, and the winning chance shown by the Elo calculator.
#pragma once

namespace lobby {

// 5 x max(1, 5 - experience / 100): 25 for a new player, 5 from 400 games.
double EloKFactor(int experience);
// Both ratings after a match of `length` points (at least 1) won by the
// first player.
void EloAfterMatch(double& winner, double& loser, int winnerExperience, int loserExperience, int length);
// The first player's chance of winning such a match, between 0 and 1.
double EloWinningChance(double first, double second, int length);

}  // namespace lobby
