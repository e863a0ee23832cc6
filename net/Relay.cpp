/*
 * Carries a game between the engine and the opponent's program as short texts. InstallGameRelay
 * hooks these functions into the engine's Ops: the Send functions write commands to Outgoing, and
 * the Wait and Receive functions call WaitGameMessage, which runs the event loop until a text is
 * in GameRing, and then read LastGameMessage. A wait also ends when the connection, the match or
 * the program does, so its result must be tested first. Text that does not fit the expected step
 * ends the match through BreakOff.
 */
#include "net/Relay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <charconv>

#include "engine/GameMessages.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/PositionString.h"
#include "engine/Random.h"
#include "engine/TurnDriver.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "platform/Messages.h"

namespace net {

// The text of the last successful WaitGameMessage. Some failed waits leave the former text here,
// so read it only after a true result.
std::string LastGameMessage;
// While true, a wait for the opponent ends without a message; the engine lowers it through
// ClearServerMessageFlag.
bool ServerMessageFlag = false;

namespace {

engine::GameState& Game() { return engine::Game; }

constexpr int kStartLimitMax = 4096;

void DefaultWaitForEvents() {
  // Without a Qt application there is no event loop to wait in, so messages are pumped once and
  // the caller's loop comes round again.
  if (!QCoreApplication::instance()) {
    engine::Ops.PumpMessages();
    return;
  }
  platform::WaitForEvents();
}

bool Watching() { return Game().Spectator; }

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  // from_chars would accept "-4" for a signed type, so signs are refused first. The whole text
  // must be used up, so "12x" and a value too large for T fail too.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseFlag(std::string_view text) {
  if (text == "Y") return true;
  if (text == "N") return false;
  return std::nullopt;
}

// The game traffic could not go on: message 286, one purge, the lobby.
void BreakOff(const std::string& why) {
  TraceError("Relay: " + why);
  engine::BreakOffMatch();
}

// A ring that refused a message has lost part of the game.
bool RingLostMessages() {
  if (GameRingOverflows == 0) return false;
  // Zeroed first, so that one loss breaks off one match.
  GameRingOverflows = 0;
  BreakOff("game queue overflowed");
  return true;
}

// False as soon as a text has arrived or there is a reason to stop; WaitGameMessage then finds out
// which. A new reason to stop needs a test in both places.
bool WaitGoesOn() {
  return GameRing.Empty() && Connected == 1 && !Game().OpponentName.empty() && Game().RemoteSide != engine::kNoSide &&
         !ServerMessageFlag && PurgeDone && !engine::Ops.Quitting();
}

// The peers' acknowledgements carry nothing for the game.
void SkipAcknowledgements() {
  while (!GameRing.Empty() && GameRing[0] == "ok") GameRing.DropOldest();
}

// Runs the loop until PurgeDone is set again, the connection is gone or the
// wait has lasted too long.
void WaitPurgeAnswer() {
  const std::int64_t start = engine::Ops.NowMs();
  while (!PurgeDone && Connected == 1 && !engine::Ops.Quitting() && engine::Ops.NowMs() - start < kPurgeWaitMs)
    WaitForEvents();
  if (!PurgeDone) TraceError("Relay: purge not answered");
  // Set even after a timeout: WaitGoesOn needs it true, and otherwise no later wait could last.
  PurgeDone = true;
}

void Purge(bool endMatch) {
  // The event loop runs during the purge, so the step is marked busy meanwhile. The former value
  // is restored because the caller may itself be inside a step.
  const bool wasBusy = engine::GameStepBusy;
  engine::GameStepBusy = true;
  // Lowered before the command goes out, so that the answer cannot be overwritten.
  PurgeDone = false;
  if (endMatch) {
    Game().RemoteSide = engine::kNoSide;
    Game().OpponentName.clear();
  }
  Outgoing.Command("@Purge:");
  WaitPurgeAnswer();
  // Emptied after the wait, so that game texts which arrived during it go as well.
  GameRing.Clear();
  GameRingOverflows = 0;
  engine::GameStepBusy = wasBusy;
}

}  // namespace

