// The welcome screen and the wizard as RunFirstConnection drives them, on a
// settings file of a test folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "net/support/LoginFixture.h"
#include "support/TempFolder.h"

using namespace net;

namespace {

using Strings = std::vector<std::string>;

// A stand-in for the system's protection: reversible, never the clear text.
std::optional<std::string> Protect(std::string_view clear) {
  // The prefix marks a value as protected; after it come the bytes in reverse order with bit 0x20
  // flipped, so "pw" becomes "P1:WP".
  std::string out = "P1:";
  for (auto it = clear.rbegin(); it != clear.rend(); ++it) out += static_cast<char>(*it ^ 0x20);
  return out;
}
std::optional<std::string> Unprotect(std::string_view stored) {
  // A value without the prefix gives nullopt, which keeps it apart from a protected empty
  // password: that one is "P1:" and comes back as "".
  if (!stored.starts_with("P1:")) return std::nullopt;
  stored.remove_prefix(3);
  std::string out;
  // Flipping the same bit twice restores it, so walking backwards once more with the same XOR
  // undoes Protect.
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) out += static_cast<char>(*it ^ 0x20);
  return out;
}

}  // namespace

class FirstConnectionTest : public testing_support::LoginTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, so that the values and callbacks set below have the last word.
    LoginTest::SetUp();
    engine::DataFolder = folder.path();
    engine::Ops.ProtectSecret = Protect;
    engine::Ops.UnprotectSecret = Unprotect;
    SavePassword = false;
    // Server 0 and language 1 differ from what the first test stores (1 and 3), so finding those
    // afterwards shows that they were read from the file.
    ServerIndex = 0;
    ServerList = {{"One", "127.0.0.1", 5000}, {"Two", "127.0.0.1", 5001}};
    engine::Settings::Display::Langage = 1;

    FirstConnectionScreens& ui = FirstConnectionUi;
    // These helpers build callbacks that log their name, and the argument if there is one, in
    // rec.calls. The tests compare that list, so the order of the screen calls is checked too.
    auto record = [this](const char* name) { return [this, name] { rec.calls.push_back(name); }; };
    auto recordText = [this](const char* name) {
      return [this, name](const std::string& t) { rec.calls.push_back(std::string(name) + " " + t); };
    };
    auto recordInt = [this](const char* name) {
      return [this, name](int n) { rec.calls.push_back(std::string(name) + " " + std::to_string(n)); };
    };
    ui.Create = record("Create");
    ui.Free = record("Free");
    ui.SelectLanguage = recordInt("SelectLanguage");
    ui.SetWizardServer = recordInt("SetWizardServer");
    ui.SetWizardLogin = [this](const std::string& n, const std::string& p) {
      rec.calls.push_back("SetWizardLogin " + n + " " + p);
    };
    ui.WizardNickname = [] { return std::string("Zoe"); };
    ui.WizardPassword = [] { return std::string("zz9"); };
    // The busy flag is read at the moment of the call, so the log shows whether it was set while
    // the screen was up. The result is read through this, so a test can still change welcomeResult
    // after SetUp.
    ui.ShowWelcome = [this] {
      rec.calls.push_back(std::string("ShowWelcome busy=") + (engine::GameStepBusy ? "1" : "0"));
      return welcomeResult;
    };
    ui.LobbyExists = [this] { return lobbyExists; };
    ui.LobbyServerIndex = [] { return 1; };
    ui.SetLobbyServerIndex = recordInt("SetLobbyServerIndex");
    ui.LobbyNicknameField = [this] { return lobbyNickname; };
    ui.LobbyPasswordField = [] { return std::string("lobbypw"); };
    // The setter also changes lobbyNickname, so a later read through LobbyNicknameField sees the
    // new text.
    ui.SetLobbyNicknameField = [this](const std::string& t) {
      lobbyNickname = t;
      rec.calls.push_back("SetLobbyNicknameField " + t);
    };
    ui.SetLobbyPasswordField = recordText("SetLobbyPasswordField");
    ui.FocusConnectButton = record("FocusConnectButton");
    ui.FocusPasswordField = record("FocusPasswordField");
    ui.SetAskPasswordBox = [this](bool on) { rec.calls.push_back(std::string("SetAskPasswordBox ") + (on ? "1" : "0")); };
    ui.SyncColourButtons = record("SyncColourButtons");
  }

  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is written out before RunFirstConnection is called; binary mode keeps the \r\n as given.
  void WriteSettings(const std::string& text) { std::ofstream(engine::SettingsPath(), std::ios::binary) << text; }
  std::string SettingsText() {
    std::ifstream in(engine::SettingsPath(), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  TempFolder folder;
  // With 5 the wizard's nickname and password are taken over; with 2 they are not.
  int welcomeResult = 2;
  bool lobbyExists = false;
  std::string lobbyNickname;
};

TEST_F(FirstConnectionTest, AtStartUpTheWizardShowsWhatWasTypedLastTime) {
  WriteSettings("[Net]\r\nLogintemp=Ann\r\nPasstemp=" + *Protect("s3cret") +
                "\r\nLogin=Old\r\nDefaultServer=1\r\n[Display]\r\nLangage=3\r\n");
  RunFirstConnection(true);
  // The wizard gets Logintemp and the unprotected Passtemp, not Login. It still shows language 1,
  // the value from before the run, although the file holds 3.
  EXPECT_EQ(rec.calls, (Strings{"Create", "SelectLanguage 1", "SetWizardLogin Ann s3cret", "ShowWelcome busy=1",
                                "Free"}));
  EXPECT_FALSE(engine::GameStepBusy);
  // Nothing was registered: the stored login stays, and is taken up.
  EXPECT_EQ(LoginName, "Old");
  // The file has no Pass entry, so Old comes without a password.
  EXPECT_EQ(LoginPassword, "");
  EXPECT_EQ(ServerIndex, 1);
  EXPECT_EQ(engine::Settings::Display::Langage, 3);
  EXPECT_EQ(lobby::Prefs.Language, 3);
}

TEST_F(FirstConnectionTest, ARegisteredAccountIsStoredProtectedWithoutALobby) {
  WriteSettings("[Net]\r\nLogin=\r\n");
  welcomeResult = 5;
  RunFirstConnection(true);
  EXPECT_EQ(LoginName, "Zoe");
  EXPECT_EQ(LoginPassword, "zz9");
  EXPECT_EQ(engine::Settings::Net::Login, "Zoe");
  const std::string text = SettingsText();
  EXPECT_NE(text.find("Login=Zoe"), std::string::npos);
  EXPECT_EQ(text.find("zz9"), std::string::npos);  // never in clear
  // The prefix shows that the password went through Protect on its way to the file.
  EXPECT_NE(text.find("Pass=P1:"), std::string::npos);
  EXPECT_EQ(engine::Settings::Display::Langage, 2);  // none stored: English
}

TEST_F(FirstConnectionTest, AfterNoAccountTheLobbyTakesTheWizardsLogin) {
  lobbyExists = true;
  lobbyNickname = "Typo";
  welcomeResult = 5;
  // One server is left while the file asks for index 4, so the lobby is set to index 0 below.
  ServerList.resize(1);
  WriteSettings("[Net]\r\nLogin=Me\r\nDefaultServer=4\r\n");
  RunFirstConnection(false);
  // Typo, lobbypw and server 1 go from the lobby's fields into the wizard; after result 5 Zoe and
  // zz9 go back, before Free. Login=Me is not filled in, as the field already holds a nickname.
  // SavePassword is false, hence SetAskPasswordBox 1.
  EXPECT_EQ(rec.calls, (Strings{"Create", "SelectLanguage 1", "SetWizardServer 1", "SetWizardLogin Typo lobbypw",
                                "ShowWelcome busy=1", "SetLobbyNicknameField Zoe", "SetLobbyPasswordField zz9",
                                "Free", "SyncColourButtons", "SetAskPasswordBox 1", "SetLobbyServerIndex 0"}));
  // The file is the wizard's business here.
  EXPECT_EQ(SettingsText().find("Zoe"), std::string::npos);
}

TEST_F(FirstConnectionTest, AnEmptyLobbyNicknameIsFilledFromTheSettings) {
  lobbyExists = true;
  WriteSettings("[Net]\r\nLogin=Me\r\nPass=" + *Protect("pw") + "\r\nDefaultServer=1\r\n");
  SavePassword = true;
  RunFirstConnection(false);
  // The wizard's own calls come before these six and are left out of the comparison.
  const Strings tail(rec.calls.end() - 6, rec.calls.end());
  EXPECT_EQ(tail, (Strings{"SetLobbyNicknameField Me", "SetLobbyPasswordField pw", "FocusConnectButton",
                           "SyncColourButtons", "SetAskPasswordBox 0", "SetLobbyServerIndex 1"}));

  // Asked at every start: the password field is emptied and gets the focus,
  // unless the nickname is a hidden one.
  for (const std::string login : {"Me", ">Op"}) {
    rec.calls.clear();
    // The run before put a nickname into the field; it has to be empty again for the one in the
    // settings to be filled in.
    lobbyNickname.clear();
    SavePassword = false;
    WriteSettings("[Net]\r\nLogin=" + login + "\r\n");
    RunFirstConnection(false);
    // recordText puts a space between name and text, so an emptied field is logged as the name
    // with a trailing space.
    EXPECT_EQ(rec.Count("SetLobbyPasswordField "), 1) << login;
    EXPECT_EQ(rec.Called("FocusPasswordField"), login == "Me") << login;
  }
}
