// Where the command builders and the dispatcher hand their commands: to the
// transport's SendCommand and SendRaw, or to a test's recorder.
#pragma once

#include <functional>
#include <string>

#include "platform/base/Members.h"

namespace net {

struct OutgoingPath {
  // One message; the transport escapes "|", cuts it and appends the bar.
  std::function<void(const std::string& text)> Command = [](const std::string&) {};
  // Bytes sent as they stand.
  std::function<void(const std::string& bytes)> Raw = [](const std::string&) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_OUTGOINGPATH_MEMBERS(X) \
  X(Command) X(Raw)
DICEBROOK_MEMBER_LIST(OutgoingPath, DICEBROOK_OUTGOINGPATH_MEMBERS);

extern OutgoingPath Outgoing;

}  // namespace net
