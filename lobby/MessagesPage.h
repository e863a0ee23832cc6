// The lobby's messages page: the stored messages, newest first, unread ones
// in bold and protected ones behind a padlock; open, protect, delete, fetch,
// write and reply. The lines are those of the hidden list (lobby/base
// MessageStore); the page only shows them.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class TMessagesPage;
}
namespace components {
class TLListBox_;
}

namespace lobby {

class TServDlg;

class TMessagesPage : public QWidget {
  Q_OBJECT
 public:
  explicit TMessagesPage(QWidget* tab);
  ~TMessagesPage() override;
  std::unique_ptr<Ui::TMessagesPage> ui;

  void RebuildMessageList();
  void OpenSelected();    // ListBox9 click
  void BitBtn1Click();    // protect
  void Button10Click();   // delete
  void Button16Click();   // delete all
  void Button14Click();   // fetch
  void Button15Click();   // new message
  void Button21Click();   // reply
  std::string SelectedLine() const;

 private:
  int SelectedHiddenIndex() const;
  void ReplaceSelectedLine(int hiddenIndex);
  void DrawLine(components::TLListBox_* box, int index, const QRect& rect, unsigned state);
};

extern TMessagesPage* MessagesPage;

// Makes the page on the lobby's "Messagerie" tab and fills the hooks of the
// stored messages (fetch end, connection loss, login, player actions).
void InstallMessagesPage(TServDlg* lobby);

// The player action "message": TMailDlg for that player, then a stored
// message when the player is away or a private chat line when connected.
void WriteMessageTo(QWidget* owner, const std::string& player);

}  // namespace lobby
