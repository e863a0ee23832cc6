// What the board window's start-up and life cycle reach in other windows
// and services: the first-connection flow, the long-lived dialogs, the
// lobby, sounds, the bear-off table, the receive path. Each member has a
// harmless default; the program's installation fills them in, and tests
// replace them.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Members.h"

class QString;
class QWidget;

namespace board {

// DATA/SOUND.DAT of the program folder into memory, and out again with the
// audio device.
void LoadProgramSounds();
void FreeProgramSounds();

struct StartUpParts {
  // The welcome screen and first-connection wizard; sets [Net] Login when
  // the user signs up or logs in.
  std::function<void()> RunFirstConnection = [] {};
  // The settings file has been read.
  std::function<void()> SettingsLoaded = [] {};
  // The language is settled and its message table has been read.
  std::function<void()> MessagesLoaded = [] {};
  std::function<void()> LoadSounds = [] { LoadProgramSounds(); };
  std::function<void()> FreeSounds = [] { FreeProgramSounds(); };
  std::function<void()> LoadBearOffTable = [] {};
  std::function<void()> FreeBearOffTable = [] {};
  // The long-lived dialogs of the third stage after the timed notice:
  // history, preview, preferences, lobby, connection log, Elo calculator,
  // card, banner and chat, with their settings restored.
  std::function<void(QWidget* board)> CreateDialogs = [](QWidget*) {};
  // The board window goes: the receive rings are freed.
  std::function<void()> FreeMessageRings = [] {};
  // Dispatches what the socket handler left in the control ring.
  std::function<void()> ProcessServerQueue = [] {};
  // The lobby's news ticker (Timer4).
  std::function<void()> TickerStep = [] {};
  // Shows the lobby modally; its modal result (1 starts a match).
  std::function<int(QWidget* board)> RunLobby;
  // An opponent is set and the client is connected: closing stops the match.
  std::function<bool()> MatchInProgress = [] { return false; };
  std::function<void()> StopMatch = [] {};
  // A socket can be opened (the network library is there).
  std::function<bool()> SocketsAvailable;
  // The platform's plain message box for a fatal start-up condition.
  std::function<void(const QString& text)> ShowFatal;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_STARTUPPARTS_MEMBERS(X) \
  X(RunFirstConnection) X(SettingsLoaded) X(MessagesLoaded) X(LoadSounds) X(FreeSounds) X(LoadBearOffTable) \
  X(FreeBearOffTable) X(CreateDialogs) X(FreeMessageRings) X(ProcessServerQueue) X(TickerStep) X(RunLobby) \
  X(MatchInProgress) X(StopMatch) X(SocketsAvailable) X(ShowFatal)
DICEBROOK_MEMBER_LIST(StartUpParts, DICEBROOK_STARTUPPARTS_MEMBERS);

extern StartUpParts Parts;

// The lobby's stand-in until the lobby window exists: says so and ends the
// program.
int LobbyNotAvailable(QWidget* board);
void ShowFatalMessage(const QString& text);

}  // namespace board
