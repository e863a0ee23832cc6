/*
 * Plugs three forwarding lambdas into the shared hook objects, so senders and queue need only
 * those hooks; calling it again reassigns them.
 */
#include "net/Install.h"

#include "net/Dispatcher.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"

namespace net {

void InstallNetworkClient() {
  Outgoing.Command = [](const std::string& text) { SendCommand(text); };
  Outgoing.Raw = [](const std::string& bytes) { SendRaw(bytes); };
  QueueOps.DispatchServerMessage = [](const std::string& message) { DispatchServerMessage(message); };
}

}  // namespace net
