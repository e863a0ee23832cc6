/*
 * Draws and runs the small chat with the opponent on the board window, and fills the command hooks
 * that concern the opponent and the server. Lines reach the list through one function, whether
 * they come from the net or from the user's own edit, and a leading mark byte tells the two kinds
 * apart when a row is measured and painted. One event filter handles the keys and clicks of the
 * four watched widgets and calls the same send function as the board's command. Most hooks keep a
 * plain pointer to the board window, so they may be called only while that window lives.
 */
#include "lobby/ChatStrip.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include "board/Commands.h"
#include "board/GamePhase.h"
#include "board/MainForm.h"
#include "board/PaintBox.h"
#include "engine/GameState.h"
#include "engine/Settings.h"
#include "lobby/Dlgchat.h"
#include "lobby/Icons.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyOps.h"
#include "lobby/base/ChatLines.h"
#include "lobby/base/Preferences.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/Windows.h"
#include "platform/Color.h"
#include "platform/Text.h"
#include "ui_Dlgchat.h"
#include "ui_Main.h"

namespace lobby {

namespace {

namespace S = engine::Settings;

// n counts from 0 while the settings' names count from 1, so Entry(7) is colour "8" and Entry(8)
// is colour "9".
QColor Entry(int n) { return platform::ToQColor(S::Colors[static_cast<std::size_t>(n)]); }

constexpr int kWrap = Qt::TextWordWrap;

// Own lines in [Color] "8", the opponent's in "9", word-wrapped to the
// list's width.
class StripDelegate : public QStyledItemDelegate {
 public:
  explicit StripDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
  // The test and the cut are made on the byte string, where the mark is a single byte. An empty
  // line is tested first, as front() needs at least one character.
  static QString Shown(const QModelIndex& index) {
    const std::string line = platform::FromQString(index.data().toString());
    return platform::ToQString(!line.empty() && line.front() == kOwnStripMark ? line.substr(1) : line);
  }
  static bool Own(const QModelIndex& index) {
    const std::string line = platform::FromQString(index.data().toString());
    return !line.empty() && line.front() == kOwnStripMark;
  }
  // The 4 pixels taken off the width are the 2 that paint leaves free on each side, so a row is
  // measured with the same wrapping as it is drawn. A viewport of 200 gives 196, one of 10 gives
  // the minimum of 20. The height of 10000 only leaves room to wrap, and an empty line still gets
  // one line of the font.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int width = std::max(20, list_->viewport()->width() - 4);
    const QRect r = list_->fontMetrics().boundingRect(QRect(0, 0, width, 10000), kWrap, Shown(index));
    return {width, std::max(r.height(), list_->fontMetrics().height())};
  }
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool own = Own(index);
    // A selected own line keeps its colour on white and gets a dotted frame below. An opponent's
    // line takes the palette's highlight pair instead, which is why its colour is changed two
    // lines down.
    if (selected) p->fillRect(option.rect, own ? QColor(Qt::white) : option.palette.color(QPalette::Highlight));
    QColor colour = own ? Entry(7) : Entry(8);
    if (selected && !own) colour = option.palette.color(QPalette::HighlightedText);
    p->setPen(colour);
    p->setFont(list_->font());
    p->drawText(option.rect.adjusted(2, 0, -2, 0), kWrap, Shown(index));
    if (selected && own) {
      p->setPen(QPen(colour, 1, Qt::DotLine));
      // drawRect with a one pixel pen reaches one pixel past the given width and height, so both
      // are made smaller to keep the frame inside the row.
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
  }

 private:
  QListWidget* list_;
};

QPixmap Corner(bool pressed) {
  QPixmap corner(16, 16);
  corner.fill(Qt::transparent);
  QPainter p(&corner);
  p.setBrush(pressed ? QColor(150, 120, 60) : QColor(220, 190, 120));
  p.setPen(QColor(60, 40, 10));
  p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(14, 14), QPoint(14, 1)}));
  return corner;
}

