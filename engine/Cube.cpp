/*
 * Rules on turning the cube, plays out the answer to a double, handles a resignation and turns a
 * game's end into points. Nearly all state is in the global Game; dialogs, sound, messages to the
 * opponent and the computer player are reached through Ops. Game.SideToMove changes meaning by
 * call: AnswerDouble reads it as the doubler, CanAcceptResign as the resigner and GameValue as the
 * winner, so it must be set first. A drop or resignation leaves its result in GameDropped and
 * ResignValue, which ComputeGameValue reads later. The CanDouble overload with an argument and
 * ScoreMatchGame use only what they are passed.
 */
#include "engine/Cube.h"

#include <cstdlib>
#include <string>

#include "engine/GameRecordLink.h"
#include "engine/GameState.h"
#include "engine/GameMessages.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"
#include "engine/TurnDriver.h"

namespace engine {

namespace {

// The length the double and resign tests compare: only the unrated offset
// comes off; a negative code stays negative.
int DoubleTestLength(int code) { return code > kUnratedBase ? code - kUnratedBase : code; }

int ScoreOf(Side side) { return (side == kWhite || side == kBlack) ? Game.MatchScore[SideIndex(side)] : 0; }

// Runs `f` with SideToMove set to `side`, then puts it back.
template <class F>
auto WithSideToMove(Side side, F f) {
  // f must return a value, as the result is held while the side is restored.
  const Side saved = Game.SideToMove;
  Game.SideToMove = side;
  auto result = f();
  Game.SideToMove = saved;
  return result;
}

// Multiplier for the winner without the cube: 1, 2 for a gammon, 3 for a backgammon. A dropped
// game skips the gammon tests, so a refused double counts 1 however few checkers the loser has
// borne off.
int ComputeGameValue(Side winner) {
  const Side loser = OtherSide(winner);
  if (loser != kWhite && loser != kBlack) return 1;
  const int li = SideIndex(loser);
  const bool lostOnBarOrHome = Game.BarCount[li] > 0 || IsBackgammonPosition(winner);
  int value = 1;
  if (Game.MatchLength == kHyperGammon) {
    // A gammon counts only once the cube has been turned.
    if (!Game.GameDropped && Game.CubeValue != 1 && Game.OffCount[li] == 12) value = lostOnBarOrHome ? 3 : 2;
  } else if (!Game.GameDropped && Game.OffCount[li] == 0) {
    value = lostOnBarOrHome ? 3 : 2;
  }
  // A resignation counts what was conceded, not what the board shows; a ResignValue of 0 means the
  // drop was a refused double.
  if (Game.GameDropped && Game.ResignValue != 0) value = Game.ResignValue;
  return value;
}

}  // namespace

bool CanDouble(const DoubleTestInput& in) {
  if (in.FirstRoll || in.MidMovePosition) return false;
  if (in.CubeOwner == OtherSide(in.SideToMove)) return false;
  const int length = DoubleTestLength(in.MatchLength);
  // The cube tested is the one before doubling: the older protocol allows 4 to become 8 and stops
  // there. From version 20 an unlimited match may go on from 64 to 128.
  if (in.ProtocolVersion < 20) {
    if (in.CubeValue >= 8) return false;
  } else if (in.CubeValue >= 128 || (length != kUnlimitedMatch && in.CubeValue >= 8)) {
    return false;
  }
  if (in.MatchMode && in.CrawfordGame) return false;
  // No double when the present cube already wins the match: at length 5 with 3 points, a cube of 2
  // gives 5 and is refused, a cube of 1 gives 4 and is allowed.
  if (in.MatchMode && ((in.OwnScore + in.CubeValue >= length && length != kUnlimitedMatch) || length < 0))
    return false;
  return true;
}

DoubleTestInput DoubleTestOfGame() {
  DoubleTestInput in;
  in.FirstRoll = Game.FirstRoll;
  in.MidMovePosition = Game.MidMovePosition;
  in.SideToMove = Game.SideToMove;
  in.CubeOwner = Game.CubeOwner;
  in.CubeValue = Game.CubeValue;
  in.MatchLength = Game.MatchLength;
  in.ProtocolVersion = Game.ProtocolVersion;
  in.MatchMode = Game.MatchMode;
  in.CrawfordGame = Game.CrawfordGame;
  in.OwnScore = ScoreOf(Game.SideToMove);
  return in;
}

bool CanDouble() { return CanDouble(DoubleTestOfGame()); }

// A beaver makes the cube four times its present value: with a limit of 8 it is allowed at 2 but
// not at 4.
bool BeaverAllowed() { return !Game.NoBeaver && 4 * Game.CubeValue <= Game.CubeLimit; }

void AnswerDouble() {
  const Side doubler = Game.SideToMove;
  const Side answering = OtherSide(doubler);
  int answer = kAnswerDrop;
  if (IsComputerSide(answering)) {
    Ops.LoadComputerPlayer(Game.ComputerProfile[SideIndex(answering)]);
    // The take is judged on the doubler's board, as the doubler sees it before its roll.
    const bool takes = Ops.ComputerTakes(MakePointBoard(Game.Board, doubler), doubler);
    answer = takes ? kAnswerTake : kAnswerDrop;
    ShowNumberedMessage(takes ? kMsgComputerTakes : kMsgComputerDrops, kKindNotice);
    if (IsRemoteSide(doubler)) Ops.SendCubeAnswer(answer);
  } else if (IsRemoteSide(answering)) {
    Ops.SendDouble();
    Ops.SetNoticesEnabled(false);
    Ops.ShowStatusText(Ops.MessageText(kMsgWaitingForCubeAnswer));
    const int remote = Ops.WaitCubeAnswer();
    // An emptied opponent name means he left during the wait. That counts as a take, so the game
    // goes on with the doubled cube.
    const bool gone = Game.OpponentName.empty();
    Ops.SetNoticesEnabled(true);
    Ops.HideNotice();
    if (gone || remote == 1) {
      answer = kAnswerTake;
    } else if (remote == 2) {
      // The opponent's beaver is checked against our rules before the cube
      // moves: one the rules forbid breaks the match off.
      if (!BeaverAllowed()) {
        // Returns before CubeValue, CubeOwner or GameDropped is touched.
        BreakOffMatch();
        return;
      }
      answer = kAnswerBeaver;
    } else {
      answer = kAnswerDrop;
    }
  } else {
    DoubleQuestion q;
    q.Answering = answering;
    q.Caption = Game.PlayerName[SideIndex(answering)];
    q.DoublerLine = Game.PlayerName[SideIndex(doubler)] + Ops.MessageText(kMsgDoublesYou);
    q.AcceptPoints = 2 * Game.CubeValue;
    q.BeaverPoints = 4 * Game.CubeValue;
    q.DropPoints = Game.CubeValue;
    q.BeaverEnabled = BeaverAllowed();
    answer = Ops.AskDouble(q);
    // Esc or a closed dialog, and a beaver the dialog should not have
    // offered, count as what the buttons allow.
    if (answer == kAnswerBeaver && !q.BeaverEnabled) answer = kAnswerTake;
    if (answer != kAnswerTake && answer != kAnswerBeaver) answer = kAnswerDrop;
    if (IsRemoteSide(doubler)) Ops.SendCubeAnswer(answer);
  }
  if (answer == kAnswerTake || answer == kAnswerBeaver) {
    Ops.PlayGameSound(kSoundTake, kSoundCategoryCube, true);
    Game.CubeValue = static_cast<std::int16_t>(Game.CubeValue * (answer == kAnswerBeaver ? 4 : 2));
    Ops.RedrawCube();
    // The answering side owns the cube after a beaver too, so CanDouble now refuses the doubler.
    Game.CubeOwner = answering;
    Game.GameDropped = false;
  } else {
    // CubeValue stays undoubled, so the doubler wins only the stake from before the double.
    Game.GameDropped = true;
    Ops.PlayGameSound(kSoundDrop, kSoundCategoryCube, true);
  }
}

// Looks only at checkers in the winner's home quarter; the bar is checked separately by
// ComputeGameValue.
bool IsBackgammonPosition(Side winner) {
  const Side loser = OtherSide(winner);
  const int homeOfWinner = winner == kWhite ? kZoneQuarter1 : kZoneQuarter4;
  const int first = FirstEntryOf(loser);
  for (int e = first; e < first + kCheckersPerSide; ++e)
    if (Game.Board[e].Zone == homeOfWinner) return true;
  return false;
}

int GameValue() {
  Game.GameValue = static_cast<std::int16_t>(ComputeGameValue(Game.SideToMove));
  return Game.GameValue;
}

bool IsResignKind(int kind) {
  return kind == kResignSingle || kind == kResignGammon || kind == kResignBackgammon || kind == kResignMatch;
}

bool CanAcceptResign(int value) {
  const int length = DoubleTestLength(Game.MatchLength);
  const Side winner = OtherSide(Game.SideToMove);
  // A resignation that gives the winner the match is accepted whatever the position: at length 7
  // with 5 points and a cube of 2, a value of 1 is enough.
  if (Game.MatchMode && ScoreOf(winner) + value * Game.CubeValue >= std::abs(length)) return true;
  // Otherwise the offer must cover what the position would cost now. Outside kHyperGammon, a
  // resigner with no checker off stands to lose at least 2, so an offer of 1 is refused.
  return value >= ComputeGameValue(winner);
}

void ResignGame() {
  // The local side resigns: the side to move, or the local one while the
  // remote opponent is on turn.
  Side resigner = Game.SideToMove;
  if (Game.RemoteSide != kNoSide && resigner == Game.RemoteSide) resigner = OtherSide(Game.RemoteSide);
  const Side opponent = OtherSide(resigner);

  ResignQuestion q;
  q.Caption = Game.PlayerName[SideIndex(resigner)];
  const int wouldWin = ComputeGameValue(opponent);
  q.GammonEnabled = q.BackgammonEnabled = wouldWin >= 2 && Game.MatchLength != kNackGammon;
  if (Game.MatchMode) {
    // Integer division: at length 11 the opponent needs more than 5 points, so 6.
    q.MatchEnabled = Game.MatchLength < 11 || ScoreOf(opponent) > Game.MatchLength / 2;
    if (Game.MatchLength >= kUnlimitedMatch) {
      q.MatchEnabled = true;
      q.MatchCaption = Ops.MessageText(kMsgResignSeries);
    }
  }
  int kind = Ops.AskResign(q);
  // Only what the dialog offered counts.
  if (!IsResignKind(kind) || (kind == kResignMatch && !q.MatchEnabled) ||
      (kind == kResignGammon && !q.GammonEnabled) || (kind == kResignBackgammon && !q.BackgammonEnabled))
    kind = 0;
  if (kind == 0) {
    SetGamePhase(Game.GamePhase);
    return;
  }

  if (IsComputerSide(opponent)) {
    // CanAcceptResign takes the resigner from SideToMove, which can be the remote side here.
    const bool accepted = WithSideToMove(resigner, [&] { return CanAcceptResign(kind); });
    if (accepted) {
      PendingResigner = resigner;
      // The negative kind marks an accepted resignation; the phase is not changed here.
      Game.PendingResign = -kind;
      Game.GameDropped = true;
    } else {
      ShowNumberedMessage(kMsgResignRefused, kKindNotice);
    }
    return;
  }

  if (!IsRemoteSide(opponent)) {
    // A local opponent is not asked. Both fields are needed, since ComputeGameValue ignores
    // ResignValue unless GameDropped is set.
    Game.ResignValue = kind;
    Game.GameDropped = true;
    if (Game.GamePhase == kPhaseStartOfTurn || Game.GamePhase == kPhaseNewGame) Ops.ShowCup(false);
    else Ops.EraseDice();
    // The winner becomes the side to move, as GameValue expects, before the game-over phase is
    // set.
    Game.SideToMove = opponent;
    if (Game.GamePhase == kPhaseMoving) RecordAddPosition(opponent);
    RecordAddPosition(static_cast<std::uint8_t>(opponent + 2));
    RecordSetCubeWord(kCubeWordResigned);
    SetGamePhase(kPhaseGameOver);
    return;
  }

  Ops.SendCommand("#Resign:" + std::to_string(kind));
  ShowNumberedMessage(kMsgResignSent, kKindNotice);
  PendingResigner = resigner;
  OfferedResign = kind;
  // Must be set before the loop, which runs until an answer replaces this value, the opponent
  // leaves or the program quits.
  Game.PendingResign = kPendingResignWaiting;
  const bool wasBusy = GameStepBusy;
  GameStepBusy = true;
  // The answer may take as long as the opponent thinks: his "yes" ends his
  // game, so ours must wait for it.
  while (Game.PendingResign == kPendingResignWaiting && !Game.OpponentName.empty() && !Ops.Quitting())
    Ops.WaitForEvents();
  OfferedResign = 0;
  if (Game.PendingResign == kPendingResignWaiting) {
    // The opponent has gone or the program quits: the resignation is
    // forgotten.
    Game.PendingResign = 0;
    PendingResigner = kNoSide;
  }
  // Restores the earlier value rather than false, so a step already running stays marked busy.
  GameStepBusy = wasBusy;
  SetGamePhase(Game.GamePhase);
}

int ScoringLength(int code) {
  int length = code > kUnratedBase ? code - kUnratedBase : code;
  // kHyperGammon is a code, not a length; such matches are scored to 7.
  if (length == kHyperGammon) length = 7;
  return length;
}

void ScoreMatchGame(MatchRecord& r, int winnerSlot, int gameValue, int cubeValue) {
  if (winnerSlot != 1 && winnerSlot != 2) return;
  const int k = winnerSlot - 1;
  const int length = ScoringLength(r.MatchLength);
  // Taken before the score changes, to tell reaching match point from having been there already.
  // At length 7, going from 4 to 6 sets CrawfordState to 1 if the record is in use; the next game
  // sets it to 2, whoever wins.
  const bool wasAtMatchPoint = r.Score[0] == length - 1 || r.Score[1] == length - 1;
  ++r.GamesWon[k];
  if (gameValue >= kResignMatch) r.Score[k] = static_cast<std::int16_t>(std::abs(r.MatchLength));
  else r.Score[k] = static_cast<std::int16_t>(r.Score[k] + cubeValue * gameValue);
  if (gameValue == 2) ++r.Gammons[k];
  if (gameValue == 3) ++r.Backgammons[k];
  if (wasAtMatchPoint) r.CrawfordState = 2;
  else if ((r.Score[0] == length - 1 || r.Score[1] == length - 1) && r.InUse) r.CrawfordState = 1;
}

}  // namespace engine
