/*
 * Turns the server fields in Game into a running match. StartServerMatch builds a MatchRecord,
 * copies its rules into Game, starts a game or applies the saved position, then shows the header
 * and begins a new game record. ShowMatchHeader also stores the record, scores and length back
 * into Game, so it is more than display. LeaveMatch undoes the match rules by taking the cube
 * limit, gammon and beaver rules from the settings again.
 */
#include "engine/MatchSetup.h"

#include <cstdlib>

#include "engine/Cube.h"
#include "engine/GameMessages.h"
#include "engine/GameRecordLink.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PositionString.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"

namespace engine {

std::string SubstituteName;

namespace {

constexpr std::size_t kRecordNameMax = 20;

// Folds only ASCII a to z; all other bytes, accented letters included, must be identical.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string ShownName(const std::string& name, int code) {
  // Both conditions count: a negative code alone keeps a human name. The computer's name is
  // shorter than 20 characters, so it is still recognised after the cut made for the match record.
  if (code < 0 && name == kComputerOpponentName) return SubstituteName.substr(0, kRecordNameMax);
  return name;
}

// Restores GameStepBusy on every way out.
struct StepHold {
  // Initialised before the constructor body runs, so it keeps the value from before the hold. A
  // nested hold then saves true and puts true back.
  bool saved = GameStepBusy;
  StepHold() { GameStepBusy = true; }
  ~StepHold() { GameStepBusy = saved; }
};

}  // namespace

bool IsPlayableMatchLength(int code) {
  const int c = std::abs(code);
  // The sign is dropped first, so -7 is as playable as 7. Zero is refused, and so is kUnratedBase
  // itself, which would mean an unrated match of length 0.
  return (c >= 1 && c <= kUnlimitedMatch) || c == kHyperGammon || c == kNackGammon ||
         (c > kUnratedBase && c <= kUnratedMax);
}

bool StartServerMatch() {
  StepHold hold;
  Game.MatchPositionPending = true;
  if (!IsPlayableMatchLength(Game.ServerMatchLength)) {
    BreakOffMatch();
    return false;
  }

  MatchRecord r;
  for (int i = 0; i < 2; ++i) {
    r.Name[i] = Game.PlayerName[i].substr(0, kRecordNameMax);
    r.Computer[i] = Game.ComputerSide[i];
  }
  // Without an opponent name the record keeps its default rules and scores, yet match mode is
  // still switched on below.
  if (!Game.OpponentName.empty()) {
    r.CubeLimit = 128;
    r.GammonsCount = false;
    r.InUse = true;
    r.NoBeaver = true;
    r.MatchLength = Game.ServerMatchLength;
    if (Game.ResumedMatch != 0) {
      // The server gives (own score, opponent's score).
      const bool side2IsOpponent = SameNameIgnoringCase(Game.PlayerName[1], Game.OpponentName);
      // With resumed scores (3, 5), a player whose opponent is side 2 gets first = 0 and the
      // scores 3 and 5. If the opponent is side 1, first = 1 swaps them to 5 and 3. A watcher
      // takes the swapped order whatever the names.
      const int first = side2IsOpponent && !Game.Spectator ? 0 : 1;
      r.Score[0] = static_cast<std::int16_t>(Game.ResumedScores[first]);
      r.Score[1] = static_cast<std::int16_t>(Game.ResumedScores[1 - first]);
      r.CrawfordState = Game.ResumedCrawford ? 1 : 0;
    }
  }

  Game.MatchMode = true;
  Game.CubeLimit = 128;
  Game.GammonOn = r.GammonsCount;
  Game.NoBeaver = r.NoBeaver;
  Game.CrawfordGame = r.CrawfordState == 1;
  Ops.PairPlayersStatistics(r.Computer[0], r.Computer[1], false);
  Game.RecordSlot = {1, 2};
  if (!Game.Spectator) NewGame();
  // A watcher saves no position, so no acknowledgement ever comes to it.
  else Game.TurnAcknowledged = true;

  Game.MidMovePosition = false;
  // Comes after NewGame so that the saved position is applied last and is not overwritten by the
  // new game. The test for an empty string also makes pos.back() below valid.
  if (Game.ResumedMatch != 0 && !Game.SavedPosition.empty()) {
    const std::string& pos = Game.SavedPosition;
    if (!ApplyPositionString(pos)) {
      BreakOffMatch();
      return false;
    }
    // The start position is a game's first roll, also for a watcher, who
    // comes in without a new game of its own.
    Game.FirstRoll = pos.find(kStandardStartCounts) != std::string::npos;
    Game.MidMovePosition = pos.back() == 'D';
  }

  // MatchMode must already be true here; otherwise only the plain title would be shown and the
  // record, scores and length would not reach Game.
  ShowMatchHeader(r);
  Ops.EnableDoubleCommand(CanDouble() && !IsRemoteSide(Game.SideToMove) &&
                          Game.GamePhase == kPhaseStartOfTurn && !Game.Spectator);
  // The record starts only once the position is settled, so its first entry holds a resumed
  // position as it was restored.
  RecordRestart();
  RecordAddPosition(Game.SideToMove);
  return true;
}

