// What the engine needs of the windows, sounds, waits, the relay and the move
// rules, as one table of operations. The board window fills it at start-up,
// the network and computer-player code fill their parts, and tests fill it
// with fakes. Every member has a harmless default, so an engine routine can
// run in memory with the table untouched.
#pragma once

#include <functional>
#include <string>

#include "engine/GameModel.h"

namespace engine {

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
  std::function<void(int ms)> Delay = [](int) {};
  // True once the program is quitting or the connection is lost: every wait
  // loop ends on it.
  std::function<bool()> Quitting = [] { return false; };
  std::function<void(int code)> ExitProgram = [](int) {};

  // Message box and timed notice (kind as the message box defines it).
  std::function<int(const std::string& text, int kind)> ShowMessage = [](const std::string&, int) { return 1; };
  // Text n of the UI message table of the language in use.
  std::function<std::string(int number)> MessageText = [](int) { return std::string(); };

  // Move rules: the roll forces the larger die (filled by the computer player).
  std::function<bool(const BoardRecord& board, Side side, int die1, int die2)> MustPlayLargerDie =
      [](const BoardRecord&, Side, int, int) { return false; };
  // Sets up the next game (filled by the turn driver).
  std::function<void()> NewGame = [] {};

  // Data: re-reads the default computer-player profile ("Expert").
  std::function<void()> ReloadDefaultProfile = [] {};
};

extern EngineOps Ops;

}  // namespace engine
