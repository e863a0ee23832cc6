// TChatDlg: the long-lived chat window. General messages to every player,
// private messages with one player (below the splitter), a mirror of the
// lobby's players to address one, the live matches and a few look-ups. It
// has no owner, so the lobby's and the dialogs' modal runs (modal to their
// owner only) leave it usable.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lobby/base/Players.h"

class QMenu;
class QTimer;
class QListWidget;
class QLineEdit;

namespace Ui {
class TChatDlg;
}
namespace components {
class TCustomFrame;
class TLListBox_;
class THeaderSort;
}

namespace lobby {

// What the chat window tells other windows; the program fills it.
struct ChatWindowOps {
  std::function<void()> Beep;                        // the default beep
  std::function<void(bool on)> ShowBoardIndicator = [](bool) {};  // TMainForm.PaintBox1
  std::function<void(bool on)> ShowLobbyIndicator = [](bool) {};  // the lobby's and our own
};
extern ChatWindowOps ChatOps;

class TChatDlg : public QWidget {
  Q_OBJECT
 public:
  TChatDlg();
  ~TChatDlg() override;

  std::unique_ptr<Ui::TChatDlg> ui;
  QTimer* Timer1;  // the refresh, one-shot
  QMenu* PopupMenu1;  // private list
  QMenu* PopupMenu2;  // player list
  QMenu* PopupMenu3;  // match list
  QMenu* PopupMenu4;  // general list
  QMenu* PopupMenu5;  // finished matches

  // Kind 2: the private list; any other kind: the general list.
  void AddMessage(int kind, const std::string& line);
  void Timer1Timer();
  void PlayerListUpdated() {}
  void Button1Click();  // to all
  void Button3Click();  // to the player selected in the mirror
  void Button2Click();  // reply
  void ToggleLock();    // Verrouiller
  bool Locked() const;
  void ComboBox2Click();  // sort the mirror
  void Header1Sorted(int sorted);
  // ExportChatList of one of the two message lists.
  void ExportList(QListWidget* list);
  void ShowChat();  // shown, restored or raised, indicators off
  // Place, size, splitter and column widths into the settings, once the
  // window has been on screen.
  void StoreWindowSettings();
  // Fills a match list from the lobby's lines.
  void CopyMatchLines(components::TLListBox_* matches, const std::vector<std::string>& lines);
  // The frames around the two message lists wear the skin of `model` (the
  // board window's banner frame).
  void SetFrameModel(components::TCustomFrame* model);

  // The selected line of a list by Tag source (6 to 13), empty when none.
  std::string SelectedOf(int source) const;
  std::vector<PlayerLine> VisiblePlayers() const { return visiblePlayers_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool wasShown_ = false;  // its place and size are the user's
  void FormCreate();
  void FormResize();
  void SetupMessageList(components::TLListBox_* list, components::THeaderSort* header);
  void DrawMessageLine(components::TLListBox_* box, components::THeaderSort* header, int index, const QRect& rect,
                       unsigned state);
  int MeasureMessageLine(components::TLListBox_* box, components::THeaderSort* header, int index) const;
  void DrawPlayerRow(components::TLListBox_* box, int index, const QRect& rect, unsigned state);
  void SendPrivate(const std::string& name, QLineEdit* edit, QWidget* button);
  void HideIndicators();
  QMenu* PlayerMenu(const std::vector<std::pair<int, const char*>>& items, QWidget* list);

  std::vector<PlayerLine> visiblePlayers_;
};

extern TChatDlg* ChatDlg;

// ExportChatList: the lines to the text file the user chooses, each as
// label " : " text, then the check value.
void ExportChatLines(QWidget* owner, const std::vector<std::string>& lines);

// Makes the chat window once and fills the tables that name it.
TChatDlg* CreateChatWindow();
void InstallChatWindow(TChatDlg* chat);

}  // namespace lobby
