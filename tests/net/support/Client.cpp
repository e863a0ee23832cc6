/*
 * Wires a socket component's events to counters and an ordered log, which the wait functions poll
 * until a state is reached.
 */
#include "net/support/Client.h"

#include "net/support/PracticeServer.h"

namespace nettest {

// The handlers capture this, so the object must not be copied or moved.
RecordedClient::RecordedClient(int port, const std::string& host) {
  socket.IPAddr = host;
  socket.Port = std::to_string(port);
  socket.OnSessionConnected = [this](net::TSockets& s, int fd) {
    s.SocketHandle = fd;
    ++connects;
    events.push_back("connect");
  };
  socket.OnDataAvailable = [this](net::TSockets& s, int) {
    if (!readOnEvent) return;
    received += s.GetText();
    // Neighbouring reads merge into one entry, since their number depends on how the stream
    // arrives.
    if (events.empty() || events.back() != "data") events.push_back("data");
  };
  socket.OnSessionClosed = [this](net::TSockets& s, int) {
    ++closes;
    events.push_back("close");
    s.SDisconnect();
  };
  socket.OnErrorOccurred = [this](net::TSockets&, int error, const std::string& text) {
    errors.push_back(error);
    errorTexts.push_back(text);
    events.push_back("error " + std::to_string(error));
  };
}

bool RecordedClient::WaitConnected(int timeoutMs) {
  // An error ends the wait early; only a connect makes the result true.
  return WaitUntil([this] { return connects > 0 || !errors.empty(); }, timeoutMs) && connects > 0;
}

bool RecordedClient::WaitClosed(int timeoutMs) {
  return WaitUntil([this] { return closes > 0; }, timeoutMs);
}

}  // namespace nettest
