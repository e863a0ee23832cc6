// The few settings the identification flow reads and writes in the
// settings file itself: the welcome screen and the wizard write it directly.
#pragma once

#include <string>

namespace platform {
class IniFile;
}

namespace net {

struct StoredLogin {
  std::string Nickname;
  std::string Password;  // opened from its protected form
  int ServerIndex = 0;
  int Language = 2;
};

// [Net] Logintemp and Passtemp, typed in the wizard.
StoredLogin ReadWizardLogin();
// [Net] Login, Pass, DefaultServer and [Display] Langage.
StoredLogin ReadLogin();
// Writes [Net] Login and Pass (protected; empty when [Net] AskPass says the
// password is not to be remembered) into the file.
void WriteLogin(platform::IniFile& ini, const std::string& nickname, const std::string& password);
// The same in the settings file itself.
void SaveLogin(const std::string& nickname, const std::string& password);
// The lobby's language from the settings just read.
void UseStoredLanguage();
// The program's language byte.
int ReadLanguage();
void SetLanguage(int language);

}  // namespace net
