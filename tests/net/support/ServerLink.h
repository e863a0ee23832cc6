// The program's server socket as the board window wires it: reads go to
// the receive path, the socket is handed over on connection.
#pragma once

#include <memory>

#include "net/Sockets.h"

namespace nettest {

struct ServerLink {
  explicit ServerLink(int port);
  ~ServerLink();
  bool WaitReady(int timeoutMs = 10000);

  net::TSockets socket;
  bool ready = false;
  int closes = 0;
};

}  // namespace nettest