// Memo1's keys, the clear button's capture, the unread picture's click.
// The widgets are noted at the start: the watched ones still get events
// while the board window is being destroyed, when its ui is gone.
class StripFilter : public QObject {
 public:
  // The form is the parent, so the filter is destroyed with it. The form's ui must already be set
  // up, as the widget pointers are copied here.
  explicit StripFilter(board::TMainForm& form)
      : QObject(&form), form_(form), memo_(form.ui->Memo1), list_(form.ui->ListBox1), image8_(form.ui->Image8),
        paintBox_(form.ui->PaintBox1), listViewport_(form.ui->ListBox1->viewport()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The row is -1 when nothing is selected. Up and Down then change nothing, but the keys are
      // still swallowed.
      const int row = list_->currentRow();
      switch (key->key()) {
        case Qt::Key_Up:
          if (row > 0) list_->setCurrentRow(row - 1);
          return true;
        case Qt::Key_Down:
          if (row >= 0 && row + 1 < list_->count()) list_->setCurrentRow(row + 1);
          return true;
        // Returning true keeps the key from the edit, so sending leaves no line break behind in
        // it.
        case Qt::Key_Return:
        case Qt::Key_Enter:
          SpeedButton43Click(form_);
          return true;
        default: return false;
      }
    }
    if (watched == image8_) {
      // Only these three event types are cast to a mouse event. Other events on the picture, such
      // as its painting, keep the null point and leave through the default case.
      const QPoint at = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                                event->type() == QEvent::MouseButtonRelease
                            ? static_cast<QMouseEvent*>(event)->position().toPoint()
                            : QPoint();
      switch (event->type()) {
        case QEvent::MouseButtonPress:
          captured_ = true;
          image8_->setPixmap(Corner(true));
          return true;
        case QEvent::MouseMove:
          // While the button is held the picture follows the pointer: pressed inside 1 to 15 on
          // both axes, released outside.
          if (captured_) image8_->setPixmap(Corner(at.x() >= 1 && at.x() <= 15 && at.y() >= 1 && at.y() <= 15));
          return true;
        case QEvent::MouseButtonRelease:
          // The list is cleared only when the press began on the picture and the release is inside
          // it too. Pressing, moving to (20, 8) and letting go there leaves the lines alone.
          if (captured_ && at.x() > 0 && at.x() < 16 && at.y() > 0 && at.y() < 16) list_->clear();
          captured_ = false;
          image8_->setPixmap(Corner(false));
          return true;
        default: return false;
      }
    }
    if (watched == paintBox_ && event->type() == QEvent::MouseButtonRelease && ChatDlg) {
      ChatDlg->ShowChat();
      QListWidget* privateList = ChatDlg->ui->ListBox2;
      // The newest private line is selected. An empty list gives row -1, which selects nothing.
      privateList->setCurrentRow(privateList->count() - 1);
      return true;
    }
    // The focus goes back to the edit so that typing can go on. The event is not swallowed, so the
    // list still handles the release itself.
    if (watched == listViewport_ && event->type() == QEvent::MouseButtonRelease) memo_->setFocus();
    return false;
  }

 private:
  board::TMainForm& form_;
  QWidget* const memo_;
  QListWidget* const list_;
  QLabel* const image8_;
  QWidget* const paintBox_;
  QWidget* const listViewport_;
  bool captured_ = false;
};

// The skin's unread-message picture, its mask already in its alpha, over
// the board; an envelope when the skin has none.
void PaintUnread(const board::TMainForm& form, QPainter& p) {
  const board::BoardSkin* skin = form.Skin();
  if (skin && !(*skin)[board::kUnreadPicture].isNull()) {
    p.drawImage(0, 0, (*skin)[board::kUnreadPicture]);
    return;
  }
  DrawEnvelope(p, QRect(8, 8, 48, 29));
}

}  // namespace

void AddStripLine(board::TMainForm& form, const std::string& line) {
  // The oldest lines are at the top and go first. takeItem hands the item over to the caller, so
  // it has to be deleted here. The current row is not set here; a sender who wants the new line
  // selected does so afterwards.
  QListWidget* strip = form.ui->ListBox1;
  strip->addItem(platform::ToQString(SafeChatLine(line)));
  // As long as the chat window's lists: an opponent's flood cannot grow it.
  while (strip->count() > static_cast<int>(kChatListMax)) delete strip->takeItem(0);
}

void SpeedButton43Click(board::TMainForm& form) {
  // Without a usable opponent name and session nothing is sent, and the typed text stays in the
  // edit.
  const engine::GameState& game = engine::Game;
  if (game.OpponentName.empty() || game.OpponentName == "Quillmarble" || net::OpponentSessionId.empty() ||
      net::OpponentSessionId == "-1")
    return;
  // A typed "|" would end the command and send the rest as another one.
  const std::string command =
      net::StripLineCommand(net::OpponentSessionId, platform::FromQString(form.ui->Memo1->toPlainText()));
  net::Outgoing.Raw(command + "|");
  // The text shown is taken back out of the command, so the strip shows what was sent and not what
  // was typed. The mark in front makes the delegate treat the line as the user's own.
  AddStripLine(form, std::string(1, kOwnStripMark) + "- " + std::string(net::StripLineText(command)));
  form.ui->ListBox1->setCurrentRow(form.ui->ListBox1->count() - 1);
  form.ui->Memo1->clear();
}

