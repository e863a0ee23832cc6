/*
 * Drives games without a window, a network or the real move rules. Install resets the engine's
 * globals and fills Ops with lambdas that read scripted answers from one shared Table and write to
 * its log. The move questions rest on AllPlays, a full search over PointBoard, while MoveChecker
 * carries a chosen move out on the BoardRecord the engine keeps. A test calls Install first, fills
 * the queues, then lets RunSteps call GameStep until its condition holds.
 */
#include "engine/support/FakeOps.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Cube.h"
#include "engine/GameRecord.h"
#include "engine/MatchSetup.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"

using namespace engine;

namespace fake {

namespace {

// The lambdas in Ops keep references to this object, so it must live as long as they do. Install
// assigns to it in place, which empties it and leaves those references valid.
Table table;

// Tries each remaining die from each point and calls itself with the rest. When nothing more can
// be played, the board and its path are recorded, provided no longer play is known. A longer one
// clears the shorter ones: after a play of one die, finding one of two dice empties the list and
// raises best to 2.
void Plays(const PointBoard& b, std::vector<int> dice, int used, std::vector<std::pair<int, int>>& path,
           int& best, std::vector<std::pair<PointBoard, std::vector<std::pair<int, int>>>>& out) {
  bool moved = false;
  for (std::size_t i = 0; i < dice.size(); ++i) {
    // Equal dice stand next to each other, so a 4-4 follows one branch at each level instead of up
    // to four identical ones.
    if (i > 0 && dice[i] == dice[i - 1]) continue;
    // Going down from 25 fixes the order of the results, and FirstLegalPlay depends on that order
    // by taking the first.
    for (int p = 25; p >= 1; --p) {
      PointBoard next = b;
      if (!ApplyPartMove(next, p, dice[i])) continue;
      moved = true;
      std::vector<int> rest = dice;
      rest.erase(rest.begin() + static_cast<long>(i));
      path.emplace_back(p, dice[i]);
      Plays(next, rest, used + 1, path, best, out);
      path.pop_back();
    }
  }
  if (!moved) {
    if (used > best) {
      best = used;
      out.clear();
    }
    if (used == best) out.emplace_back(b, path);
  }
}

std::vector<std::pair<PointBoard, std::vector<std::pair<int, int>>>> AllPlays(const PointBoard& b, int d1, int d2) {
  std::vector<int> dice = d1 == d2 ? std::vector<int>{d1, d1, d1, d1} : std::vector<int>{std::max(d1, d2), std::min(d1, d2)};
  std::vector<std::pair<PointBoard, std::vector<std::pair<int, int>>>> out;
  std::vector<std::pair<int, int>> path;
  // Starts below zero so that a roll with no move, which uses 0 dice, still records the unchanged
  // board with an empty path.
  int best = -1;
  Plays(b, dice, 0, path, best, out);
  // Only one die playable: the larger one when it can be.
  if (best == 1 && d1 != d2) {
    const int larger = std::max(d1, d2);
    const bool largerPlays = std::any_of(out.begin(), out.end(), [&](auto& p) { return p.second[0].second == larger; });
    if (largerPlays)
      out.erase(std::remove_if(out.begin(), out.end(), [&](auto& p) { return p.second[0].second != larger; }), out.end());
  }
  return out;
}

// Gives -1 for an empty place, so that adding 1 puts the first checker at height 0 and the next at
// 1. Checkers of both sides count.
int TopHeight(const BoardRecord& board, int zone, int pin) {
  int h = -1;
  for (int e = kFirstEntry1; e < kTrayEntry1; ++e)
    if (board[e].Zone == zone && board[e].PointInZone == pin) h = std::max<int>(h, board[e].Height);
  return h;
}

// Takes the next scripted answer, or the fallback when the script has run out. The queue's
// elements and the fallback must have the same type for T to be deduced.
template <class T>
T Pop(std::deque<T>& q, T fallback) {
  if (q.empty()) return fallback;
  T v = q.front();
  q.pop_front();
  return v;
}

}  // namespace

std::set<PointBoard> LegalResults(const PointBoard& board, int d1, int d2) {
  std::set<PointBoard> s;
  // Different paths can end on the same board, for example the same two dice in the other order;
  // the set keeps one of each.
  for (auto& p : AllPlays(board, d1, d2)) s.insert(p.first);
  return s;
}

ComputerPlay FirstLegalPlay(const PointBoard& board, int d1, int d2) {
  ComputerPlay play;
  auto plays = AllPlays(board, d1, d2);
  if (plays.empty()) return play;
  const auto& path = plays.front().second;
  for (std::size_t i = 0; i < path.size() && i < 4; ++i) play.From[i] = path[i].first;
  // The dice are given in the order played, which need not be larger first, and 0 marks a die that
  // was not used. A doublet gives both dice even when fewer moves were possible.
  play.Dice = {path.size() > 0 ? path[0].second : 0, path.size() > 1 ? path[1].second : 0};
  if (d1 == d2) play.Dice = {d1, d1};
  return play;
}

bool MoveChecker(BoardRecord& board, Side side, int from, int die) {
  // The move is tried on a converted copy first, so a refused one leaves the board record as it
  // was.
  PointBoard pb = MakePointBoard(board, side);
  if (!ApplyPartMove(pb, from, die)) return false;
  // The record is addressed in White's numbering, so Black's point 8 is looked up as 17.
  const int from1 = side == kWhite ? from : 25 - from;
  const int entry = TopCheckerAt(board, from1, side);
  if (entry == kSentinelEntry) return false;
  const int to = from - die;
  CheckerEntry& c = board[entry];
  if (to <= 0) {
    c.Zone = kZoneOff;
    c.PointInZone = 0;
    c.Height = 0;
    return true;
  }
  const int to1 = side == kWhite ? to : 25 - to;
  const Side other = OtherSide(side);
  const int hit = TopCheckerAt(board, to1, other);
  // The hit checker leaves before the mover's height is worked out below. Otherwise the mover
  // would land at height 1 on a point that is about to hold it alone.
  if (hit != kSentinelEntry) {
    const int barZone = other == kWhite ? kZoneBar1 : kZoneBar2;
    board[hit].Height = static_cast<std::uint8_t>(TopHeight(board, barZone, 1) + 1);
    board[hit].Zone = static_cast<std::uint8_t>(barZone);
    board[hit].PointInZone = 1;
  }
  const int zone = ZoneOfPoint(to1, kWhite);
  const int pin = PointInZoneOf(to1, kWhite);
  c.Height = static_cast<std::uint8_t>(TopHeight(board, zone, pin) + 1);
  c.Zone = static_cast<std::uint8_t>(zone);
  c.PointInZone = static_cast<std::uint8_t>(pin);
  return true;
}

bool Table::Saw(const std::string& entry) const { return Count(entry) > 0; }

int Table::Count(const std::string& entry) const {
  return static_cast<int>(std::count(Log.begin(), Log.end(), entry));
}

Table& Install() {
  table = Table{};
  Ops = EngineOps{};
  LoadSettings(platform::IniFile{});  // every setting at its default
  // Loading the settings writes player names into Game, so this reset has to come after it.
  Game = GameState{};
  DiceSeed = 0;
  SeedBeforeRoll = 0;
  TournamentMode = false;
  ThinkingBusy = false;
  GameStepBusy = false;
  BoardClicked = BoardRightClicked = false;
  ConfirmKey = 0;
  TestDieSeven = false;
  BadRemoteMove = false;
  PendingResigner = kNoSide;
  MatchBrokenOff = false;
  Table& t = table;

  Ops.RefreshForPhase = [&t](int phase) {
    t.Phases.push_back(phase);
  };
  Ops.MessageText = [](int n) { return "<" + std::to_string(n) + ">"; };
  Ops.ShowMessage = [&t](const std::string& text, int kind) {
    // Takes the number back out of the text made by MessageText: "<286>" is logged as "msg 286",
    // and whatever follows the ">" is dropped.
    t.Log.push_back("msg " + text.substr(1, text.find('>') - 1) + (kind == 0 ? " notice" : ""));
    return Pop(t.MessageAnswers, 1);
  };
  Ops.PumpMessages = [&t] {
    ++t.Pumps;
    if (t.OnPump) t.OnPump();
  };

  Ops.CanPlayDieFor = [](const PointBoard& b, int die) {
    for (int p = 1; p <= 25; ++p) {
      PointBoard c = b;
      if (ApplyPartMove(c, p, die)) return true;
    }
    return false;
  };
  Ops.MustPlayLargerDie = [](const BoardRecord& record, Side side, int d1, int d2) {
    // Only one die can be played, the larger, while the smaller alone could.
    if (d1 == d2 || d1 == 0 || d2 == 0) return false;
    const PointBoard b = MakePointBoard(record, side);
    auto plays = AllPlays(b, d1, d2);
    return !plays.empty() && plays.front().second.size() == 1 && Ops.CanPlayDieFor(b, std::min(d1, d2));
  };
  Ops.IsLegalPlay = [](const PointBoard& before, int d1, int d2, const PointBoard& after) {
    return LegalResults(before, d1, d2).count(after) > 0;
  };
  Ops.ChooseComputerMove = [](const PointBoard& b, Side, int d1, int d2) { return FirstLegalPlay(b, d1, d2); };
  Ops.ComputerDoubles = [&t](const PointBoard&, Side, Side) { return Pop(t.ComputerDoubles, false); };
  Ops.ComputerTakes = [&t](const PointBoard&, Side) { return Pop(t.ComputerTakes, true); };

  Ops.TryHumanMove = [&t](bool given, int zone, int pin, int dieIndex) {
    BadRemoteMove = false;
    const Side side = Game.SideToMove;
    int from = 0;
    if (given) {
      const int p1 = PointOfPlace(zone, pin);
      from = side == kWhite ? p1 : 25 - p1;
    } else {
      if (t.HumanMoves.empty()) return false;
      HumanMove m = t.HumanMoves.front();
      t.HumanMoves.pop_front();
      from = m.From;
      dieIndex = m.DieIndex;
      if (!Game.IsDoublet) Game.SelectedDie = static_cast<std::uint8_t>(dieIndex);
    }
    // When the chosen die is already spent and reads 0, the other one is used: index 1 falls back
    // to Dice[1] and index 2 to Dice[0].
    const int die = Game.Dice[dieIndex - 1] != 0 ? Game.Dice[dieIndex - 1] : Game.Dice[2 - dieIndex];
    if (!MoveChecker(Game.Board, side, from, die)) {
      BadRemoteMove = true;
      t.Log.push_back("refused move");
      return false;
    }
    const int from1 = side == kWhite ? from : 25 - from;
    if (TRecordEntry* e = GameRecord.Current()) e->AddPartMove(from1, die);
    const int mine = Game.BarCount[SideIndex(side)];
    RecountBarAndOff();
    // The driver counts the mover's entries itself.
    Game.BarCount[SideIndex(side)] = static_cast<std::uint8_t>(mine);
    Game.MoveSucceeded = true;
    return true;
  };

  Ops.GameMessagePending = [&t] {
    return !t.RemoteDoubles.empty() || !t.RemoteCubeAnswers.empty() || !t.RemoteMoves.empty();
  };
  // With nothing scripted the waits do not block: they report no double, a cube answer of 0 and no
  // moves.
  Ops.WaitDouble = [&t] { return Pop(t.RemoteDoubles, false); };
  Ops.WaitCubeAnswer = [&t] { return Pop(t.RemoteCubeAnswers, 0); };
  Ops.ReceiveMoves = [&t](RemoteMoves& out) {
    if (t.RemoteMoves.empty()) return false;
    out = t.RemoteMoves.front();
    t.RemoteMoves.pop_front();
    return true;
  };
  Ops.SendDouble = [&t] { t.Log.push_back("send double"); };
  Ops.SendNoDouble = [&t] { t.Log.push_back("send Nodouble"); };
  Ops.SendCubeAnswer = [&t](int a) { t.Log.push_back("send answer " + std::to_string(a)); };
  Ops.SendMoves = [&t](const RemoteMoves& m) {
    t.Sent.push_back(m);
    t.Log.push_back("send moves");
  };
  Ops.SendCommand = [&t](const std::string& s) { t.Log.push_back("send " + s); };
  Ops.EndGameAndPurge = [&t] {
    ++t.Purges;
    Game.RemoteSide = kNoSide;
    Game.OpponentName.clear();
  };
  Ops.IsConnected = [&t] { return t.Connected; };
  Ops.Disconnect = [&t] { t.Connected = false; };
  Ops.AskDouble = [&t](const DoubleQuestion&) { return Pop(t.DoubleDialog, 1); };
  Ops.AskResign = [&t](const ResignQuestion&) { return Pop(t.ResignDialog, 0); };

  Ops.ShowGameResult = [&t] {
    t.Log.push_back("result " + std::to_string(Game.SideToMove) + " x" + std::to_string(Game.GameValue) + " cube " +
                    std::to_string(Game.CubeValue));
    if (Game.MatchMode) {
      // Scoring works on a copy of the match record that first takes the live score from Game.
      // ShowMatchHeader is then given the scored copy, and the match is over once either side
      // reaches the scoring length.
      MatchRecord r = Game.CurrentMatchRecord;
      r.Score = {static_cast<std::int16_t>(Game.MatchScore[0]), static_cast<std::int16_t>(Game.MatchScore[1])};
      r.InUse = true;
      ScoreMatchGame(r, Game.SideToMove, Game.GameValue, Game.CubeValue);
      const int length = ScoringLength(std::abs(r.MatchLength));
      t.MatchOver = r.Score[0] >= length || r.Score[1] >= length;
      ShowMatchHeader(r);
      Game.CrawfordGame = r.CrawfordState == 1;
      if (t.MatchOver) LeaveMatch();
    }
    // Outside a match MatchOver stays false, so another game is always asked for and the caller
    // must end the run.
    Game.NextGame = !t.MatchOver;
    return 1;
  };
  return t;
}

int RunSteps(const std::function<bool()>& done, const std::function<void()>& before, int limit) {
  int n = 0;
  // The condition is tested before each step, so a run that is already done returns 0. A result
  // equal to the limit does not tell whether the condition was met on the last step.
  while (n < limit && !done()) {
    BoardClicked = BoardRightClicked = false;
    if (before) before();
    GameStep();
    ++n;
  }
  return n;
}

}  // namespace fake