// A variable, so that another way of waiting can be put in. It has to return now and then, as the
// callers test their conditions between calls.
std::function<void()> WaitForEvents = DefaultWaitForEvents;

// The engine counts a part move's from-point from the mover's side. The
// text counts it in side 1's numbering of the sender's board turned for a
// mover of side 2 (25 - p), which is again the mover's own numbering: both
// clients read the same text the same way whichever side each shows first.
std::string FormatMovesText(const engine::RemoteMoves& moves) {
  const int count = std::clamp(moves.Count, 0, 4);
  std::string text = std::to_string(count);
  for (int i = 0; i < count; ++i) {
    text += static_cast<char>('0' + moves.Dice[i]);
    // Points 1 to 25 become the characters 33 to 57, which never include the bar that ends a
    // message. Die 6 from 24 and die 5 from 13 give "2685-".
    text += static_cast<char>(32 + moves.From[i]);
  }
  return text;
}

std::optional<engine::RemoteMoves> ParseMovesText(std::string_view text) {
  if (text.empty() || text[0] < '0' || text[0] > '4') return std::nullopt;
  engine::RemoteMoves m;
  m.Count = text[0] - '0';
  // The exact length is checked before the loop indexes the text. "0" alone is valid and means
  // that no part was moved.
  if (text.size() != 1 + 2 * static_cast<std::size_t>(m.Count)) return std::nullopt;
  for (int i = 0; i < m.Count; ++i) {
    const char die = text[1 + 2 * i];
    const int from = static_cast<unsigned char>(text[2 + 2 * i]) - 32;
    if (die < '1' || die > '6' || from < 1 || from > 25) return std::nullopt;
    m.Dice[i] = die - '0';
    m.From[i] = from;
  }
  return m;
}

// Looks at the first field only. A damaged start therefore still counts as one, and
// ExchangeGameStart breaks off instead of keeping it as a resumed game's text.
bool LooksLikeGameStart(std::string_view text) {
  const std::string_view first = text.substr(0, text.find(':'));
  return first == "you" || first == "me";
}

std::optional<GameStartText> ParseGameStart(std::string_view text) {
  const auto f = SplitFields(text, 6);
  if (f.size() != 5 || (f[0] != "you" && f[0] != "me")) return std::nullopt;
  const auto seed = ParseNumber<std::uint32_t>(f[1]);
  const auto limit = ParseNumber<int>(f[2]);
  const auto noBeaver = ParseFlag(f[3]);
  const auto gammon = ParseFlag(f[4]);
  // The last limit test lets only powers of two through: 64 & 63 is 0, while 48 & 47 is 32 and is
  // refused.
  if (!seed || *seed == 0 || !limit || *limit < 1 || *limit > kStartLimitMax || (*limit & (*limit - 1)) != 0 ||
      !noBeaver || !gammon)
    return std::nullopt;
  return GameStartText{f[0] == "you", *seed, *limit, *noBeaver, *gammon};
}

std::string FormatGameStart(const GameStartText& s) {
  return std::string(s.ReceiverStarts ? "you" : "me") + ":" + std::to_string(s.Seed) + ":" +
         std::to_string(s.CubeLimit) + ":" + (s.NoBeaver ? "Y" : "N") + ":" + (s.GammonOn ? "Y" : "N");
}

void ShowGameStatus(const std::string& text) { engine::Ops.ShowRelayStatus(text); }

void SendDouble() {
  if (!Watching()) Outgoing.Command("double");
}

void SendNoDouble() {
  if (!Watching()) Outgoing.Command("Nodouble");
}

// Here 1 accepts, 2 drops and 4 beavers, and another value sends nothing. WaitCubeAnswer uses
// different numbers: 1 accept, 2 beaver, 0 drop.
void SendCubeAnswer(int answer) {
  if (Watching()) return;
  if (answer == 1) Outgoing.Command("accept");
  else if (answer == 2) Outgoing.Command("drop");
  else if (answer == 4) Outgoing.Command("beaver");
}

void SendDice(int die1, int die2) { Outgoing.Command(std::to_string(die1) + std::to_string(die2)); }

