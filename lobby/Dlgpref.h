// TPrefDlg: the player's preferences on five pages (language, favourite and
// excluded players, list colours, start-up, sound and message options with
// the rating reset and the rename, photo browser and upload). Made once
// under the lobby; the lobby, the chat window and the own card open it.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace Ui {
class TPrefDlg;
}

namespace lobby {

struct PlayerCard;
class TServDlg;

enum PreferencesPage : int { kPageLanguage = 0, kPagePlayers = 1, kPageColours = 2, kPageMisc = 3, kPagePhoto = 4 };

class TPrefDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TPrefDlg(QWidget* owner = nullptr);
  ~TPrefDlg() override;

  std::unique_ptr<Ui::TPrefDlg> ui;

  // The settings into the check boxes, as the start-up does.
  void LoadSettings();
  // The lists were read at login: first page, photos rescanned, no upload.
  void ListsRead();
  void RefreshLists();
  // The own card's colour and general-messages flags.
  void OwnCardArrived(const PlayerCard& card);
  bool PlaysWhite() const;
  bool SeesGeneralMessages() const;

  void AddName(bool favourite);     // "&Ajouter"
  void RemoveName(bool favourite);  // "&Effacer"
  std::string SelectedName(bool favourite) const;
  void LanguageClick(int language);
  void ColourEntryClick();
  void ColourChosen();
  void Button7Click();  // rating reset
  void Button8Click();  // new nickname

  // The photo page.
  void RescanPhotos();
  void ShowBrowsedPhoto(int index);
  void Button11Click();  // delete the browsed photo
  void Button12Click();  // choose the photo to send
  // Previews a photo (a path of this system) and measures it; `chosen` marks the user's choice,
  // the only file the upload sends.
  void ShowPhotoFile(const std::string& path, bool chosen = false);
  void ShowPhotoSizeLimit(int bytes);
  void Button13Click();  // upload
  const std::vector<std::string>& BrowsedPhotos() const { return photos_; }
  int BrowsedIndex() const { return browsed_; }

  void OKBtnClick();
  // "Je joue les blancs" / "Je joue les noirs" as [Players] OneWhite says.
  void SyncColourButtons();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateSizeLabel();
  std::vector<std::string> photos_;
  int browsed_ = -1;
  std::string shown_, chosen_;
  QString lastFolder_;
};

extern TPrefDlg* PrefDlg;

int IndexOfFavourite(const std::string& name);
int IndexOfExcluded(const std::string& name);

// Places the dialog and shows it modally; on `page` when it is given.
void ShowPreferences(int page = -1);
// Makes the dialog under the lobby and joins it to the tables.
void InstallPreferences(TServDlg* lobby);

}  // namespace lobby
