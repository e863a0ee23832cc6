/*
 * Runs the sign-up screens through the FirstConnectionUi callbacks, reloads the login globals from
 * the settings file and then brings the lobby window, if there is one, in line with them. The
 * wizard's result goes either into the lobby's fields or into the file, so without a lobby the
 * reload picks up what was just saved.
 */
#include "net/FirstConnection.h"

#include "engine/GameState.h"
#include "lobby/base/Preferences.h"
#include "net/Connection.h"
#include "net/LoginSettings.h"

namespace net {

FirstConnectionScreens FirstConnectionUi;

namespace {

std::string Cut(std::string text, std::size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

}  // namespace

void RunFirstConnection(bool atStartUp) {
  // The loop runs while the screens are shown: a second "Err:1" meanwhile
  // does not open them again.
  static bool running = false;
  if (running) return;
  running = true;
  // Clears the flag on each way out, also when a callback throws; otherwise later calls would
  // return at once.
  struct Done {
    ~Done() { running = false; }
  } done;
  FirstConnectionScreens& ui = FirstConnectionUi;
  ui.Create();
  ui.SelectLanguage(ReadLanguage());
  if (atStartUp) {
    const StoredLogin wizard = ReadWizardLogin();
    ui.SetWizardLogin(wizard.Nickname, wizard.Password);
  } else {
    ui.SetWizardServer(ui.LobbyServerIndex());
    ui.SetWizardLogin(ui.LobbyNicknameField(), ui.LobbyPasswordField());
  }
  engine::GameStepBusy = true;
  // Any answer other than 5 leaves the lobby's fields and the stored login as they were.
  if (ui.ShowWelcome() == 5) {
    const std::string nickname = ui.WizardNickname();
    const std::string password = ui.WizardPassword();
    if (ui.LobbyExists()) {
      ui.SetLobbyNicknameField(nickname);
      ui.SetLobbyPasswordField(password);
    } else {
      SaveLogin(nickname, password);
    }
  }
  ui.Free();
  engine::GameStepBusy = false;

  const StoredLogin stored = ReadLogin();
  LoginName = Cut(stored.Nickname, kLoginNameMax);
  LoginPassword = Cut(stored.Password, kLoginPasswordMax);
  ServerIndex = stored.ServerIndex;
  SetLanguage(stored.Language);
  if (!ui.LobbyExists()) return;

  // Filled only when empty, so a name from the wizard or typed earlier stays.
  if (ui.LobbyNicknameField().empty()) {
    ui.SetLobbyNicknameField(LoginName);
    if (SavePassword) {
      ui.SetLobbyPasswordField(LoginPassword);
      ui.FocusConnectButton();
    } else {
      ui.SetLobbyPasswordField("");
      if (!LoginName.empty() && LoginName.front() != '>') ui.FocusPasswordField();
    }
  }
  ui.SyncColourButtons();
  ui.SetAskPasswordBox(!SavePassword);
  // With 5 servers a stored index of 7 selects entry 0, while ServerIndex keeps 7.
  const bool known = ServerIndex >= 0 && static_cast<std::size_t>(ServerIndex) < ServerList.size();
  ui.SetLobbyServerIndex(known ? ServerIndex : 0);
}

}  // namespace net
