// Connects the network client's pieces: the command builders and the
// dispatcher send through the transport, and the control queue hands its
// messages to the dispatcher.
#pragma once

namespace net {

void InstallNetworkClient();

}  // namespace net
