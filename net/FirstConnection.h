// The identification flow for a user without a usable nickname: the
// welcome screen and the sign-up wizard, shown at start-up when no nickname
// is stored, and after the server's "Err:1" (no such account).
#pragma once

#include <functional>
#include <string>

#include "platform/base/Members.h"

namespace net {

// What RunFirstConnection asks of the welcome screen (TPresDlg), the three
// forms of the sign-up wizard (TForm1 to TForm3) and the lobby window. The
// windows fill it; every member has a harmless default (no screens: the
// welcome screen answers 2, nothing done).
struct FirstConnectionScreens {
  // Makes the welcome screen and the wizard's forms, and frees them.
  std::function<void()> Create = [] {};
  std::function<void()> Free = [] {};
  // The welcome screen's language button: 1 French, 2 English, 3 Spanish.
  std::function<void(int language)> SelectLanguage = [](int) {};
  // The wizard's server choice (ComboBox1 index), nickname and password
  // (TForm1.Edit1, Edit2).
  std::function<void(int index)> SetWizardServer = [](int) {};
  std::function<void(const std::string& nickname, const std::string& password)> SetWizardLogin =
      [](const std::string&, const std::string&) {};
  std::function<std::string()> WizardNickname = [] { return std::string(); };
  std::function<std::string()> WizardPassword = [] { return std::string(); };
  // Shows the welcome screen modally; 5 when an account was registered or
  // identified.
  std::function<int()> ShowWelcome = [] { return 2; };

  // The lobby window (TServDlg), when it exists.
  std::function<bool()> LobbyExists = [] { return false; };
  std::function<int()> LobbyServerIndex = [] { return 0; };  // ComboBox1
  std::function<void(int index)> SetLobbyServerIndex = [](int) {};
  std::function<std::string()> LobbyNicknameField = [] { return std::string(); };  // Edit1
  std::function<std::string()> LobbyPasswordField = [] { return std::string(); };  // Edit2
  std::function<void(const std::string& text)> SetLobbyNicknameField = [](const std::string&) {};
  std::function<void(const std::string& text)> SetLobbyPasswordField = [](const std::string&) {};
  // Active control: the connect button "&Connexion" (Button1) or Edit2.
  std::function<void()> FocusConnectButton = [] {};
  std::function<void()> FocusPasswordField = [] {};
  // "Demander le mot de passe à chaque lancement" (CheckBox4).
  std::function<void(bool checked)> SetAskPasswordBox = [](bool) {};
  // The preferences' colour buttons follow the stored colour choice.
  std::function<void()> SyncColourButtons = [] {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_FIRSTCONNECTIONSCREENS_MEMBERS(X) \
  X(Create) X(Free) X(SelectLanguage) X(SetWizardServer) X(SetWizardLogin) X(WizardNickname) \
  X(WizardPassword) X(ShowWelcome) X(LobbyExists) X(LobbyServerIndex) X(SetLobbyServerIndex) \
  X(LobbyNicknameField) X(LobbyPasswordField) X(SetLobbyNicknameField) X(SetLobbyPasswordField) \
  X(FocusConnectButton) X(FocusPasswordField) X(SetAskPasswordBox) X(SyncColourButtons)
DICEBROOK_MEMBER_LIST(FirstConnectionScreens, DICEBROOK_FIRSTCONNECTIONSCREENS_MEMBERS);

extern FirstConnectionScreens FirstConnectionUi;

// Runs the welcome screen and the wizard; `atStartUp` is true when the
// board window's creation found no stored nickname. Afterwards LoginName,
// LoginPassword, ServerIndex and the language come from the settings file.
void RunFirstConnection(bool atStartUp);

}  // namespace net
