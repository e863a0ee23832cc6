// A fake of the engine's operations table for driving games in memory: a
// small legal-move generator, a board input that moves checkers on the board
// record, a scripted relay and computer player, and a log of what the engine
// showed and sent.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/PointBoard.h"

namespace fake {

// Every board a roll can lead to under the rules (as many dice as possible,
// the larger die when only one can be played).
std::set<engine::PointBoard> LegalResults(const engine::PointBoard& board, int die1, int die2);
// The first legal play of the roll, as from-points and dice.
engine::ComputerPlay FirstLegalPlay(const engine::PointBoard& board, int die1, int die2);
// Moves the top checker of `side` on `from` (the side's numbering) by
// `die` on the board record: hits go to the bar, bear-offs to the tray.
bool MoveChecker(engine::BoardRecord& board, engine::Side side, int from, int die);

struct HumanMove {
  int From = 0;      // the mover's numbering
  int DieIndex = 1;  // 1 or 2
};

struct Table {
  std::vector<std::string> Log;  // "msg 286", "send double", "phase 2", ...
  std::vector<int> Phases;
  std::vector<engine::RemoteMoves> Sent;

  // Scripted answers; an empty queue gives the default after the colon.
  std::deque<bool> ComputerDoubles;      // false
  std::deque<bool> ComputerTakes;        // true
  std::deque<int> DoubleDialog;          // 1
  std::deque<int> ResignDialog;          // 0
  std::deque<int> MessageAnswers;        // 1
  std::deque<HumanMove> HumanMoves;      // none: no move
  // The relay: game messages from the opponent.
  std::deque<bool> RemoteDoubles;
  std::deque<int> RemoteCubeAnswers;
  std::deque<engine::RemoteMoves> RemoteMoves;
  bool Connected = true;
  int Purges = 0;
  int Pumps = 0;
  // Called on every pump of a wait.
  std::function<void()> OnPump;
  // Result dialog: scores the match like the real one and asks for the next
  // game while there is no winner.
  bool MatchOver = false;

  bool Saw(const std::string& entry) const;
  int Count(const std::string& entry) const;
};

// Resets the game state and the flags, and fills engine::Ops with the fake.
Table& Install();

// Runs game steps until `done` or `limit` steps; the number run. Before each
// step the click flags are cleared, as the board window does, and `before`
// may set them or change the game.
int RunSteps(const std::function<bool()>& done, const std::function<void()>& before = {}, int limit = 5000);

}  // namespace fake
