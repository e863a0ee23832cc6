// A socket component as an owner uses it, with every event recorded.
#pragma once

#include <string>
#include <vector>

#include "net/Sockets.h"
#include "support/Patience.h"

namespace nettest {

struct RecordedClient {
  explicit RecordedClient(int port, const std::string& host = "127.0.0.1");
  void Connect() { socket.SConnect(); }
  bool WaitConnected(int timeoutMs = testsupport::kPatienceMs);
  bool WaitClosed(int timeoutMs = testsupport::kPatienceMs);

  net::TSockets socket;
  int connects = 0;
  int closes = 0;
  std::vector<int> errors;
  std::vector<std::string> errorTexts;
  // Events in order: "connect", "close", "error <n>", "data".
  std::vector<std::string> events;
  std::string received;
  // Reads its data on each read event (GetText) unless cleared.
  bool readOnEvent = true;
};

}  // namespace nettest
