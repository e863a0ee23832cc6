// What the engine needs of the windows, sounds, waits, the relay and the move
// rules, as one table of operations. The board window fills it at start-up,
// the network and computer-player code fill their parts, and tests fill it
// with fakes. Every member has a harmless default, so an engine routine can
// run in memory with the table untouched.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameModel.h"
#include "engine/Messages.h"
#include "engine/PointBoard.h"
#include "engine/Records.h"
#include "engine/ShowMessage.h"
#include "platform/base/Members.h"

namespace engine {

void NewGame();  // the turn driver's

// What the double dialog shows: the answering side decides.
struct DoubleQuestion {
  Side Answering = kNoSide;
  std::string Caption;      // the answering side's name
  std::string DoublerLine;  // the doubler's name and message 17
  int AcceptPoints = 0;     // 2, 4 and 1 times the cube: the hints' ends
  int BeaverPoints = 0;
  int DropPoints = 0;
  bool BeaverEnabled = false;
};

// What the resignation dialog offers.
struct ResignQuestion {
  std::string Caption;  // the resigning side's name
  bool GammonEnabled = false;
  bool BackgammonEnabled = false;
  bool MatchEnabled = false;
  std::string MatchCaption;  // empty: the form's own caption
};

// The computer's play: up to four from-points (mover's numbering) and the
// two dice in the order to play them.
struct ComputerPlay {
  std::array<int, 4> From{};
  std::array<int, 2> Dice{};
};

// The opponent's part moves as the relay read them: from-points in the
// mover's numbering, 0 for an unused part move.
struct RemoteMoves {
  int Count = 0;
  std::array<int, 4> From{};
  std::array<int, 4> Dice{};
};

// The match header as the board window shows it.
struct MatchHeaderView {
  std::string Title;        // window title
  std::string StatusLabel;  // Label12, when the status bar carries the header
  std::string Score1;       // Label13
  std::string Score2;       // Label11
  bool MatchPanel = false;  // Panel5 shown, Panel3 440 pixels wide
};

struct EngineOps;
extern EngineOps Ops;

struct EngineOps {
  // Interface state: refresh menus, buttons and status for a phase (the
  // phase itself is stored by SetGamePhase before this is called).
  std::function<void(int phase)> RefreshForPhase = [](int) {};

  // Board view.
  std::function<void()> RedrawBoard = [] {};
  std::function<void()> RedrawDice = [] {};
  std::function<void()> RedrawCube = [] {};
  std::function<void(int entry)> RedrawChecker = [](int) {};
  // Shows (true) or erases the dice cup of the side to move.
  std::function<void(bool visible)> ShowCup = [](bool) {};

  // Sounds and cursor.
  std::function<void(int number, int category, bool wait)> PlayGameSound = [](int, int, bool) {};
  std::function<void(int cursor)> SetBoardCursor = [](int) {};

  // Waits that keep the message loop running.
  std::function<void()> PumpMessages = [] {};
  // Sleeps until the next event, or a short while at most: for the waits
  // that look at a condition again after each event.
  std::function<void()> WaitForEvents = [] { Ops.PumpMessages(); };
  std::function<void(int ms)> Delay = [](int) {};
  // True once the program is quitting or the connection is lost: every wait
  // loop ends on it.
  std::function<bool()> Quitting = [] { return false; };
  std::function<void(int code)> ExitProgram = [](int) {};

  // Message box and timed notice (kind as the message box defines it). The
  // engine's ShowGameMessage comes here; tests may answer in its place.
  std::function<int(const std::string& text, int kind)> ShowMessage = [](const std::string& text, int kind) {
    return ShowGameMessage(text, kind);
  };
  // The windows behind ShowGameMessage: the timed notice and the modal box
  // (1 for Button1, 2 for Button2, Esc or a close).
  std::function<void(const std::string& text, int milliseconds)> ShowNotice = [](const std::string&, int) {};
  std::function<int(const std::string& text, int kind)> RunMessageBox = [](const std::string&, int) { return 1; };
  // Text n of the UI message table of the language in use.
  std::function<std::string(int number)> MessageText = [](int number) { return MsgText(number); };

  // Settings. The password is stored through these two and nowhere else:
  // Protect gives the stored form (nothing when it cannot protect), Unprotect
  // gives the clear text back (nothing when the value cannot be opened).
  std::function<std::optional<std::string>(std::string_view clear)> ProtectSecret =
      [](std::string_view) { return std::optional<std::string>(); };
  std::function<std::optional<std::string>(std::string_view stored)> UnprotectSecret =
      [](std::string_view) { return std::optional<std::string>(); };
  std::function<int()> ScreenHeight = [] { return 768; };
  // The desktop's browser program; empty when there is none.
  std::function<std::string()> LookUpBrowser = [] { return std::string(); };
  // Lets the windows copy their places, column widths and preferences into
  // the settings variables just before they are saved.
  std::function<void()> GatherWindowSettings = [] {};

