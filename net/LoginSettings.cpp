/*
 * Moves the login and the language between the settings file and the copies held in memory. The
 * read functions open the file anew on each call, while the language functions touch only memory.
 * Saving a login updates both places, so that they agree afterwards.
 */
#include "net/LoginSettings.h"

#include "engine/Messages.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "net/Connection.h"
#include "lobby/base/Preferences.h"
#include "platform/base/IniFile.h"

namespace net {

namespace {

constexpr std::size_t kLoginTextMax = 20;

std::string Cut(std::string text) {
  if (text.size() > kLoginTextMax) text.resize(kLoginTextMax);
  return text;
}

}  // namespace

StoredLogin ReadWizardLogin() {
  const platform::IniFile ini(engine::SettingsPath());
  // ServerIndex and Language are not read here and keep the defaults 0 and 2.
  StoredLogin out;
  out.Nickname = Cut(ini.ReadString("Net", "Logintemp", ""));
  out.Password = engine::ReadPassword(ini, "Net", "Passtemp");
  return out;
}

StoredLogin ReadLogin() {
  const platform::IniFile ini(engine::SettingsPath());
  StoredLogin out;
  out.Nickname = Cut(ini.ReadString("Net", "Login", ""));
  out.Password = engine::ReadPassword(ini, "Net", "Pass");
  out.ServerIndex = ini.ReadInteger("Net", "DefaultServer", 0);
  out.Language = ini.ReadInteger("Display", "Langage", engine::kLanguageEnglish);
  // A language outside the known range becomes English, so callers need not check it.
  if (out.Language < engine::kLanguageNone || out.Language > engine::kLanguageSpanish)
    out.Language = engine::kLanguageEnglish;
  return out;
}

void WriteLogin(platform::IniFile& ini, const std::string& nickname, const std::string& password) {
  ini.WriteString("Net", "Login", nickname);
  // A missing AskPass counts as true, which stores the password; false stores an empty one in its
  // place.
  const bool remember = ini.ReadBool("Net", "AskPass", true);
  engine::WritePassword(ini, "Net", "Pass", remember ? std::string_view(password) : std::string_view());
  // The settings written at the end must not put the old login back.
  engine::Settings::Net::Login = Cut(nickname);
  engine::Settings::Net::Pass = Cut(password);
}

void SaveLogin(const std::string& nickname, const std::string& password) {
  platform::IniFile ini(engine::SettingsPath());
  WriteLogin(ini, nickname, password);
  // UpdateFile answers true on failure, hence the message.
  if (ini.UpdateFile()) engine::Ops.ShowMessage(engine::MsgText(engine::kMsgSettingsNotSaved), 4);
}

// The lobby's windows are made in the language of the settings file.
void UseStoredLanguage() { lobby::Prefs.Language = engine::Settings::Display::Langage; }

int ReadLanguage() { return engine::Settings::Display::Langage; }

void SetLanguage(int language) {
  // Both copies change together, since ReadLanguage uses the first and the lobby's preferences the
  // second. The file is not written.
  engine::Settings::Display::Langage = language;
  lobby::Prefs.Language = language;
}

}  // namespace net
