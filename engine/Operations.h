// What the engine needs of the windows, sounds, waits, the relay and the move
// rules, as one table of operations. The board window fills it at start-up,
// the network and computer-player code fill their parts, and tests fill it
// with fakes. Every member has a harmless default, so an engine routine can
// run in memory with the table untouched.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameModel.h"
#include "engine/ShowMessage.h"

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

  // Message box and timed notice (kind as the message box defines it). The
  // engine's ShowGameMessage comes here; tests may answer in its place.
  std::function<int(const std::string& text, int kind)> ShowMessage = [](const std::string& text, int kind) {
    return ShowGameMessage(text, kind);
  };
  // The windows behind ShowGameMessage: the timed notice and the modal box
  // (1 for Button1, 2 for Button2, Esc or a close).
  std::function<void(const std::string& text, int milliseconds)> ShowNotice = [](const std::string&, int) {};
  std::function<int(const std::string& text, int kind)> RunMessageBox = [](const std::string&, int) { return 1; };

  // Player labels of the board (names of sides 1 and 2).
  std::function<void()> ShowPlayerNames = [] {};

  // Data: re-reads the default computer-player profile ("Expert").
  std::function<void()> ReloadDefaultProfile = [] {};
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
};

extern EngineOps Ops;

}  // namespace engine
