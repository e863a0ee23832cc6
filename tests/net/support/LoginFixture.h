// The network fixture with the login's windows recorded too: every call is
// appended to `rec.calls` ("CloseLobby 4"), the traced lines to `traced`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/FirstConnection.h"
#include "net/Login.h"
#include "net/support/NetFixture.h"

namespace testing_support {

class LoginTest : public NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool socketOpen = true;
  // What the verification dialog answers.
  std::optional<std::string> verification;
  std::vector<std::string> traced;
  // Timers armed by the login, in order; Fire runs the last one.
  std::vector<std::function<void()>> timers;
  void FireLastTimer() {
    auto due = timers.back();
    due();
  }
};

}  // namespace testing_support