void SendMoves(const engine::RemoteMoves& moves) {
  if (Watching()) return;
  Outgoing.Command(FormatMovesText(moves));
  SendSavePosition(false);
}

namespace {

void SavePosition(const std::string& position) {
  // Sent raw because Command would escape the bars, which here end two separate messages. A
  // spectator sends nothing, but the two flags below are lowered all the same.
  if (!Watching()) Outgoing.Raw("@Save:" + position + "|@X:|");
  Game().MatchPositionPending = false;
  Game().TurnAcknowledged = false;
}

}  // namespace

void SendSavePosition(bool duringMove) {
  // The form for a move in progress is written only above protocol version 17; at 17 the plain
  // form is sent even if duringMove is set.
  SavePosition(engine::WritePositionString(duringMove && Game().ProtocolVersion > 17));
}

// Asking has a side effect: the board cursor turns to the network one, whether or not a text is
// there.
bool GameMessagePendingShown() {
  engine::Ops.SetBoardCursor(kCursorNetwork);
  return !GameRing.Empty();
}

bool WaitGameMessage() {
  engine::Ops.SetBoardCursor(kCursorNetwork);
  ShowGameStatus("Attente");
  SkipAcknowledgements();
  while (WaitGoesOn()) {
    WaitForEvents();
    SkipAcknowledgements();
  }
  if (Connected != 1) {
    // The literal is split because "c" is a hex digit and would be read as part of the escape.
    ShowGameStatus("D\xE9" "connect\xE9");
    engine::Ops.SetBoardCursor(0);
    return false;
  }
  if (!PurgeDone || ServerMessageFlag || engine::Ops.Quitting()) {
    // Cleared so that a caller cannot take the previous text for a new one.
    LastGameMessage.clear();
    return false;
  }
  // The match ended while we waited, so the texts left in the ring belong to no game.
  if (Game().RemoteSide == engine::kNoSide) {
    LastGameMessage.clear();
    GameRing.Clear();
    if (!engine::Ops.LobbyVisible()) Game().BackToLobby = true;
    return false;
  }
  // Tested before a text is taken: after a gap, the next text may belong to a later step than the
  // one awaited.
  if (RingLostMessages()) return false;
  if (GameRing.Empty()) {
    LastGameMessage.clear();
    return false;
  }
  LastGameMessage = GameRing.Take();
  // Acknowledgements behind the text go now, or GameMessagePendingShown would report them as a
  // game message.
  SkipAcknowledgements();
  ShowGameStatus("Pr\xEAt");
  engine::Ops.SetBoardCursor(0);
  return true;
}

// False stands for "Nodouble", a failed wait and a broken-off match alike.
bool WaitDouble() {
  if (!WaitGameMessage()) return false;
  if (LastGameMessage == "double") return true;
  if (LastGameMessage != "Nodouble") BreakOff("not a double decision: " + LastGameMessage);
  return false;
}

int WaitCubeAnswer() {
  if (Game().OpponentName.empty()) return 1;
  // An opponent who left during the wait counts as having accepted, as does one already gone at
  // the start; another failed wait counts as a drop.
  if (!WaitGameMessage()) return Game().OpponentName.empty() ? 1 : 0;
  if (LastGameMessage == "accept") return 1;
  if (LastGameMessage == "beaver") return 2;
  if (LastGameMessage != "drop") BreakOff("not a cube answer: " + LastGameMessage);
  return 0;
}

void ReceiveDice(int& die1, int& die2) {
  // The caller holds valid dice even when nothing usable arrives.
  die1 = die2 = 1;
  const bool taken = WaitGameMessage();
  if (!taken || Game().RemoteSide == engine::kNoSide || Game().GameDropped) return;
  const std::string& t = LastGameMessage;
  if (t.size() != 2 || t[0] < '1' || t[0] > '6' || t[1] < '1' || t[1] > '6') {
    BreakOff("not a roll: " + t);
    return;
  }
  die1 = t[0] - '0';
  die2 = t[1] - '0';
}

