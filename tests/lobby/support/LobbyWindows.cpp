/*
 * Sets up the connected lobby that the window tests drive. Order matters: OpenLobby installs the
 * recorders before it creates the window, the test then adds its players, and ShowLobby refreshes
 * the lists from them. The recorders hold references to the caller's two vectors, so those must
 * outlive the traffic.
 */
#include "lobby/support/LobbyWindows.h"

#include <cstdlib>

#include "engine/Folders.h"
#include "engine/Operations.h"
#include "lobby/Install.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Windows.h"
#include "net/Outgoing.h"
#include "ui_Dlgserv.h"

namespace testing_support {

void AddLobbyPlayer(const std::string& name, int state, double elo, int experience, const char* info) {
  auto r = std::make_shared<lobby::Tclient>();
  r->State = state;
  r->Elo = elo;
  r->Experience = experience;
  r->Info = info;
  // The full list is keyed by the upper-case name, the shown list by the name as given.
  lobby::AllPlayers.Append(lobby::UpperCase(name), r);
  if (lobby::IsShownState(state)) lobby::ShownPlayers.Append(name, r);
}

void RecordLobbyTraffic(std::vector<std::string>& sent, std::vector<std::string>& shown) {
  engine::ProgramFolder = std::getenv("DICEBROOK_PROGRAM_DIR");
  net::ServerList = {{"Local", "127.0.0.1", 5000}};
  net::Outgoing.Command = [&sent](const std::string& text) { sent.push_back(text); };
  net::Outgoing.Raw = [&sent](const std::string& text) { sent.push_back(text); };
  engine::Ops.ShowMessage = [&shown](const std::string& text, int) {
    shown.push_back(text);
    return 1;
  };
}

void ConnectedLobbyTest::OpenLobby() {
  net::Connected = 1;
  RecordLobbyTraffic(sent, shown);
  lobby = lobby::CreateLobby(nullptr, {"dicebrook"});
  lobby->ui->Edit1->setText("Me");
}

void ConnectedLobbyTest::ShowLobby() {
  net::Windows.RefreshLobbyLists();
  lobby->show();
}

void ConnectedLobbyTest::TearDown() {
  // The window goes first, while the connection state it was opened with is still in place.
  delete lobby;
  net::Connected = 0;
  net::Windows = net::ClientWindows{};
  LobbyTest::TearDown();
}

}  // namespace testing_support
