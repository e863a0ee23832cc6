// Lobby routines that send commands or reach a window: the preview request
// of a match, the position sent when a match breaks off, the opening of a
// web page and the lobby's counters.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "components/DialogFont.h"
#include "platform/base/Members.h"

namespace lobby {

// Set while a preview request waits for "SetPos:" or "SeePos:".
extern bool PreviewPending;
// The player an operator chose to follow (console code 5); empty otherwise.
extern std::string OperatorWatchedPlayer;

struct PreviewHeader {
  std::string Player1, Player2, Score1, Score2, Length;
  bool operator==(const PreviewHeader&) const = default;
};

// What these routines need of windows and of the game relay.
struct ActionOps {
  // The match preview: "&Rafraichir" off, the line and the header given.
  std::function<void(const std::string& line, const PreviewHeader& header)> ShowPreview =
      [](const std::string&, const PreviewHeader&) {};
  std::function<bool()> ResultDialogOpen = [] { return false; };
  // SendSavePosition with the mid-move flag.
  std::function<void()> SendMidMovePosition = [] {};
  // Starts the browser on an address; false when that failed.
  std::function<bool(const std::string& address)> OpenUrlInBrowser = [](const std::string&) { return false; };
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_ACTIONOPS_MEMBERS(X) \
  X(ShowPreview) X(ResultDialogOpen) X(SendMidMovePosition) X(OpenUrlInBrowser)
DICEBROOK_MEMBER_LIST(ActionOps, DICEBROOK_ACTIONOPS_MEMBERS);

extern ActionOps Actions;

// Asks the server for a match's position and fills the preview's header;
// nothing while a request is pending or for a placeholder line.
void WatchMatch(std::string_view line);
void SendMidMovePosition();
// Asks first (message 316); message 317 when the browser did not start.
// Only http and https addresses are opened.
void OpenWebPage(std::string_view address);
// The lobby's windows take the one dialog font of the program.
using components::SetDialogFont;
// Message 186 with the number of players and of live matches.
std::string LobbyCounterText();

}  // namespace lobby