std::string PlainTitle() { return std::string("DiceBrook32 ") + kVersionText + " "; }

std::string MatchHeaderText(const MatchRecord& r) {
  const int code = r.MatchLength;
  const std::string n1 = ShownName(r.Name[0], code);
  const std::string n2 = ShownName(r.Name[1], code);
  // A one-point match has no running score to show, so the result is just "n1 / n2 [1]", for -1 as
  // well.
  if (std::abs(code) == 1) return n1 + " / " + n2 + " [1]";
  std::string h = n1 + ":" + std::to_string(r.Score[0]) + " / " + n2 + ":" + std::to_string(r.Score[1]);
  // The named codes are tested before the ranges. 20007 gives "[7 ...]" with the unrated text
  // after the number, while 7 and -7 both give "[7]".
  if (code == kHyperGammon) h += " [HyperGammon]";
  else if (code == kNackGammon) h += " [NackGammon]";
  else if (code == kUnlimitedMatch) h += " [" + Ops.MessageText(kMsgUnlimitedSeries) + "]";
  else if (code >= kUnratedBase && code <= kUnratedMax)
    h += " [" + std::to_string(code - kUnratedBase) + " " + Ops.MessageText(kMsgUnrated) + "]";
  else h += " [" + std::to_string(std::abs(code)) + "]";
  return h;
}

void ShowMatchHeader(const MatchRecord& r) {
  MatchHeaderView view;
  view.Title = PlainTitle();
  if (!Game.MatchMode) {
    Ops.ShowMatchHeader(view);
    return;
  }
  view.MatchPanel = true;
  Game.CurrentMatchRecord = r;
  const std::string h = MatchHeaderText(r);
  // The header appears in one place only: in the status label if there is a status bar, else after
  // the title. The title gets the same padding either way.
  if (Settings::Display::StatusBar) {
    view.StatusLabel = h;
    view.Title += "       ";
  } else {
    view.Title += "       " + h;
  }
  Game.MatchScore = {r.Score[0], r.Score[1]};
  view.Score1 = std::to_string(r.Score[0]);
  view.Score2 = std::to_string(r.Score[1]);
  Game.MatchLength = r.MatchLength;
  Ops.ShowMatchHeader(view);
}

void ShowPlainTitle() {
  MatchHeaderView view;
  view.Title = PlainTitle();
  Ops.ShowMatchHeader(view);
}

void ShowPlayerNames() {
  // The substitute name follows the length code, as in the match header.
  const int code = Game.ServerMatchLength;
  Ops.ShowPlayerNames(ShownName(Game.PlayerName[0], code), ShownName(Game.PlayerName[1], code));
}

void LeaveMatch() {
  if (!Game.MatchMode) return;
  ShowPlainTitle();
  Game.MatchMode = false;
  // Stores the same phase again for the sake of the refresh, which has to run after MatchMode is
  // cleared to see the match as over.
  SetGamePhase(Game.GamePhase);
  Game.CubeLimit = ClampCubeLimit(Settings::Rules::VidoMax);
  Game.GammonOn = Settings::Rules::Gammon;
  Game.NoBeaver = Settings::Rules::NoBeaver;
}

}  // namespace engine
