/*
 * Connects a socket to a loopback port and publishes it as net::ServerSocket for the receive code.
 * Handlers and pointer are both set before SConnect, so an event cannot find them missing.
 */
#include "net/support/ServerLink.h"

#include "net/Connection.h"
#include "net/ServerProtocol.h"
#include "net/support/PracticeServer.h"

namespace nettest {

ServerLink::ServerLink(int port) {
  socket.IPAddr = "127.0.0.1";
  socket.Port = std::to_string(port);
  socket.OnSessionConnected = [](net::TSockets& s, int fd) {
    s.SocketHandle = fd;
    net::Connected = 1;
    net::ResetReceiveState();
  };
  socket.OnDataSend = [this](net::TSockets&, int) { ready = true; };
  socket.OnDataAvailable = [](net::TSockets&, int) { net::ServerDataAvailable(); };
  socket.OnSessionClosed = [this](net::TSockets& s, int) {
    ++closes;
    net::Connected = 0;
    s.SDisconnect();
  };
  net::ServerSocket = &socket;
  socket.SConnect();
}

// The global points at a member of this object, so it must be cleared before that member is
// destroyed.
ServerLink::~ServerLink() {
  socket.SDisconnect();
  net::ServerSocket = nullptr;
}

bool ServerLink::WaitReady(int timeoutMs) {
  return WaitUntil([this] { return ready; }, timeoutMs);
}

}  // namespace nettest