  // Computer player: the style values of a profile, in the order the
  // computer player takes them (R6, R7, R1, R2, R4, R3, R5, R8, R9), and
  // whether its thinking display is installed as the progress callback.
  std::function<void(std::uint8_t includeDoublets, const std::array<double, 9>& values)>
      SetComputerStyle = [](std::uint8_t, const std::array<double, 9>&) {};
  std::function<void(bool show)> SetThinkingDisplay = [](bool) {};

  // Move rules: the roll forces the larger die (filled by the computer player).
  std::function<bool(const BoardRecord& board, Side side, int die1, int die2)> MustPlayLargerDie =
      [](const BoardRecord&, Side, int, int) { return false; };
  // Sets up the next game: the turn driver's.
  std::function<void()> NewGame = [] { engine::NewGame(); };

  // Data: re-reads the default computer-player profile ("Expert").
  std::function<void()> ReloadDefaultProfile = [] {};

  // Board view: the dice, the doublet count.
  std::function<void()> EraseDice = [] {};
  std::function<void(int die)> EraseDie = [](int) {};  // die 1 or 2
  std::function<void()> RedrawDoubletCount = [] {};
  // The send and cancel pictures of a move that waits for confirmation.
  std::function<void(bool show)> ShowConfirmControls = [](bool) {};
  // Status text of the board window (the relay's label).
  std::function<void(const std::string& text)> ShowStatusText = [](const std::string&) {};
  // The relay's own label ("Attente", "Prêt"...), apart from the status
  // line, so that it does not hide what the status line tells.
  std::function<void(const std::string& text)> ShowRelayStatus = [](const std::string&) {};
  // Window title, score labels and match panel; the two name labels.
  std::function<void(const MatchHeaderView&)> ShowMatchHeader = [](const MatchHeaderView&) {};
  std::function<void(const std::string& name1, const std::string& name2)> ShowPlayerNames =
      [](const std::string&, const std::string&) {};

  // Commands of the board window.
  std::function<void(int group, bool enable)> EnableByTag = [](int, bool) {};
  std::function<void()> EnableUndo = [] {};
  std::function<void(bool enable)> EnableResignControls = [](bool) {};
  std::function<void(bool enable)> EnableDoubleCommand = [](bool) {};
  // The undo command (one part move or one turn back).
  std::function<void()> UndoLastMove = [] {};

  // Board input. TryHumanMove plays one part move: with `given`, of the
  // checker at (zone, pointInZone) by die 1 or 2; otherwise from the pending
  // click. It returns whether a checker moved and sets BadRemoteMove when
  // the move was refused.
  std::function<bool(bool given, int zone, int pointInZone, int dieIndex)> TryHumanMove =
      [](bool, int, int, int) { return false; };
  // The pending click is on the cube: the side to move offers a double.
  std::function<bool()> CubeAtMouse = [] { return false; };
  // Ctrl was held with the pending click.
  std::function<bool()> CtrlHeldAtClick = [] { return false; };

  // The timed notice's visibility and suspension.
  std::function<bool()> NoticeVisible = [] { return false; };
  std::function<void()> HideNotice = [] {};
  std::function<void(bool enabled)> SetNoticesEnabled = [](bool) {};

  // Dialogs. AskDouble returns 1 take, 2 drop, 4 beaver; AskResign the kind
  // (1, 2, 3, 1000) or 0; ShowGameResult the result dialog's result.
  std::function<int(const DoubleQuestion&)> AskDouble = [](const DoubleQuestion&) { return 1; };
  std::function<int(const ResignQuestion&)> AskResign = [](const ResignQuestion&) { return 0; };
  std::function<int()> ShowGameResult = [] { return 1; };
  // The evaluation dialog, for the side to move (the double dialog's
  // "Evaluation" button).
  std::function<void()> ShowEvaluation = [] {};

  // Lobby and the board window's life cycle.
  std::function<bool()> LobbyExists = [] { return true; };
  std::function<bool()> LobbyVisible = [] { return false; };
  std::function<void()> PostOpenLobby = [] {};
  std::function<void()> CloseBoardWindow = [] {};
  std::function<void()> SaveSettings = [] {};
  std::function<bool()> IsConnected = [] { return false; };
  std::function<void()> Disconnect = [] {};
  // Monotonic clock in milliseconds, for bounded waits.
  std::function<std::int64_t()> NowMs = [] {
    return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  };
  // Waits `ms` or until the user undoes the move (SteppedBack).
  std::function<void(int ms)> DelayUnlessStopped = [](int) {};

