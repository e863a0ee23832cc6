// TServDlg: the lobby window. A small connection page until the server
// accepts the login, then the lobby: the players, the live matches, the
// invitation commands and the news strips. The lists it shows are copies of
// the lobby's own lists (lobby/base), taken by the deferred refresh.
#pragma once

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "lobby/base/Players.h"
#include "platform/Dialog.h"

class QMenu;
class QTimer;
class QComboBox;

namespace Ui {
class TServDlg;
}
namespace components {
class TLListBox_;
class TTranslate;
}

namespace lobby {

inline constexpr int kLobbyWideWidth = 695;
inline constexpr int kLobbyNarrowWidth = 640;

class TServDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TServDlg(QWidget* owner = nullptr, QStringList arguments = {});
  ~TServDlg() override;

  std::unique_ptr<Ui::TServDlg> ui;
  QTimer* Timer1;  // the invitation poll
  QTimer* Timer2;  // the deferred refresh, one-shot
  QComboBox* ComboBox3;  // own card's country
  QComboBox* ComboBox5;  // rankings' country filter
  QMenu* PopupMenu1;     // player list
  QMenu* PopupMenu2;     // match list
  components::TTranslate* Translate1;

  bool CheckLoginChars(const std::string& nickname, const std::string& password);
  void Button1Click();  // connect
  void Button2Click();  // cancel or leave
  void UpdateControls();
  void ResetLobby();
  void UpdateLobbyCounters();

  void Timer2Timer();
  void Button4Click();  // player sort
  void Header8Sorted(int sorted);
  void Button7Click();  // match sort
  void CheckBox3Click();
  void Button11Click();  // watch
  void Apperu1Click();   // preview
  void Button3Click();   // Elo calculator
  void Button9Click();   // card
  void Cartedevisite1Click();     // sender()'s Tag
  void Cartedevisite(int tag);
  void CheckBox5Click();
  void Button24Click();  // invite

  void ListBox1DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state);
  // Also draws the chat window's match lists under their own header widths.
  static void ListBox3DrawItem(components::TLListBox_* box, const std::vector<int>& widths, int index, const QRect& rect,
                               unsigned state);

  // The visible player lines (LListBox1 and their records).
  const std::vector<PlayerLine>& VisiblePlayers() const { return visiblePlayers_; }
  std::string SelectedPlayer() const;  // empty when none or a placeholder
  std::string SelectedMatch() const;
  // IndexInLListBox.
  int IndexInLListBox(const std::string& name) const;
  bool OnLobbyPage() const;
  // The modal run of the board window's cycle.
  int RunModal();

 protected:
  int CloseQuery(int result);
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormActivate();
  // True when the size changed.
  bool SetLobbySize(int width, int height);
  void WidenLayout();
  void PlaceBands();
  void MouseSelect(QObject* list, const QPoint& pos);

  QStringList arguments_;
  std::vector<PlayerLine> visiblePlayers_;
  int width_ = 0, height_ = 0;
  QString waitingText_;  // Label20 while a connection is made
  bool widened_ = false;
};

// The program's lobby window, once the board window has made it.
extern TServDlg* ServDlg;
// The last length chosen in the invitation dialog ([Net] DefaultMatch at
// start).
extern int LastMatchLength;

}  // namespace lobby