namespace {
// The server's response time is asked from the board's menu and from the
// lobby's own card page; one answer at a time, so both wait for it.
void SetPingControlsEnabled(board::TMainForm* board, bool enabled) {
  board::SetCommandEnabled(board, "TempsdaccsServeur1", enabled);
  if (ServDlg)
    if (auto* button = ServDlg->findChild<QWidget*>("BitBtn7")) button->setEnabled(enabled);
}
}  // namespace

void InstallChatStrip(board::TMainForm& form) {
  board::TMainForm* f = &form;
  Ui::TMainForm& ui = *form.ui;
  ui.ListBox1->setItemDelegate(new StripDelegate(ui.ListBox1));
  ui.ListBox1->setWordWrap(true);
  // Wrapped rows differ in height, so the list must ask the delegate for each row's size and not
  // reuse the first one.
  ui.ListBox1->setUniformItemSizes(false);
  ui.Image8->setPixmap(Corner(false));
  ui.PaintBox1->OnPaint = [f](QPainter& p) { PaintUnread(*f, p); };
  // The picture stays hidden until ShowBoardIndicator turns it on.
  ui.PaintBox1->hide();
  auto* filter = new StripFilter(form);
  for (QObject* o : {static_cast<QObject*>(ui.Memo1), static_cast<QObject*>(ui.Image8), static_cast<QObject*>(ui.PaintBox1),
                     static_cast<QObject*>(ui.ListBox1->viewport())})
    o->installEventFilter(filter);
  // Without tracking, moves arrive only while a button is held, which is all the filter needs for
  // its pressed picture.
  ui.Image8->setMouseTracking(false);

  net::Windows.AddStripLine = [f](const std::string& line) { AddStripLine(*f, line); };
  net::Windows.EnablePingControls = [f] { SetPingControlsEnabled(f, true); };
  // The chat window may outlive the board window.
  ChatOps.ShowBoardIndicator = [board = QPointer<board::TMainForm>(f)](bool on) {
    if (board) board->ui->PaintBox1->setVisible(on);
  };
  board::BoardCommands.SendChatLine = [f](QWidget*) { SpeedButton43Click(*f); };
  board::BoardCommands.ClearChat = [f](QWidget*) { f->ui->ListBox1->clear(); };
  // The raw item text is exported, so own lines still carry their mark in front.
  board::BoardCommands.ExportChat = [f](QWidget*) {
    std::vector<std::string> lines;
    for (int i = 0; i < f->ui->ListBox1->count(); ++i) lines.push_back(platform::FromQString(f->ui->ListBox1->item(i)->text()));
    ExportChatLines(f, lines);
  };
  // On the players' page, whatever page it showed last.
  board::BoardCommands.ChatWindow = [](QWidget*) {
    if (!ChatDlg) return;
    ChatDlg->ui->TabbedNotebook1->setCurrentIndex(1);
    ChatDlg->ShowChat();
  };
  // RequestPlayerInfo is preferred because it also turns the card commands off until the answer
  // comes. The bare command is used only when that hook is not set.
  board::BoardCommands.OpponentCard = [](QWidget*) {
    const std::string& name = engine::Game.OpponentName;
    if (name.empty()) return;
    if (Others.RequestPlayerInfo) Others.RequestPlayerInfo(name);
    else net::Outgoing.Command("@GetInfo:" + name);
  };
  board::BoardCommands.OpponentHistory = [](QWidget*) {
    if (!engine::Game.OpponentName.empty()) Others.ShowHistory(engine::Game.OpponentName);
  };
  // For the opponent "Anna", the own nickname "Bob" and the tick count 5000 this sends
  // "@STo:Anna:#Ping:Bob:5000".
  board::BoardCommands.OpponentResponseTime = [](QWidget*) {
    if (engine::Game.OpponentName.empty()) return;
    net::Outgoing.Command("@STo:" + engine::Game.OpponentName + ":#Ping:" + Nickname + ":" +
                          std::to_string(net::TickCountNow()));
  };
  // The same message as for an opponent, but addressed to the own nickname. The controls go off
  // before it is sent and come back through EnablePingControls.
  board::BoardCommands.ServerResponseTime = [f](QWidget*) {
    SetPingControlsEnabled(f, false);
    net::Outgoing.Command("@STo:" + Nickname + ":#Ping:" + Nickname + ":" + std::to_string(net::TickCountNow()));
  };
  // The dialog lives on the stack for one showing. exec returns when it is closed, so the captured
  // window is needed until then.
  board::BoardCommands.UnfinishedMatches = [f](QWidget*) {
    TRMatchDlg dialog(f);
    f->PlaceDialog(&dialog);
    dialog.LoadLines();
    dialog.SetListOnly();
    dialog.exec();
  };
}

}  // namespace lobby
