// Where the command builders and the dispatcher hand their commands: to the
// transport's SendCommand and SendRaw, or to a test's recorder.
#pragma once

#include <functional>
#include <string>

namespace net {

struct OutgoingPath {
  // One message; the transport escapes "|", cuts it and appends the bar.
  std::function<void(const std::string& text)> Command = [](const std::string&) {};
  // Bytes sent as they stand.
  std::function<void(const std::string& bytes)> Raw = [](const std::string&) {};
};

extern OutgoingPath Outgoing;

}  // namespace net
