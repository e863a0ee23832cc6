// The turn driver: one step of the game at a time, called again and again by
// the board window (clicks, keys, the game tick, the idle handler). Whatever
// the driver needs of windows, the relay, the move rules and the computer
// player it reaches through the operations table.
#pragma once

#include <cstdint>

#include "engine/GameModel.h"
#include "engine/Operations.h"
#include "engine/PositionRecord.h"

namespace engine {

// The local side whose resignation waits to be applied (PendingResign < 0).
extern Side PendingResigner;
constexpr int kPendingResignWaiting = -10;
// The kind of resignation offered to the remote opponent while his answer is
// awaited (0: none): his "yes" counts only with this value.
extern int OfferedResign;
// The user asked for a rematch or said yes to the opponent's: only then may
// the server's rematch start come.
extern bool RematchAsked;
// Set when the match has been broken off over bad opponent input; cleared
// by the next game.
extern bool MatchBrokenOff;

void GameStep();
void StartTurn(bool doubleRequested);
void MovePhaseStep(bool skipNoPlayTest);
bool PlayDie(int from, int die);
void PlayComputerMove();
void ConfirmMove();
void PlayBothDice();
// Checks the opponent's part moves against the roll and its legal plays, and
// only then plays them; bad input breaks the match off with the board as it
// was at the turn's start.
void ApplyRemoteMoves(Side side, const RemoteMoves& moves);
bool NoPlayPossible(const BoardRecord& board, Side side, int die1, int die2);
bool NewRollNeeded();
void NewGame();
bool ConfirmQuit();
void TournamentDiceHook();

// Message 286, the relay's purge (once) and back to the lobby.
void BreakOffMatch();
// A power of two from 1 to 128: the cube limits the program plays with.
int ClampCubeLimit(int value);

// One part move on a board seen from the mover: the checker on `from`
// (1-25) moves by `die`, hitting a lone opposing checker or bearing off.
// False, with the board unchanged, when the move is not possible.
bool ApplyPartMove(PointBoard& board, int from, int die);
// The opponent's part moves fit the roll: count, dice, points, and the
// resulting board is one of the roll's legal plays.
bool RemoteMovesFitRoll(const BoardRecord& board, Side side, int die1, int die2, const RemoteMoves& moves);

}  // namespace engine
