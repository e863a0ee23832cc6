/*
 * Drives a game one step at a time as a state machine over Game.GamePhase. GameStep is the entry
 * point: it applies a step back or a pending resignation, then runs the work of the current phase.
 * A normal turn goes from StartTurn, which settles the double and rolls, to MovePhaseStep, which
 * is repeated until the dice are used, the side has won or nothing can be played. Human, computer
 * and remote sides share this path and differ only in where decisions and moves come from. The
 * state lives in the global Game, so most functions depend on SideToMove and the phase being right
 * when they are called.
 */
#include "engine/TurnDriver.h"

#include <utility>

#include "engine/Cube.h"
#include "engine/Dice.h"
#include "engine/GameMessages.h"
#include "engine/GameRecordLink.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/PointBoard.h"
#include "engine/Random.h"
#include "engine/Settings.h"

namespace engine {

// Tells ApplyPendingResign which local side gave up. It is used up there and cleared again by
// NewGame.
Side PendingResigner = kNoSide;
int OfferedResign = 0;
bool RematchAsked = false;
// Set by BreakOffMatch and cleared by NewGame. While it is set, StartTurn and MovePhaseStep do
// nothing.
bool MatchBrokenOff = false;

namespace {

constexpr int kTagGroupPlay = 1;      // the commands of a game in progress
constexpr int kTagGroupThinking = 2;  // the force-move command

int Idx(Side s) { return SideIndex(s); }

// Runs `f` with SideToMove switched to the other side.
template <class F>
void WithSideSwitched(F f) {
  // Both flips start from the current SideToMove, so f must leave that field alone for the
  // original side to come back.
  Game.SideToMove = OtherSide(Game.SideToMove);
  f();
  Game.SideToMove = OtherSide(Game.SideToMove);
}

// A die of 0 means used or not rolled. NoPlayPossible and the end-of-turn test both rely on it.
void ClearDice() { Game.Dice = {0, 0}; }

// A moved checker counts; every move made while checkers are on the bar is
// an entry.
void CountPartMove(Side side) {
  ++Game.PartMoves;
  if (Game.BarCount[Idx(side)] > 0) --Game.BarCount[Idx(side)];
}

void SendMovesIfRemote() {
  // SideToMove must still be the side that moved. A SinglePlay move is not sent, because
  // MovePhaseStep works out such a move for a remote side by itself.
  if (!IsRemoteSide(OtherSide(Game.SideToMove)) || Game.SinglePlay) return;
  Ops.SendMoves(RecordPartMoves(Game.SideToMove));
}

bool RemainingDiceUnplayable() {
  return NoPlayPossible(Game.Board, Game.SideToMove, Game.Dice[0], Game.Dice[1]);
}

// The phase work of a step is due only when someone can act now.
bool PhaseWorkDue() {
  const int phase = Game.GamePhase;
  const Side side = Game.SideToMove;
  const Side other = OtherSide(side);
  // A click or a remote side makes every phase due. The tests after this are about going on
  // without either.
  if (BoardClicked || IsRemoteSide(side)) return true;
  if (Game.RemoteSide != kNoSide && phase == kPhaseNewGame) return true;
  // Automatic throwing waits as long as the player might double. It goes ahead only when the limit
  // of 1 rules the cube out or when the opponent owns it.
  if (phase == kPhaseStartOfTurn && Settings::Help::AutoThrow && !Game.SteppedBack &&
      ((Game.CubeValue == 1 && Game.CubeValue >= Game.CubeLimit) || Game.CubeOwner == other))
    return true;
  if (phase == kPhaseMoving && Game.SinglePlay) return true;
  if (phase == kPhaseGameOver || phase == kPhaseNextGame) return true;
  if (IsComputerSide(side) && !Game.SteppedBack && phase != kPhaseNewGame) return true;
  if (Game.AutoFinish || Game.PendingResign != 0) return true;
  if (phase == kPhaseNoMove && Settings::Help::AutoPass) return true;
  // Covers a side that cannot play any roll and cannot double either. NewRollNeeded stands last
  // because it may try all 21 rolls.
  return Settings::Help::AutoPass && Game.CubeOwner == other && !Game.SteppedBack && NewRollNeeded();
}

// Playing on from an earlier position drops the record after it. In the moving phase the
// selection, the doublet flag and the part-move count are rebuilt too, since they may belong to
// the position that was left.
void CutAfterUndo() {
  RecordCutAfterCurrent();
  RecordClearPartMoves();
  if (Game.GamePhase == kPhaseMoving) {
    if (Game.SelectedDie != 2) Game.SelectedDie = 1;
    Game.IsDoublet = Game.Dice[0] == Game.Dice[1];
    Game.PartMoves = 0;
  }
  Game.SteppedBack = false;
}

// A resignation that the relay or the resign command left pending.
void ApplyPendingResign() {
  // The sign tells who resigned, positive for the remote side and negative for the local one; the
  // size is the kind. A pending -2 is tested and stored as 2.
  const int pending = Game.PendingResign;
  Side winner = kNoSide;
  if (pending > 0) {
    // The remote side resigned.
    if (IsResignKind(pending) && Game.RemoteSide != kNoSide) winner = OtherSide(Game.RemoteSide);
  } else if (IsResignKind(-pending)) {
    // The local side resigned: the other side wins, whoever plays it.
    if (PendingResigner != kNoSide) winner = OtherSide(PendingResigner);
    else if (Game.RemoteSide != kNoSide) winner = Game.RemoteSide;
  }
  PendingResigner = kNoSide;
  // No winner could be named. A local resignation is then simply dropped, while a remote one
  // breaks off the match.
  if (winner == kNoSide) {
    Game.PendingResign = 0;
    Game.GameDropped = false;
    if (pending > 0) BreakOffMatch();
    return;
  }
  Game.ResignValue = pending > 0 ? pending : -pending;
  Game.GameDropped = true;
  // GameStep reads the phase only after this function, so the game is finished in the same step.
  SetGamePhase(kPhaseGameOver);
  Game.SideToMove = winner;
  Game.PendingResign = 0;
}

void GameOverStep() {
  // Set first and left in place unless a branch below asks for the next game. GameStep has no work
  // for this phase, so the game then rests.
  SetGamePhase(kPhaseEnded);
  // Must run before GameDropped is cleared in the next line, as the flag tells how the game ended.
  GameValue();
  Game.GameDropped = false;
  if (Ops.ShowGameResult() == 5) Ops.CloseBoardWindow();
  if (!Game.OpponentName.empty()) {
    if (Game.NextGame) {
      SetGamePhase(kPhaseNextGame);
    } else {
      Game.OpponentName.clear();
      Ops.EndGameAndPurge();
      if (!Ops.LobbyVisible()) Game.BackToLobby = true;
    }
  } else if (Game.NextGame || Game.BothComputer) {
    SetGamePhase(kPhaseNextGame);
  }
}

void PassStep() {
  // In a local game the notice stays until it goes away by itself or the user clicks. With a
  // remote side the pass does not wait for it.
  if (Ops.NoticeVisible() && !BoardClicked && Game.RemoteSide == kNoSide) return;
  Ops.EraseDice();
  SetGamePhase(kPhaseStartOfTurn);
  Game.SideToMove = OtherSide(Game.SideToMove);
  Ops.ShowCup(true);
  RecordAddPosition(Game.SideToMove);
}

void NewGameShownStep() {
  Game.GameDropped = false;
  WithSideSwitched([] { SetGamePhase(kPhaseStartOfTurn); });
  Ops.ShowCup(true);
  if (Game.CrawfordGame) ShowNumberedMessage(kMsgCrawfordGame, kKindOneButton);
}

// Before any move it swaps the selected die, and after one it takes the last part move back. An
// unplayed doublet passes through all the branches without effect.
void RightClickStep() {
  const bool bothUnplayed = Game.Dice[0] != 0 && Game.Dice[1] != 0 && Game.PartMoves == 0;
  if (bothUnplayed && !Game.IsDoublet) {
    if (Game.MustPlayLarger) {
      ShowNumberedMessage(kMsgMustPlayLarger, kKindNotice);
    } else {
      // Turns 1 into 2 and 2 into 1.
      Game.SelectedDie = static_cast<std::uint8_t>(3 - Game.SelectedDie);
      Ops.RedrawDice();
    }
  } else if (Game.Dice[Game.SelectedDie == 2 ? 1 : 0] == 0 || Game.PartMoves >= 4) {
    Ops.UndoLastMove();
    Game.SelectedDie = 2;
  } else if (Game.PartMoves != 0) {
    Ops.UndoLastMove();
    Game.SelectedDie = 1;
  }
}

// Who decides about a double and what they decide. False when the step
// must be repeated later (the decision has not arrived).
bool DecideDouble(bool doubleRequested, bool forcedPass, bool canDouble) {
  const Side side = Game.SideToMove;
  const Side other = OtherSide(side);
  Game.DoubleOffered = false;
  if (IsComputerSide(side)) {
    // The computer decides the doubles of its side, also for the server's
    // computer opponent, which is remote and computer-played at once.
    if (Game.CubeValue >= Game.CubeLimit || (Game.MatchMode && Game.CrawfordGame)) return true;
    Ops.LoadComputerPlayer(Game.ComputerProfile[Idx(side)]);
    // GameStep returns at once while this is set, which keeps a step that arrives during the
    // calculation from starting another.
    ThinkingBusy = true;
    Ops.SetBoardCursor(kCursorComputer);
    bool repeat = false;
    if (canDouble) Game.DoubleOffered = Ops.ComputerDoubles(MakePointBoard(Game.Board, side), side, Game.CubeOwner);
    else repeat = !Game.TurnAcknowledged && Game.MatchLength <= 0;
    ThinkingBusy = false;
    Ops.SetBoardCursor(kCursorNormal);
    return !repeat;
  }
  if ((forcedPass && Game.CubeOwner == other) || Game.AutoFinish) return true;
  if (IsRemoteSide(side)) {
    if (canDouble) {
      // The remote answer has not arrived, so leave and ask again instead of blocking here.
      if (!Ops.GameMessagePending()) return false;
      Game.DoubleOffered = Ops.WaitDouble();
      return true;
    }
    return Game.TurnAcknowledged;
  }
  if (canDouble) Game.DoubleOffered = doubleRequested || Ops.CubeAtMouse();
  return true;
}

}  // namespace

// Gives the largest power of two not above the value, within 1 to 128: 100 gives 64, 300 gives
// 128, and 0 or less gives 1.
int ClampCubeLimit(int value) {
  int limit = 1;
  while (limit < 128 && limit * 2 <= value) limit *= 2;
  return limit;
}

// The message appears at each call, but the game is purged only once until NewGame resets the
// flag. The way back to the lobby is only marked here; GameStep posts it when the step is over.
void BreakOffMatch() {
  ShowNumberedMessage(kMsgIllegalRemoteMove, kKindOneButton);
  if (!MatchBrokenOff) {
    MatchBrokenOff = true;
    Ops.EndGameAndPurge();
  }
  if (!Ops.LobbyVisible()) Game.BackToLobby = true;
}

void GameStep() {
  if (ThinkingBusy || GameStepBusy || !Ops.LobbyExists() || Ops.LobbyVisible()) return;
  // Steps inside can wait for events or pump messages, and the flag stops a nested GameStep from
  // working on a half-finished phase.
  GameStepBusy = true;
  Ops.ClearServerMessageFlag();
  if (PhaseWorkDue()) {
    // The record has to be cut before a resignation or a move adds to it.
    if (Game.SteppedBack) CutAfterUndo();
    if (Game.PendingResign != 0) ApplyPendingResign();
    switch (Game.GamePhase) {
      case kPhaseStartOfTurn: StartTurn(false); break;
      case kPhaseMoving: MovePhaseStep(false); break;
      case kPhaseGameOver: GameOverStep(); break;
      case kPhaseNextGame:
        // NewGame skips the exchange of the game start when a saved position is present, so a
        // spectator's old one must go first.
        if (Game.Spectator) Game.SavedPosition.clear();
        NewGame();
        break;
      case kPhaseNoMove: PassStep(); break;
      case kPhaseNewGame: NewGameShownStep(); break;
      default: break;
    }
  }
  // Stands outside the phase work, and tests the phase afresh because that work may just have
  // changed it.
  if (BoardRightClicked && !IsRemoteSide(Game.SideToMove) && Game.GamePhase == kPhaseMoving) RightClickStep();
  GameStepBusy = false;
  if (Game.BackToLobby) Ops.PostOpenLobby();
}

// Settles the double, rolls, and leaves the phase at moving, no move or game over. A return before
// the cube is settled keeps the phase, so the turn can be started again; the dice are cleared each
// time.
void StartTurn(bool doubleRequested) {
  if (MatchBrokenOff) return;
  // True only when automatic passing is on and none of the 21 rolls can be played.
  const bool forcedPass = Settings::Help::AutoPass && NewRollNeeded();
  ClearDice();
  const Side side = Game.SideToMove;
  const Side other = OtherSide(side);
  const bool canDouble = CanDouble();
  if (!DecideDouble(doubleRequested, forcedPass, canDouble)) return;

  if (Game.DoubleOffered && IsLocalHumanSide(side) &&
      ShowNumberedMessage(kMsgConfirmDouble, kKindConfirmNoDefault) == 2) {
    // The double was taken back. Nothing has been rolled yet, so the player can still throw or
    // double.
    Game.DoubleOffered = false;
    WithSideSwitched([] { SetGamePhase(Game.GamePhase); });
    return;
  }
  // A remote client that could be doubled waits for an answer either way, just as DecideDouble
  // waits here, so "no double" is sent as well.
  if (!Game.DoubleOffered && IsRemoteSide(other) && canDouble) Ops.SendNoDouble();
  if (Game.DoubleOffered) {
    // A remote double is in the stream already and must be answered: the
    // local cube limit may be below the one the opponent plays with.
    if (Game.CubeValue < Game.CubeLimit || IsRemoteSide(side)) {
      Ops.PlayGameSound(kSoundDouble, kSoundCategoryCube, true);
      if (IsRemoteSide(other)) ShowNumberedMessage(kMsgOpponentDoubles, kKindNotice);
      AnswerDouble();
      Game.AutoFinish = false;
      if (MatchBrokenOff) return;
    } else {
      // The call above was skipped because a double had been offered, so the opponent is told here
      // that none comes.
      if (IsRemoteSide(other) && canDouble) Ops.SendNoDouble();
      ShowNumberedMessage(kMsgCubeAtLimit, kKindNotice);
      Game.DoubleOffered = false;
    }
  }

  Ops.ShowCup(true);
  Game.TurnAcknowledged = true;
  RecordStoreTurnStart(Game.DoubleOffered, Game.CubeValue);
  if (Game.GameDropped) {
    // The doubler wins the refused double.
    SetGamePhase(kPhaseGameOver);
    // side + 2 marks a finished game with its winner, the same form MovePhaseStep uses when the
    // last checker is borne off.
    RecordAddPosition(static_cast<std::uint8_t>(side + 2));
    RecordSetCubeWord(kCubeWordRefused);
    Game.ResignValue = 0;
    return;
  }

  SetGamePhase(kPhaseMoving);
  // Has to be taken before the roll, which moves DiceSeed on.
  SeedBeforeRoll = DiceSeed;
  if (forcedPass) {
    RollTurnDice(false);
  } else {
    // The tournament dice hook draws nothing: with a remote side the dice
    // must be the ones both clients draw from the seed.
    if (TournamentMode && Game.RemoteSide == kNoSide) TournamentDiceHook();
    else RollTurnDice(false);
    if (Game.FirstRoll) ApplyOpeningRule();
  }
  Ops.PlayGameSound(kSoundRoll1 + RunTimeRandom(3), kSoundCategoryDice, false);
  Game.SelectedDie = 1;

  const PointBoard board = MakePointBoard(Game.Board, side);  // before a swap of the dice
  // The first die is the selected one, so a playable die is brought to the front: if only the 2 of
  // a 6-2 can be played, the dice become 2-6.
  if (Settings::Help::AutoDice && !Ops.CanPlayDieFor(board, Game.Dice[0]) && Ops.CanPlayDieFor(board, Game.Dice[1]))
    std::swap(Game.Dice[0], Game.Dice[1]);
  const int d1 = Game.Dice[0];
  const int d2 = Game.Dice[1];
  Game.SinglePlay = Game.ProtocolVersion >= 14 && Ops.HasSingleMove(board, d1, d2);
  Game.IsDoublet = d1 == d2;
  Game.FirstRoll = false;
  Game.MidMovePosition = false;
  Game.PartMoves = 0;
  Game.GameDropped = false;
  // Comes after the swap, so the record holds the dice in the order they are shown.
  RecordStoreDice(d1, d2);
  Game.MustPlayLarger = Ops.MustPlayLargerDie(Game.Board, side, d1, d2);
  // With 3-5 die 2 is selected, with 5-3 die 1.
  if (Game.MustPlayLarger) Game.SelectedDie = d1 < d2 ? 2 : 1;
  // A forced pass rolled only to keep the seed in step.
  if (forcedPass) ClearDice();
  else Ops.RedrawDice();
  // A forced pass always ends up here, because its cleared dice count as unplayable.
  if (RemainingDiceUnplayable()) {
    Ops.PumpMessages();
    SetGamePhase(kPhaseNoMove);
  }
}

// One part of a move at most for a human, but a whole turn for a computer or remote side. The
// common part at the end then looks for a win, a finished turn and dice that cannot be played, in
// that order.
void MovePhaseStep(bool skipNoPlayTest) {
  if (MatchBrokenOff) return;
  if (!skipNoPlayTest && RemainingDiceUnplayable()) {
    SetGamePhase(kPhaseNoMove);
    return;
  }
  const Side side = Game.SideToMove;
  // A remote side's single possible move is played here too, without waiting for a message.
  if (IsComputerSide(side) || Game.AutoFinish || (Game.SinglePlay && IsRemoteSide(side))) {
    ThinkingBusy = true;
    Ops.SetBoardCursor(kCursorComputer);
    PlayComputerMove();
    Ops.SetBoardCursor(kCursorNormal);
    ThinkingBusy = false;
    // Zero dice make the test below see the turn as finished.
    ClearDice();
    Ops.EraseDice();
  } else if (IsRemoteSide(side)) {
    // Nothing has arrived or could be read; the phase stays and a later step tries again.
    if (!Ops.GameMessagePending()) return;
    RemoteMoves moves;
    if (!Ops.ReceiveMoves(moves)) return;
    Game.PartMoves = 0;
    RecordClearPartMoves();
    ApplyRemoteMoves(side, moves);
    ClearDice();
    Ops.EraseDice();
    // Without this the cleared dice would pass for a finished turn and the other side would get
    // the move.
    if (MatchBrokenOff) return;
  } else {
    const int chosen = Game.SelectedDie == 2 ? 1 : 0;
    if (Ops.CtrlHeldAtClick() && !Game.IsDoublet && Game.Dice[chosen] != 0 && Game.Dice[1 - chosen] != 0) {
      PlayBothDice();
    } else if (Ops.TryHumanMove(false, 0, 0, 0)) {
      // The board input may have selected the die under the click.
      const int selected = Game.SelectedDie == 2 ? 1 : 0;
      CountPartMove(side);
      Ops.EnableUndo();
      if (Game.IsDoublet) {
        // The dice of a doublet are not set to 0 after a part move; PartMoves reaching 4 ends the
        // turn instead.
        if (Game.PartMoves < 3) Ops.RedrawDoubletCount();
        else if (Game.PartMoves == 3) Ops.EraseDie(2);
      } else {
        Game.Dice[selected] = 0;
        Ops.EraseDie(selected + 1);
        Game.SelectedDie = static_cast<std::uint8_t>(3 - Game.SelectedDie);
        if (Game.Dice[1 - selected] != 0) Ops.RedrawDice();
      }
    }
  }

  // Tested first, because a win ends the game even with dice left, and it needs no confirmation.
  if (Game.OffCount[Idx(side)] >= kCheckersPerSide) {
    SendMovesIfRemote();
    RecordAddPosition(static_cast<std::uint8_t>(side + 2));
    SetGamePhase(kPhaseGameOver);
    Ops.EraseDice();
    return;
  }
  const int selected = Game.SelectedDie == 2 ? 1 : 0;
  if (Game.Dice[selected] == 0 || Game.PartMoves >= 4) {
    if (Game.IsDoublet) Ops.EraseDice();
    ConfirmMove();
    // The player took the move back while confirming. Nothing is sent and the side stays on turn.
    if (Game.SteppedBack) {
      Ops.EnableResignControls(true);
      return;
    }
    // Must come before SideToMove changes, since it sends the moves of the side on turn.
    SendMovesIfRemote();
    SetGamePhase(kPhaseStartOfTurn);
    Game.SideToMove = OtherSide(side);
    RecordAddPosition(Game.SideToMove);
    Ops.ShowCup(true);
    return;
  }
  // Dice remain but none fits. The side is not switched here; PassStep does that.
  if (Game.GamePhase == kPhaseMoving && RemainingDiceUnplayable()) {
    ConfirmMove();
    if (!Game.SteppedBack) {
      SetGamePhase(kPhaseNoMove);
      SendMovesIfRemote();
    }
  }
}

// Points count from the mover's view, with 25 as the bar. A die of 0 stands for an unused part of
// a computer's play and is refused, so callers need not check for it.
bool PlayDie(int from, int die) {
  if (die == 0 || from < 1 || from > 25) return false;
  const Side side = Game.SideToMove;
  const int dieIndex = die == Game.Dice[0] ? 1 : 2;
  if (!Ops.TryHumanMove(true, ZoneOfPoint(from, side), PointInZoneOf(from, side), dieIndex)) return false;
  CountPartMove(side);
  return true;
}

void PlayComputerMove() {
  const Side side = Game.SideToMove;
  Ops.EnableByTag(kTagGroupThinking, true);
  Ops.EnableByTag(kTagGroupPlay, false);
  // A human side being finished automatically has no computer profile of its own, so the default
  // player moves for it.
  if ((Game.SinglePlay || Game.AutoFinish) && !IsComputerSide(side)) Ops.LoadDefaultComputerPlayer();
  else Ops.LoadComputerPlayer(Game.ComputerProfile[Idx(side)]);
  ThinkingBusy = true;
  Ops.SetBoardCursor(kCursorComputer);
  const ComputerPlay play = Ops.ChooseComputerMove(MakePointBoard(Game.Board, side), side, Game.Dice[0], Game.Dice[1]);
  Ops.SetBoardCursor(kCursorNormal);
  ThinkingBusy = false;
  PlayDie(play.From[0], play.Dice[0]);
  PlayDie(play.From[1], play.Dice[1]);
  // Equal dice mean up to four parts. Unused ones carry 0 and are refused by PlayDie, also when no
  // move was found at all.
  if (play.Dice[0] == play.Dice[1]) {
    PlayDie(play.From[2], play.Dice[0]);
    PlayDie(play.From[3], play.Dice[0]);
  }
  Ops.EnableByTag(kTagGroupThinking, false);
  Ops.EnableByTag(kTagGroupPlay, true);
}

void ConfirmMove() {
  const Side side = Game.SideToMove;
  // Only a local human facing a side that is not a local human has to confirm; spectators and
  // automatic finishing skip it.
  if (!IsLocalHumanSide(side) || IsLocalHumanSide(OtherSide(side)) || Game.Spectator || Game.AutoFinish) return;
  Ops.EnableResignControls(false);
  if (Settings::Help::AutoSend) {
    // Cancel counts half seconds, so the default 2 waits 1000 ms.
    Ops.DelayUnlessStopped(Settings::Help::Cancel * 500);
    return;
  }
  Ops.ShowConfirmControls(true);
  // Reset before the wait so that an earlier answer does not end it. The wait also ends when the
  // opponent's name is gone or the program quits.
  ConfirmKey = 0;
  ClearDice();
  Ops.EraseDice();
  while (ConfirmKey == 0 && !Game.OpponentName.empty() && !Ops.Quitting()) Ops.WaitForEvents();
  Ops.ShowConfirmControls(false);
  if (ConfirmKey == 2 && !Game.SteppedBack) Ops.UndoLastMove();
}

// Moves one checker by both dice. The selected die is tried first and the other one if that fails;
// MovePhaseStep calls this only with both dice unplayed.
void PlayBothDice() {
  const Side side = Game.SideToMove;
  if (!Ops.TryHumanMove(false, 0, 0, 0)) {
    Game.SelectedDie = static_cast<std::uint8_t>(3 - Game.SelectedDie);
    if (!Ops.TryHumanMove(false, 0, 0, 0)) return;
  }
  if (Game.BarCount[Idx(side)] > 0) --Game.BarCount[Idx(side)];
  // Read after the move, because the selection may have changed on the way.
  const int used = Game.SelectedDie == 2 ? 1 : 0;
  const int usedDie = Game.Dice[used];
  Game.Dice[used] = 0;
  Ops.EraseDie(used + 1);
  Game.SelectedDie = static_cast<std::uint8_t>(3 - Game.SelectedDie);
  if (Game.Dice[1 - used] != 0) Ops.RedrawDice();
  ++Game.PartMoves;

  // The same checker goes on by the other die, but only from a board point:
  // a first part that bore the checker off leaves nothing to move on.
  const RemoteMoves first = RecordPartMoves(side);
  // The landing point of the first part: from 13 with a 5 it is 8, and from the bar with a 3 it is
  // 22. Zero or less means the checker was borne off.
  const int from = (first.Count > 0 ? first.From[0] : 0) - usedDie;
  const int remaining = 1 - used;
  if (from < 1 || from > 24) {
    Ops.EnableUndo();
    return;
  }
  if (PlayDie(from, Game.Dice[remaining])) {
    Game.Dice[remaining] = 0;
    Ops.EraseDie(remaining + 1);
  } else {
    Ops.EnableUndo();
  }
}

// The board is seen from the mover: positive counts are own checkers, negative ones the
// opponent's, 25 is the own bar and 0 the opponent's. Every refusal comes before the first change,
// so b is untouched when false is returned.
bool ApplyPartMove(PointBoard& b, int from, int die) {
  if (from < 1 || from > 25 || die < 1 || die > 6 || b[from] <= 0) return false;
  if (b[25] > 0 && from != 25) return false;  // the bar is entered first
  const int to = from - die;
  if (to >= 1) {
    if (b[to] < -1) return false;
    // A single opposing checker is hit. Its bar holds a negative count, hence the decrement.
    if (b[to] == -1) {
      b[to] = 0;
      --b[0];
    }
    --b[from];
    ++b[to];
    return true;
  }
  for (int p = 7; p <= 25; ++p)
    if (b[p] > 0) return false;  // bearing off needs every checker home
  // The die is larger than needed. A 5 from point 4 is fine only when points 5 and 6 are empty.
  if (to < 0)
    for (int p = from + 1; p <= 6; ++p)
      if (b[p] > 0) return false;  // a higher checker takes the die
  --b[from];
  return true;
}

// Replays the moves on a copy, so the game's own board does not change whatever the answer.
bool RemoteMovesFitRoll(const BoardRecord& record, Side side, int die1, int die2, const RemoteMoves& m) {
  const bool doublet = die1 == die2;
  if (m.Count < 0 || m.Count > (doublet ? 4 : 2)) return false;
  // Each move must use up a rolled die: 5-2 gives 5, 2, 0, 0 and 3-3 gives four 3s. The zeros
  // never match.
  std::array<int, 4> unplayed{die1, die2, doublet ? die1 : 0, doublet ? die1 : 0};
  const PointBoard before = MakePointBoard(record, side);
  PointBoard after = before;
  for (int i = 0; i < m.Count; ++i) {
    bool rolled = false;
    for (int& d : unplayed)
      if (d != 0 && d == m.Dice[i]) {
        d = 0;
        rolled = true;
        break;
      }
    if (!rolled || !ApplyPartMove(after, m.From[i], m.Dice[i])) return false;
  }
  // The single steps would also accept a turn that plays too few dice, even none, so the whole
  // play is judged as well.
  return Ops.IsLegalPlay(before, die1, die2, after);
}

void ApplyRemoteMoves(Side side, const RemoteMoves& m) {
  const int die1 = Game.Dice[0];
  const int die2 = Game.Dice[1];
  // The whole turn is tested before the board is touched.
  if (!RemoteMovesFitRoll(Game.Board, side, die1, die2, m)) {
    BreakOffMatch();
    return;
  }
  const BoardRecord turnStart = Game.Board;
  const bool doublet = die1 == die2;
  for (int i = 0; i < m.Count; ++i) {
    // For a doublet this stays 1, as its dice are not set to 0 here.
    const int dieIndex = m.Dice[i] == die1 && Game.Dice[0] != 0 ? 1 : 2;
    BadRemoteMove = false;
    const bool moved =
        Ops.TryHumanMove(true, ZoneOfPoint(m.From[i], side), PointInZoneOf(m.From[i], side), dieIndex);
    if (!doublet) Game.Dice[dieIndex - 1] = 0;
    if (BadRemoteMove || !moved) {
      // The board input refused what the rules accepted: never leave the
      // board half played.
      Game.Board = turnStart;
      // CountPartMove may already have changed the bar count, so the counts are taken again from
      // the restored board.
      RecountBarAndOff();
      RecordClearPartMoves();
      Game.PartMoves = 0;
      Ops.RedrawBoard();
      BreakOffMatch();
      return;
    }
    CountPartMove(side);
  }
  RecountBarAndOff();
}

// A die of 0 is skipped as used, and one playable die is enough to go on. Two zeros therefore
// always mean no play.
bool NoPlayPossible(const BoardRecord& record, Side side, int die1, int die2) {
  const PointBoard board = MakePointBoard(record, side);
  const bool first = die1 != 0 && Ops.CanPlayDieFor(board, die1);
  const bool second = die2 != 0 && Ops.CanPlayDieFor(board, die2);
  return !first && !second;
}

// True when not one roll can be played. Starting b at a visits 21 rolls, since 2-5 and 5-2 are the
// same.
bool NewRollNeeded() {
  for (int a = 1; a <= 6; ++a)
    for (int b = a; b <= 6; ++b)
      if (!NoPlayPossible(Game.Board, Game.SideToMove, a, b)) return false;
  return true;
}

void NewGame() {
  Game.TurnAcknowledged = true;
  MatchBrokenOff = false;
  PendingResigner = kNoSide;
  RecordRestart();
  // The old phase decides what has to be taken off the board, so this comes before the new phase
  // is set.
  if (Game.GamePhase == kPhaseStartOfTurn || Game.GamePhase == kPhaseNewGame) Ops.ShowCup(false);
  else if (Game.GamePhase == kPhaseMoving || Game.GamePhase == kPhaseNoMove) Ops.EraseDice();
  SetGamePhase(kPhaseNewGame);
  SetInitialPosition();
  // A local game draws the starter, and a remote one gets it from the exchange. With a saved
  // position neither happens and SideToMove stays as it is.
  if (Game.RemoteSide == kNoSide) {
    Game.SideToMove = static_cast<Side>(1 + RunTimeRandom(2));
  } else if (Game.SavedPosition.empty()) {
    Ops.RedrawBoard();
    Ops.ExchangeGameStart();
  }
  Game.FirstRoll = true;
  Game.BarCount = {0, 0};
  // For hyper-gammon the counts left by SetInitialPosition are kept.
  if (Game.ServerMatchLength != kHyperGammon) Game.OffCount = {0, 0};
  Game.CubeValue = 1;
  Game.CubeOwner = kNoSide;
  Ops.SetBoardCursor(kCursorNormal);
  Game.GameDropped = false;
  Ops.ShowCup(true);
  RecordAddPosition(Game.SideToMove);
  Ops.RedrawBoard();
  // Outside a match, or against a named opponent, the limits come from the settings; in a local
  // match those already in Game stay.
  if (!Game.MatchMode || !Game.OpponentName.empty()) {
    Game.CubeLimit = ClampCubeLimit(Settings::Rules::VidoMax);
    Game.GammonOn = Settings::Rules::Gammon;
    Game.NoBeaver = Settings::Rules::NoBeaver;
  }
}

bool ConfirmQuit() {
  if (Ops.IsConnected()) {
    const std::string question = Ops.MessageText(kMsgQuitQuestion) + "Dicebrook" + "?";
    // Answer 2 keeps the program open, and nothing has been disconnected or saved by then.
    if (Ops.ShowMessage(question, kKindQuestion) == 2) return false;
    Ops.Disconnect();
  } else if (++ClosesWithoutConnection > 1) {
    // A repeated close ends the program at once with code 1; the first
    // one saved the settings.
    Ops.ExitProgram(1);
    return true;
  }
  // The match is left before the settings are saved, so what that changes can still be stored.
  if (Game.MatchMode) LeaveMatch();
  Ops.SaveSettings();
  return true;
}

void TournamentDiceHook() {}

}  // namespace engine
