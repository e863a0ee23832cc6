// Chances of winning a match from a score, and the take and double points
// built on them at the current score and cube.
#pragma once

namespace computer {

// The match length the windows compare: unrated codes count as their length,
// HyperGammon as a 7-point match, negative codes as their absolute value.
int NormalisedMatchLength(int code);

// The chance of the side that needs x points against an opponent needing y
// (lead is normally y - x).
double MatchWinChance(int lead, int x, int y);
double MatchWinChanceAt(int own, int opp, int length);

// The windows for a doubler with score d, a receiver with score r, cube c and
// normalised length l. With deadCube only the cube doubled once is seen.
double TakePointFor(int d, int r, int c, int l, bool deadCube);
double DoublePointFor(int d, int r, int c, int l, bool deadCube);

// The same at the game's score and cube, the doubler being the side to move.
double TakePoint(bool deadCube);
double DoublePoint(bool deadCube);

}  // namespace computer
