#include "net/LoginSettings.h"

#include "lobby/base/Preferences.h"

namespace net {

namespace {
StoredLogin stored;
}

StoredLogin ReadWizardLogin() { return {}; }
StoredLogin ReadLogin() { return stored; }
void SaveLogin(const std::string& nickname, const std::string& password) {
  stored.Nickname = nickname;
  stored.Password = password;
}
int ReadLanguage() { return lobby::Prefs.Language; }
void SetLanguage(int language) { lobby::Prefs.Language = language; }

}  // namespace net
