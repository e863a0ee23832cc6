// The user's own card in the lobby ("Carte de visite" page): filled from the
// card the server sends after login, edited, and uploaded, a new password
// confirmed first.
#pragma once

#include <QObject>

#include <optional>
#include <string>

#include "lobby/base/Cards.h"

class QCheckBox;
class QComboBox;
class QWidget;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lobby {

class TServDlg;

class TOwnCardPage : public QObject {
  Q_OBJECT
 public:
  explicit TOwnCardPage(TServDlg* lobby);
  ~TOwnCardPage() override;

  QGroupBox* GroupBox;
  QLabel* PasswordLabel;
  QLineEdit *Edit5, *Edit6, *Edit9, *Edit4, *Edit3, *Edit7;
  QCheckBox *Masculin, *Feminin;
  QPushButton *Button17, *Button19, *Button8, *photo;
  // While the lobby shows, the board is off screen: these are the user's
  // way to the About box, the help, the server's response time, the game
  // without the server and the welcome information.
  QPushButton *BitBtn3, *BitBtn4, *BitBtn7, *BitBtn8, *BitBtn9;

  void Fill(const PlayerCard& card);
  void Button17Click();  // "Transférer au serveur"
  void Button8Click();   // "Voir"

 private:
  void Changed();
  TServDlg* lobby_;
  std::string flags_ = kDefaultCardFlags;
};

extern TOwnCardPage* OwnCardPage;

// The own card at login: the page, the preferences' flags and photo, the
// rankings' country and the banner's identification.
void FillOwnCard(const PlayerCard& card);
// The password asked again, masked; nothing when cancelled.
std::optional<std::string> AskPassword(QWidget* owner);
// Selects the line whose code after "|" is `code`: the first line when none
// matches, or the selection kept with `keepWhenNone`.
void SelectCountry(QComboBox& countries, const std::string& code, bool keepWhenNone);
// The page's hidden position field (Edit7).
std::string OwnCardPosition();
void SetOwnCardPosition(const std::string& position);
void UploadOwnCard();

}  // namespace lobby
