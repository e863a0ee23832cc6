// The program's server socket as the board window wires it: reads go to
// the receive path, the socket is handed over on connection.
#pragma once

#include <memory>

#include "net/Sockets.h"
#include "support/Patience.h"

namespace nettest {

struct ServerLink {
  explicit ServerLink(int port);
  ~ServerLink();
  bool WaitReady(int timeoutMs = testsupport::kPatienceMs);

  net::TSockets socket;
  bool ready = false;
  int closes = 0;
};

}  // namespace nettest
