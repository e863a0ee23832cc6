// The lobby's "Classement" page: the buttons that ask for a ranking, the
// country list, the two headers (players, countries) over one list, the
// drawing of its lines and the player actions of its popup menu.
#pragma once

#include <QObject>

#include <string>

class QComboBox;
class QMenu;
class QToolButton;

namespace components {
class THeaderSort;
class TLListBox;
class TLListBox_;
}

namespace lobby {

class TServDlg;

class TRankingPage : public QObject {
  Q_OBJECT
 public:
  explicit TRankingPage(TServDlg* lobby);
  ~TRankingPage() override;

  QToolButton* SpeedButton1;  // "Elo"
  QToolButton* SpeedButton2;  // "Exp."
  QToolButton* SpeedButton3;  // "Pays"
  QToolButton* SpeedButton5;  // "Un pays"
  QToolButton* SpeedButton4;  // "Web"
  components::THeaderSort* Header1;  // countries
  components::THeaderSort* Header2;  // players
  components::TLListBox* ListBox5;
  QMenu* PopupMenu;

  bool CountryRanking() const { return countries_; }
  void Request(const std::string& command, bool countries);
  void SpeedButton1Click();  // the players by Elo
  void SpeedButton5Click();
  void SpeedButton4Click();
  // The server's lines changed: the list follows, the buttons come back.
  void RankingChanged();
  std::string SelectedLine() const;

 private:
  void EnableButtons(bool on);
  void DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state);
  TServDlg* lobby_;
  bool countries_ = false;
};

extern TRankingPage* RankingPage;

}  // namespace lobby
