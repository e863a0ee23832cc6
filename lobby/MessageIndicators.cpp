#include "lobby/MessageIndicators.h"

#include <QEvent>
#include <QLabel>

#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/Icons.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"

namespace lobby {

namespace {

class IndicatorClick : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick) return false;
    if (ChatDlg) ChatDlg->ShowChat();
    return true;
  }
};

}  // namespace

void InstallMessageIndicators(TServDlg& lobby, TChatDlg& chat) {
  lobby.ui->Image1->setPixmap(MessageIcon());
  lobby.ui->Image1->raise();  // over the end of the notebook's tab row
  lobby.ui->Image1->installEventFilter(new IndicatorClick(lobby.ui->Image1));
  chat.ui->Image1->setPixmap(MessageIcon());
  // The windows of the moment: the lobby and the chat window live until the
  // program ends, but a test may make them again.
  ChatOps.ShowLobbyIndicator = [](bool on) {
    if (ServDlg) ServDlg->ui->Image1->setVisible(on);
    if (ChatDlg) ChatDlg->ui->Image1->setVisible(on);
  };
}

}  // namespace lobby
