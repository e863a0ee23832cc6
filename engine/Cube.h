// The doubling cube, the value of a finished game, resignation and the
// score of a match game.
#pragma once

#include <cstdint>

#include "engine/GameModel.h"
#include "engine/Records.h"

namespace engine {

// Everything the double test reads. Both clients of a server game must give
// the same answer (it decides whether a double message is in the stream), so
// the test is one pure function of these fields.
struct DoubleTestInput {
  bool FirstRoll = false;
  bool MidMovePosition = false;
  Side SideToMove = kWhite;
  Side CubeOwner = kNoSide;
  int CubeValue = 1;
  int MatchLength = 0;  // the length code
  int ProtocolVersion = 8;
  bool MatchMode = false;
  bool CrawfordGame = false;
  int OwnScore = 0;  // the side to move's match score
};

bool CanDouble(const DoubleTestInput& in);
// The test for the game state as it stands.
DoubleTestInput DoubleTestOfGame();
bool CanDouble();

// Answers of a double: the double dialog's results.
enum CubeAnswer : int { kAnswerTake = 1, kAnswerDrop = 2, kAnswerBeaver = 4 };

// Gets the answering side's answer to the double just offered by the side to
// move and applies it.
void AnswerDouble();
// A beaver is allowed by the local rules at the present cube.
bool BeaverAllowed();

// Value of the finished game for the winner SideToMove: 1, 2 or 3, or the
// resigned value; stored in Game.GameValue.
int GameValue();
bool IsBackgammonPosition(Side winner);

// Resignation kinds.
constexpr int kResignSingle = 1;
constexpr int kResignGammon = 2;
constexpr int kResignBackgammon = 3;
constexpr int kResignMatch = 1000;
bool IsResignKind(int kind);

// The resign command of the side to move.
void ResignGame();
// A computer-played winner (the side other than SideToMove) accepts a
// resignation of that value.
bool CanAcceptResign(int value);

// The match length a match-point or Crawford test compares: 20000 off an
// unrated code, 7 for HyperGammon.
int ScoringLength(int code);

// Adds a finished game to the match record: the winner's games, score,
// gammons and backgammons, and the Crawford state (1 when a score has just
// reached match point, 2 once the Crawford game has been played).
void ScoreMatchGame(MatchRecord& record, int winnerSlot, int gameValue, int cubeValue);

}  // namespace engine
