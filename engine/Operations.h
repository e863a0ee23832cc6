// What the engine needs of the windows, sounds, waits, the relay and the move
// rules, as one table of operations. The board window fills it at start-up,
// the network and computer-player code fill their parts, and tests fill it
// with fakes. Every member has a harmless default, so an engine routine can
// run in memory with the table untouched.
#pragma once

#include <array>
#include <cstdint>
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

  // Data: re-reads the default computer-player profile ("Expert").
  std::function<void()> ReloadDefaultProfile = [] {};

  // Legal plays (the computer player installs the real rules; points in side
  // 1's numbering). The defaults allow nothing, so a turn simply passes.
  std::function<bool(const BoardRecord&, Side, int die)> CanPlayDieFor = [](const BoardRecord&, Side, int) {
    return false;
  };
  std::function<bool(const BoardRecord&, Side, int die1, int die2)> NoPlayPossible =
      [](const BoardRecord&, Side, int, int) { return true; };
  std::function<bool(const BoardRecord&, Side, int a, int b)> HasSingleMove = [](const BoardRecord&, Side, int,
                                                                                 int) { return false; };
  std::function<bool(const BoardRecord&, Side, int a, int b)> MustPlayLargerDie =
      [](const BoardRecord&, Side, int, int) { return false; };
  std::function<bool(const BoardRecord&, Side, int point, int die, int otherDie)> FirstMoveAllowed =
      [](const BoardRecord&, Side, int, int, int) { return false; };
  std::function<bool(const BoardRecord&, Side, int point, int die)> CanMoveChecker =
      [](const BoardRecord&, Side, int, int) { return false; };
  std::function<bool(const BoardRecord&)> IsPureRace = [](const BoardRecord&) { return false; };
  std::function<std::array<std::uint16_t, 2>(const BoardRecord&)> PipCounts = [](const BoardRecord&) {
    return std::array<std::uint16_t, 2>{0, 0};
  };
};

extern EngineOps Ops;

}  // namespace engine
