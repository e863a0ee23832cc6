// A recording stand-in for the windows, the message box and the transport:
// every call the dispatcher or a command builder makes is appended to
// `calls` ("AddChatMessage 2 (Bob)hi"), every command to `sent`, every box
// to `boxes`. Answers of questions come from `answers` (default 2, "no").
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/GameState.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/Windows.h"

namespace testing_support {

struct Box {
  std::string Text;
  int Kind;
  bool operator==(const Box&) const = default;
};

struct NetRecorder {
  std::vector<std::string> calls;
  std::vector<std::string> sent;
  std::vector<Box> boxes;
  std::deque<int> answers;
  std::map<int, std::string> messages;
  std::int64_t tick = 1000000;
  bool lobbyVisible = true;
  bool chatVisible = true;
  bool resultDialogOpen = false;
  bool newMatchButton = false;
  bool unfinishedDialogOpen = false;
  bool invitationCardShown = false;
  int lobbySort = 0;
  int chatSort = 0;

  // Installs the recorder and resets every program-wide value it touches.
  void Install();
  bool Called(const std::string& call) const;
  int Count(const std::string& call) const;
};

// The texts of a player list, in order.
std::vector<std::string> Names(const lobby::PlayerList& list);

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override { rec.Install(); }
  void TearDown() override { rec.Install(); }
  // Each message as the control queue gives it (the "#" removed).
  void Dispatch(std::initializer_list<std::string> messages) {
    for (const std::string& m : messages) net::DispatchServerMessage(m);
  }
  NetRecorder rec;
};

}  // namespace testing_support
