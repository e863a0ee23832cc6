/*
 * Puts the login code into a known state for each test and replaces its windows with lambdas that
 * log calls or give preset answers. SetUp lays this over the network fixture, and both share the
 * recorder rec, so login and network calls land in one ordered list. TearDown empties the login's
 * hooks before the base fixture cleans up.
 */
#include "net/support/LoginFixture.h"

#include "engine/Settings.h"

namespace testing_support {

void LoginTest::SetUp() {
  // Has to come first: Install replaces engine::Game as a whole, which would undo the
  // ProtocolVersion set below.
  NetTest::SetUp();
  net::ResetLogin();
  socketOpen = true;
  verification.reset();
  traced.clear();
  timers.clear();
  net::Connecting = false;
  net::LoginName = "Me";
  net::LoginPassword = "pw";
  net::LocalAddress = "127.0.0.1";
  engine::Settings::Net::IdPub.clear();
  engine::Game.ProtocolVersion = 8;

  net::LoginWindows& ui = net::LoginUi;
  ui = net::LoginWindows{};
  auto record = [this](const char* name) { return [this, name] { rec.calls.push_back(name); }; };
  ui.EnableConnectionPage = record("EnableConnectionPage");
  ui.EnableCancelButton = [this](bool on) { rec.calls.push_back(std::string("EnableCancelButton ") + (on ? "1" : "0")); };
  ui.CloseLobby = [this](int r) { rec.calls.push_back("CloseLobby " + std::to_string(r)); };
  ui.InstallExceptionHandler = record("InstallExceptionHandler");
  ui.DisableMatchSortButton = record("DisableMatchSortButton");
  ui.OwnCardRequested = [this](std::int64_t tick) { rec.calls.push_back("OwnCardRequested " + std::to_string(tick)); };
  ui.RepaintLobby = record("RepaintLobby");
  ui.RequestRatingList = record("RequestRatingList");
  ui.SetLobbyCaption = [this](const std::string& c) { rec.calls.push_back("SetLobbyCaption " + c); };
  ui.ServerName = [] { return std::string("Practice"); };
  ui.RunVerification = [this] {
    rec.calls.push_back("RunVerification");
    return verification;
  };
  ui.CloseBoardWindow = record("CloseBoardWindow");
  ui.ScreenWidth = [] { return 800; };
  ui.BoardSkinLetter = [] { return '2'; };
  ui.ServerSocketOpen = [this] { return socketOpen; };
  ui.CloseServerSocket = [this] {
    rec.calls.push_back("CloseServerSocket");
    socketOpen = false;
  };
  ui.TraceMessage = [this](const std::string& line) { traced.push_back(line); };
  // The delay is dropped and the callback only stored, so a test decides when the timer is due.
  ui.StartTimer = [this](int, std::function<void()> due) { timers.push_back(std::move(due)); };

  net::FirstConnectionUi = net::FirstConnectionScreens{};
  net::FirstConnectionUi.ShowWelcome = [this] {
    rec.calls.push_back("ShowWelcome");
    return 2;
  };
}

void LoginTest::TearDown() {
  // The lambdas hold this, so they are removed while the fixture still exists.
  net::LoginUi = net::LoginWindows{};
  net::FirstConnectionUi = net::FirstConnectionScreens{};
  net::ResetLogin();
  NetTest::TearDown();
}

}  // namespace testing_support
