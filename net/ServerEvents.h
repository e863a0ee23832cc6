// The board window's handlers of its server socket (Sockets1): the
// connection made, data, errors, and the loss of the connection, which
// resets the whole online state and leaves the lobby or the board window.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Members.h"

namespace net {

class TSockets;

// What the loss of the connection does to windows that are not the
// network's own; set by the lobby, the card code and the message store.
struct ServerSocketOps {
  // The lobby's connection page comes back: Panel7 and Panel1 hidden,
  // ComboBox1, Edit1, Edit2, CheckBox4, Button1 and Button2 enabled, Label20
  // empty.
  std::function<void()> ResetConnectionPage = [] {};
  std::function<void()> ClearMessageStoreLoaded = [] {};
  std::function<void()> SetOwnCardFlag = [] {};
  // Ends the lobby's modal run with this result.
  std::function<void(int result)> CloseLobby = [](int) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_SERVERSOCKETOPS_MEMBERS(X) \
  X(ResetConnectionPage) X(ClearMessageStoreLoaded) X(SetOwnCardFlag) X(CloseLobby)
DICEBROOK_MEMBER_LIST(ServerSocketOps, DICEBROOK_SERVERSOCKETOPS_MEMBERS);

extern ServerSocketOps SocketOps;

inline constexpr int kMsgConnectionLost = 70;
inline constexpr int kLobbyResultConnectionLost = 2;

void Sockets1SessionConnected(TSockets& sender, int socket);
void Sockets1DataAvailable(TSockets& sender, int socket);
void Sockets1ErrorOccurred(TSockets& sender, int error, const std::string& text);
void Sockets1SessionClosed(TSockets& sender, int socket);

// Gives the socket the four handlers and makes it the program's server
// socket.
void BindServerSocket(TSockets& socket);
// Joins the dispatcher and the command builders to the transport: control
// messages go to DispatchServerMessage, commands to SendCommand and SendRaw.
void InstallNetworkClient();

}  // namespace net
