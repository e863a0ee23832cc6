// TCarteDlg: another player's card (or the user's own) with the photo, the
// flag and, below, a map on which the player's marker blinks; on the own
// card the marker can be dragged and its place sent to the server.
#pragma once

#include <memory>
#include <string>

#include "lobby/base/Cards.h"
#include "platform/Dialog.h"

class QTimer;

namespace Ui {
class TCarteDlg;
}

namespace lobby {

class TCarteDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TCarteDlg(QWidget* owner = nullptr);
  ~TCarteDlg() override;

  std::unique_ptr<Ui::TCarteDlg> ui;
  QTimer* Timer1;

  void Fill(const PlayerCard& card);
  void SetPhotoAndFlag(const std::string& country, const std::string& photo);
  void ShowLocation(const std::string& position, bool own);
  std::string GetLocation() const;
  void PhotoArrived(const std::string& name);
  // A photo that did not come: its message in place of the picture.
  void ShowPhotoStatus(const std::string& text);
  // An operator sees each card's network address from now on.
  void ShowAddress();

  int MapNumber() const { return map_; }
  bool MapShown() const { return mapShown_; }
  bool Draggable() const { return own_; }
  void ToggleMap();
  void NextMap();        // "Carte suivante"
  void Button2Click();   // "Envoyer au serveur"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool LoadMap(int number);
  void SetHeight();
  void CentreMarker(QPoint onMap);
  std::string photo_;
  int map_ = 4;
  bool own_ = false;
  bool mapShown_ = false;
  bool dragging_ = false;
};

extern TCarteDlg* CarteDlg;

// The dispatcher's "Summary:": the own card requested at login fills the
// own card page; any other card opens in the card window.
void ShowPlayerInfo();
// "@GetInfo:" + name, the card commands off until the answer.
void RequestPlayerInfo(const std::string& name);
// A card asked for elsewhere (the login's own card): the commands go off
// until the answer.
void CardRequested();
// Set by the login's own request; the next summary is the user's own card.
extern bool OwnCardExpected;

}  // namespace lobby
