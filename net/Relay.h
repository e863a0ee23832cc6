// The game relay: what one client sends the other so that both boards play
// the same game (double decisions, cube answers, moves, the game start), the
// reading of the opponent's texts from GameRing, and the purge that ends a
// match's game traffic.
//
// The opponent's texts come from another program through the server: each
// is read whole and checked before any of it is used. A text that cannot be
// a valid one breaks the match off (message 286, one purge, the lobby) with
// the board as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameModel.h"
#include "engine/Operations.h"

namespace net {

// The text last taken from GameRing.
extern std::string LastGameMessage;
// The dispatcher saw a message that ends or changes the game (an accepted
// resignation, an automatic finish); every wait ends on it.
extern bool ServerMessageFlag;

inline constexpr int kCursorNetwork = 6;
inline constexpr int kMsgBadRemoteText = 286;
// Bounds of the waits that have no answer of the opponent to end them.
inline constexpr std::int64_t kPurgeWaitMs = 10000;
// The cube limit the sending side announces.
inline constexpr int kAnnouncedCubeLimit = 128;
inline constexpr std::uint32_t kStartSeedMax = 1000000000;

// The moves text: count, then per part move its die and the character
// 32 + from-point, the from-point counted from the mover's side.
std::string FormatMovesText(const engine::RemoteMoves& moves);
// The opponent's moves text; nothing when it is not a well-formed one:
// count 0..4, exactly that many pairs, dice 1..6, from-points 1..25.
std::optional<engine::RemoteMoves> ParseMovesText(std::string_view text);

struct GameStartText {
  bool ReceiverStarts = false;  // "you"
  std::uint32_t Seed = 0;
  int CubeLimit = 0;
  bool NoBeaver = false;
  bool GammonOn = false;
};
// Whether the text is a game-start text at all (its first field "you" or
// "me"); a resumed game gets other texts where a start text may come.
bool LooksLikeGameStart(std::string_view text);
// The fields of a start text: seed 1..2^32-1, a cube limit that is a power
// of two from 1 to 4096, flags "Y" or "N". Nothing when any is bad.
std::optional<GameStartText> ParseGameStart(std::string_view text);
std::string FormatGameStart(const GameStartText& start);

void ShowGameStatus(const std::string& text);

void SendDouble();
void SendNoDouble();
// 1 accept, 2 drop, 4 beaver.
void SendCubeAnswer(int answer);
void SendDice(int die1, int die2);
void SendMoves(const engine::RemoteMoves& moves);
void SendSavePosition(bool duringMove);

// GameRing holds a message (with the network cursor shown).
bool GameMessagePendingShown();
// Waits for the next message; true when one was taken into LastGameMessage.
bool WaitGameMessage();
bool WaitDouble();
// 1 accept, 2 beaver, 0 drop (or no answer).
int WaitCubeAnswer();
void ReceiveDice(int& die1, int& die2);
bool ReceiveMoves(engine::RemoteMoves& out);
void ExchangeGameStart();

void PurgeGameMessages();
void EndGameAndPurge();

// How a wait lets the loop run once: blocks until an event comes or a short
// wake-up passes. Tests may replace it.
extern std::function<void()> WaitForEvents;

// Fills the engine's relay operations and the dispatcher's purge with the
// routines above.
void InstallGameRelay();

}  // namespace net
