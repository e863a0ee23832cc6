// The whole game in one program-wide record, read and written directly by
// every subsystem on the one thread of the message loop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/GameModel.h"
#include "engine/Records.h"

namespace engine {

struct GameState {
  // Board and turn.
  BoardRecord Board{};
  Side SideToMove = kNoSide;  // once the game is over, the winner
  std::array<std::uint8_t, 2> Dice{};  // a played die (non-doublet) is 0; 0 0 = not rolled
  std::uint8_t SelectedDie = 1;
  bool IsDoublet = false;
  std::array<std::uint8_t, 2> BarCount{};
  std::array<std::uint8_t, 2> OffCount{};
  std::uint8_t PartMoves = 0;
  bool MoveSucceeded = false;
  bool MustPlayLarger = false;
  bool SinglePlay = false;
  bool FirstRoll = false;
  bool SteppedBack = false;
  std::uint8_t GamePhase = kPhaseStartOfTurn;

  // Cube and scoring.
  std::int16_t CubeValue = 1;
  Side CubeOwner = kNoSide;
  int CubeLimit = 0;
  bool GammonOn = false;
  bool NoBeaver = false;
  bool DoubleOffered = false;
  bool GameDropped = false;
  int ResignValue = 0;
  // > 0 the remote side resigned, < 0 the local side resigned, -10 waiting
  // for the opponent's answer.
  int PendingResign = 0;
  std::int16_t GameValue = 0;
  bool CrawfordGame = false;

  // Players.
  std::array<std::string, 2> PlayerName;
  std::array<bool, 2> ComputerSide{};
  std::array<ComputerPlayerRecord, 2> ComputerProfile;
  std::array<std::uint8_t, 2> RecordSlot{};
  bool BothComputer = false;

  // Match and server.
  bool MatchMode = false;
  int MatchLength = 0;
  std::array<int, 2> MatchScore{};
  MatchRecord CurrentMatchRecord;
  bool MatchPositionPending = false;
  int ServerMatchLength = 0;
  int ServerMatchId = 0;
  int ResumedMatch = 0;
  std::array<int, 2> ResumedScores{};
  bool ResumedCrawford = false;
  std::string SavedPosition;
  bool MidMovePosition = false;
  Side RemoteSide = kNoSide;
  bool Spectator = false;
  std::string OpponentName;  // at most 40 characters
  bool OpponentStarts = false;
  bool TurnAcknowledged = false;
  int ProtocolVersion = 8;
  bool BackToLobby = false;
  bool NextGame = false;
  bool AutoFinish = false;
};

inline constexpr std::size_t kOpponentNameMax = 40;

// The program-wide game state and the variables that sit beside it.
extern GameState Game;
extern std::uint32_t DiceSeed;
extern std::uint32_t SeedBeforeRoll;
extern bool TournamentMode;
extern bool ThinkingBusy;
// Flags shared with the board window.
extern bool GameStepBusy;
extern bool BoardClicked;
extern bool BoardRightClicked;
extern int ClickX;
extern int ClickY;
extern std::uint8_t ConfirmKey;  // 1 send, 2 cancel the move waiting for confirmation
extern bool ForceMoveRequested;
extern bool TestDieSeven;
// The last move attempt of the board input was refused.
extern bool BadRemoteMove;

bool IsComputerSide(Side side);
// True for the remote opponent's side, and for both sides while watching.
bool IsRemoteSide(Side side);
bool IsLocalHumanSide(Side side);

// Puts the 30 checkers on the start position of the variant that
// Game.ServerMatchLength names (standard, HyperGammon or NackGammon).
void SetInitialPosition();
// Places the checkers of one side on the start position of a variant
// without touching the rest of the state (used by SetInitialPosition).
void FillStartPosition(BoardRecord& board, int matchLengthCode);
void RecountBarAndOff();
// Stores the phase, then refreshes the interface for it.
void SetGamePhase(int phase);
// Checker entry of the top checker on a point (side 1's numbering, 0 and 25
// the bars) of the given side; 0 (the sentinel) when there is none.
int TopCheckerAt(const BoardRecord& board, int point, Side side);
// Number of checkers of `side` on a point (side 1's numbering).
int CheckersAt(const BoardRecord& board, int point, Side side);

// Closes of the board window that ConfirmQuit let through while not
// connected, counted from the program's start.
extern int ClosesWithoutConnection;
// Start-of-program reset of the mode flags, the close count and the dice seed.
void ResetGameStateAtStart();

}  // namespace engine
