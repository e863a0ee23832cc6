#include "net/ServerEvents.h"

#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Operations.h"
#include "engine/Messages.h"
#include "engine/PlayerFiles.h"
#include "engine/ShowMessage.h"
#include "lobby/base/Players.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Login.h"
#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "net/Relay.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"

namespace net {

ServerSocketOps SocketOps;

namespace {
// The teardown of a lost connection runs once per connection, also when
// its notice lets the loop run into further events.
bool connectionLive = false;
}  // namespace

void Sockets1SessionConnected(TSockets& sender, int socket) {
  Connected = 1;
  sender.SocketHandle = socket;
  LocalAddress = sender.GetLocalAddress(socket).substr(0, kLocalAddressMax);
  // What an earlier connection left unfinished is no part of this one.
  ResetReceiveState();
  connectionLive = true;
}

void Sockets1DataAvailable(TSockets&, int) { ServerDataAvailable(); }

void Sockets1ErrorOccurred(TSockets&, int, const std::string& text) {
  Connected = 0;
  // A connection that could not be made ends the lobby's wait for it.
  if (!connectionLive) Connecting = false;
  TraceError("Master Socket :" + text);
}

void Sockets1SessionClosed(TSockets& sender, int) {
  if (!connectionLive) return;
  connectionLive = false;
  Connected = 0;
  engine::ShowGameMessage(engine::MsgText(kMsgConnectionLost), engine::kMsgKindInformation);

  engine::CreateStatisticsFiles();
  engine::Game.RemoteSide = engine::kNoSide;
  engine::Game.Spectator = false;
  engine::LeaveMatch();
  engine::SetGamePhase(engine::Game.GamePhase);
  if (sender.SocketHandle != -1) sender.SDisconnect();
  ResetReceiveState();
  ResetLogin();

  SocketOps.ResetConnectionPage();
  lobby::AllPlayers.Clear();
  lobby::ReceivedInvitations.Clear();
  lobby::SentInvitations.Clear();
  lobby::UnfinishedMatches.clear();
  lobby::LiveMatches.clear();
  lobby::RankingLines.clear();
  lobby::StoredMessageLines.clear();
  lobby::ShownPlayers.Clear();
  lobby::UnfinishedOpponents.clear();
  // The server grants an operator level to one connection.
  OperatorLevel = 0;
  SocketOps.ClearMessageStoreLoaded();
  SocketOps.SetOwnCardFlag();
  Connecting = false;
  Connected = 0;
  if (engine::Ops.LobbyVisible()) {
    SocketOps.CloseLobby(kLobbyResultConnectionLost);
  } else {
    engine::Ops.CloseBoardWindow();
  }
}

void BindServerSocket(TSockets& socket) {
  socket.Buffered = true;
  socket.OnSessionConnected = Sockets1SessionConnected;
  socket.OnDataAvailable = Sockets1DataAvailable;
  socket.OnErrorOccurred = Sockets1ErrorOccurred;
  socket.OnSessionClosed = Sockets1SessionClosed;
  ServerSocket = &socket;
}

void InstallNetworkClient() {
  QueueOps.DispatchServerMessage = DispatchServerMessage;
  Outgoing.Command = [](const std::string& text) { SendCommand(text); };
  Outgoing.Raw = [](const std::string& bytes) { SendRaw(bytes); };
  InstallGameRelay();
}

}  // namespace net
