// Resets the lobby's lists, preferences and hooks around each test, with a
// small message table: message n reads "m<n>" unless a test sets its text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/GameState.h"
#include "lobby/base/Hooks.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"

namespace testing_support {

// Installs the fake message table and clears the lobby's state.
void ResetLobbyState(std::map<int, std::string>& messages);

class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLobbyState(messages); }
  void TearDown() override { ResetLobbyState(messages); }
  std::map<int, std::string> messages;
};

}  // namespace testing_support