// Leaves out untouched unless it returns true.
bool ReceiveMoves(engine::RemoteMoves& out) {
  const bool taken = WaitGameMessage();
  if (!taken || Connected != 1 || Game().RemoteSide == engine::kNoSide || Game().GameDropped || ServerMessageFlag)
    return false;
  const auto moves = ParseMovesText(LastGameMessage);
  if (!moves) {
    BreakOff("not a moves text: " + LastGameMessage);
    return false;
  }
  out = *moves;
  return true;
}

// One side draws the starter, seed and limit and announces them; the other side and spectators
// take them from the text, so all hold the same DiceSeed.
void ExchangeGameStart() {
  engine::GameState& g = Game();
  const bool receiving = (g.OpponentStarts || g.Spectator) && g.OpponentName != engine::kComputerOpponentName;
  if (receiving) {
    if (!WaitGameMessage()) return;
    if (!LooksLikeGameStart(LastGameMessage)) {
      // A resumed game starts from its saved position: this text is the
      // game's first, for the next wait.
      TraceError("Reprise");
      GameRing.GiveBack(LastGameMessage);
      return;
    }
    if (g.RemoteSide == engine::kNoSide) return;
    const auto start = ParseGameStart(LastGameMessage);
    if (!start) {
      BreakOff("not a game start: " + LastGameMessage);
      return;
    }
    // "you" means the receiver of the text. A player works it out from RemoteSide, while a
    // spectator has no side of its own and reads "you" as black and "me" as white.
    if (g.Spectator) g.SideToMove = start->ReceiverStarts ? engine::kBlack : engine::kWhite;
    else g.SideToMove = start->ReceiverStarts ? engine::OtherSide(g.RemoteSide) : g.RemoteSide;
    engine::DiceSeed = start->Seed;
    g.CubeLimit = engine::ClampCubeLimit(start->CubeLimit);
    g.NoBeaver = start->NoBeaver;
    g.GammonOn = start->GammonOn;
    return;
  }
  const engine::Side starter = static_cast<engine::Side>(1 + engine::RunTimeRandom(2));
  g.SideToMove = starter;
  GameStartText start;
  start.ReceiverStarts = starter == g.RemoteSide;
  // The added 1 turns a draw of 0 into a seed that ParseGameStart accepts.
  start.Seed = static_cast<std::uint32_t>(engine::RunTimeRandom(static_cast<int>(kStartSeedMax))) + 1;
  start.CubeLimit = kAnnouncedCubeLimit;
  start.NoBeaver = g.NoBeaver;
  start.GammonOn = g.GammonOn;
  engine::DiceSeed = start.Seed;
  g.CubeLimit = kAnnouncedCubeLimit;
  Outgoing.Command(FormatGameStart(start));
  g.CubeValue = 1;
  g.CubeOwner = engine::kNoSide;
  // Whoever resumes or watches the game from this position must see the
  // starter to move.
  SavePosition(engine::WriteGameStartPositionString());
}

// Drops the queued texts but keeps the opponent and RemoteSide, so the match can go on;
// EndGameAndPurge clears both, which also ends a wait in progress.
void PurgeGameMessages() { Purge(false); }

void EndGameAndPurge() { Purge(true); }

void InstallGameRelay() {
  engine::EngineOps& ops = engine::Ops;
  ops.ClearServerMessageFlag = [] { ServerMessageFlag = false; };
  ops.GameMessagePending = GameMessagePendingShown;
  ops.WaitDouble = WaitDouble;
  ops.WaitCubeAnswer = WaitCubeAnswer;
  ops.ReceiveMoves = ReceiveMoves;
  ops.SendDouble = SendDouble;
  ops.SendNoDouble = SendNoDouble;
  ops.SendCubeAnswer = SendCubeAnswer;
  ops.SendMoves = SendMoves;
  ops.SendSavePosition = SendSavePosition;
  ops.ExchangeGameStart = ExchangeGameStart;
  ops.EndGameAndPurge = EndGameAndPurge;
  // Looks up Outgoing at each call, so a Command replaced later is used as well.
  ops.SendCommand = [](const std::string& text) { Outgoing.Command(text); };
  Windows.EndGameAndPurge = EndGameAndPurge;
}

}  // namespace net