  // Legal plays of a roll. A die of 0 is never playable.
  std::function<bool(const PointBoard& board, int die)> CanPlayDieFor = [](const PointBoard&, int) {
    return false;
  };
  // The roll leaves one play only (both clients play it themselves).
  std::function<bool(const PointBoard& board, int die1, int die2)> HasSingleMove =
      [](const PointBoard&, int, int) { return false; };
  // `after` is the result of one of the legal plays of the roll from `before`
  // (both seen from the mover).
  std::function<bool(const PointBoard& before, int die1, int die2, const PointBoard& after)> IsLegalPlay =
      [](const PointBoard&, int, int, const PointBoard&) { return true; };

  // The computer player.
  std::function<void(const ComputerPlayerRecord& profile)> LoadComputerPlayer = [](const ComputerPlayerRecord&) {};
  std::function<void()> LoadDefaultComputerPlayer = [] {};
  std::function<ComputerPlay(const PointBoard& board, Side side, int die1, int die2)> ChooseComputerMove =
      [](const PointBoard&, Side, int, int) { return ComputerPlay{}; };
  std::function<bool(const PointBoard& board, Side side, Side cubeOwner)> ComputerDoubles =
      [](const PointBoard&, Side, Side) { return false; };
  std::function<bool(const PointBoard& board, Side doubler)> ComputerTakes = [](const PointBoard&, Side) {
    return true;
  };

  // Statistics of the two players of a match.
  std::function<void(bool computer1, bool computer2, bool championship)> PairPlayersStatistics =
      [](bool, bool, bool) {};

  // The game relay with the remote opponent.
  std::function<void()> ClearServerMessageFlag = [] {};
  std::function<bool()> GameMessagePending = [] { return false; };
  std::function<bool()> WaitDouble = [] { return false; };
  // 1 accept, 2 beaver, 0 anything else (a drop).
  std::function<int()> WaitCubeAnswer = [] { return 0; };
  // False when the text could not be read (the relay has broken the match
  // off already).
  std::function<bool(RemoteMoves& out)> ReceiveMoves = [](RemoteMoves&) { return false; };
  std::function<void()> SendDouble = [] {};
  std::function<void()> SendNoDouble = [] {};
  std::function<void(int answer)> SendCubeAnswer = [](int) {};  // 1 accept, 2 drop, 4 beaver
  std::function<void(const RemoteMoves& moves)> SendMoves = [](const RemoteMoves&) {};
  std::function<void(bool duringMove)> SendSavePosition = [](bool) {};
  std::function<void()> ExchangeGameStart = [] {};
  std::function<void()> EndGameAndPurge = [] {};
  std::function<void(const std::string& text)> SendCommand = [](const std::string&) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_ENGINEOPS_MEMBERS(X) \
  X(RefreshForPhase) X(RedrawBoard) X(RedrawDice) X(RedrawCube) X(RedrawChecker) X(ShowCup) \
  X(PlayGameSound) X(SetBoardCursor) X(PumpMessages) X(WaitForEvents) X(Delay) X(Quitting) X(ExitProgram) X(ShowMessage) \
  X(ShowNotice) X(RunMessageBox) X(MessageText) X(ProtectSecret) X(UnprotectSecret) X(ScreenHeight) \
  X(LookUpBrowser) X(GatherWindowSettings) X(SetComputerStyle) X(SetThinkingDisplay) X(MustPlayLargerDie) \
  X(NewGame) X(ReloadDefaultProfile) X(EraseDice) X(EraseDie) X(RedrawDoubletCount) X(ShowConfirmControls) \
  X(ShowStatusText) X(ShowRelayStatus) X(ShowMatchHeader) X(ShowPlayerNames) X(EnableByTag) X(EnableUndo) \
  X(EnableResignControls) X(EnableDoubleCommand) X(UndoLastMove) X(TryHumanMove) X(CubeAtMouse) \
  X(CtrlHeldAtClick) X(NoticeVisible) X(HideNotice) X(SetNoticesEnabled) X(AskDouble) X(AskResign) \
  X(ShowGameResult) X(ShowEvaluation) X(LobbyExists) X(LobbyVisible) X(PostOpenLobby) X(CloseBoardWindow) \
  X(SaveSettings) X(IsConnected) X(Disconnect) X(NowMs) X(DelayUnlessStopped) X(CanPlayDieFor) \
  X(HasSingleMove) X(IsLegalPlay) X(LoadComputerPlayer) X(LoadDefaultComputerPlayer) X(ChooseComputerMove) \
  X(ComputerDoubles) X(ComputerTakes) X(PairPlayersStatistics) X(ClearServerMessageFlag) \
  X(GameMessagePending) X(WaitDouble) X(WaitCubeAnswer) X(ReceiveMoves) X(SendDouble) X(SendNoDouble) \
  X(SendCubeAnswer) X(SendMoves) X(SendSavePosition) X(ExchangeGameStart) X(EndGameAndPurge) X(SendCommand)
DICEBROOK_MEMBER_LIST(EngineOps, DICEBROOK_ENGINEOPS_MEMBERS);

extern EngineOps Ops;

}  // namespace engine
