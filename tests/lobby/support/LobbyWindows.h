// What the lobby's window tests share: a player added as the dispatcher
// adds one, and the commands and message boxes of the program recorded.
#pragma once

#include <string>
#include <vector>

#include "lobby/Dlgserv.h"
#include "lobby/base/Players.h"
#include "lobby/support/LobbyFixture.h"

namespace testing_support {

void AddLobbyPlayer(const std::string& name, int state, double elo = 1500, int experience = 0,
                    const char* info = "M TFR");

// Commands (through the program's outgoing path) and message box texts
// (every box answered yes) go into the two lists; one local server.
void RecordLobbyTraffic(std::vector<std::string>& sent, std::vector<std::string>& shown);

// The lobby window connected as "Me", its traffic recorded: a test opens it,
// adds its players and shows it.
class ConnectedLobbyTest : public LobbyTest {
 protected:
  void OpenLobby();
  // The lists refreshed from the players added, the window shown.
  void ShowLobby();
  void TearDown() override;

  lobby::TServDlg* lobby = nullptr;
  std::vector<std::string> sent, shown;
};

}  // namespace testing_support
