/*
 * Shows the stored messages in a list with a reading pane, and turns the page's buttons into store
 * changes or server commands. StoredMessageLines holds the data; a row is tied to its entry by its
 * exact text, so a changed entry must be written back into the row before the next lookup.
 * Deletions and finished fetches go through RebuildMessageList, which refills the list, opens a
 * row and saves. InstallMessagesPage makes the page and fills the hooks through which the network
 * code and other windows reach it.
 */
#include "lobby/MessagesPage.h"

#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "engine/Operations.h"
#include "lobby/Dlgmail.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyOps.h"
#include "lobby/RowDrawing.h"
#include "lobby/base/ChatLines.h"
#include "lobby/base/MessageStore.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Outgoing.h"
#include "net/ServerEvents.h"
#include "net/Windows.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgserv.h"
#include "ui_MessagesPage.h"

namespace lobby {

TMessagesPage* MessagesPage = nullptr;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// The padlock of protected messages, 14 by 14.
QPixmap Padlock() {
  QPixmap lock(14, 14);
  lock.fill(Qt::transparent);
  QPainter p(&lock);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(90, 90, 90), 2));
  // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle, the shackle. The
  // body is painted afterwards, over its ends.
  p.drawArc(QRect(3, 1, 8, 9), 0, 180 * 16);
  p.fillRect(QRect(2, 6, 10, 7), QColor(200, 160, 0));
  p.setPen(QColor(60, 40, 0));
  // An outline covers one pixel more than the size given: 9 by 6 here frames the 10 by 7 body
  // exactly.
  p.drawRect(QRect(2, 6, 9, 6));
  return lock;
}

// A memo as chat text: its line ends become blanks.
std::string OneLine(std::string text) {
  // A "\r\n" pair becomes two blanks, so the length does not change.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

TMessagesPage::TMessagesPage(QWidget* tab) : QWidget(tab), ui(std::make_unique<Ui::TMessagesPage>()) {
  ui->setupUi(this);
  ui->Image2->setPixmap(Padlock());
  ui->ListBox9->OnDrawItem = [this](components::TLListBox_* box, int i, const QRect& r, unsigned s) {
    DrawLine(box, i, r, s);
  };
  ui->Header3->OnSized = [this](components::THeaderSort*, int, int) { ui->ListBox9->viewport()->update(); };
  // A click on a new row raises both itemClicked and currentRowChanged, so OpenSelected has to
  // bear running twice for the same row.
  connect(ui->ListBox9, &QListWidget::itemClicked, this, &TMessagesPage::OpenSelected);
  // A line reached with the keys is opened as a clicked one: the delete
  // button must follow the message shown.
  connect(ui->ListBox9, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 comes when the selection goes away, and OpenSelected itself deselects after a failed
    // lookup; the test keeps that from calling it again.
    if (row >= 0) OpenSelected();
  });
  connect(ui->ListBox9, &QListWidget::itemDoubleClicked, this, &TMessagesPage::OpenSelected);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TMessagesPage::BitBtn1Click);
  connect(ui->Button10, &QPushButton::clicked, this, &TMessagesPage::Button10Click);
  connect(ui->Button16, &QPushButton::clicked, this, &TMessagesPage::Button16Click);
  connect(ui->Button14, &QPushButton::clicked, this, &TMessagesPage::Button14Click);
  connect(ui->Button15, &QPushButton::clicked, this, &TMessagesPage::Button15Click);
  connect(ui->Button21, &QPushButton::clicked, this, &TMessagesPage::Button21Click);
  auto* menu = new QMenu(this);
  menu->setObjectName("PopupMenu6");
  QAction* reply = menu->addAction(QString::fromUtf8("Répondre"));
  reply->setObjectName("Rpondre2");
  connect(reply, &QAction::triggered, this, &TMessagesPage::Button21Click);
  for (const auto& [tag, caption] : {std::pair{502, "Carte de visite"}, std::pair{506, "Historique"}}) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString("Mail%1").arg(tag));
    platform::SetTag(item, tag);
    connect(item, &QAction::triggered, this, [tag] {
      if (ServDlg) ServDlg->Cartedevisite(tag);
    });
  }
  ui->ListBox9->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->ListBox9, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
    // The row under the pointer becomes current first, so that the menu's actions concern that
    // message. Below the last row the selection stays as it was.
    if (QListWidgetItem* item = ui->ListBox9->itemAt(at)) ui->ListBox9->setCurrentItem(item);
    menu->popup(ui->ListBox9->viewport()->mapToGlobal(at));
  });
  ui->BitBtn1->setText(Q(MessageText(265)));
}

TMessagesPage::~TMessagesPage() {
  if (MessagesPage == this) MessagesPage = nullptr;
}

std::string TMessagesPage::SelectedLine() const {
  const QListWidgetItem* item = ui->ListBox9->currentItem();
  return item ? B(item->text()) : std::string();
}

// Compares whole lines, because row numbers follow VisibleMessageIndexes and not the positions in
// StoredMessageLines. The first equal line wins; -1 means no selection or a text that the store
// does not hold.
int TMessagesPage::SelectedHiddenIndex() const {
  const std::string line = SelectedLine();
  if (line.empty()) return -1;
  const auto found = std::find(StoredMessageLines.begin(), StoredMessageLines.end(), line);
  return found == StoredMessageLines.end() ? -1 : static_cast<int>(found - StoredMessageLines.begin());
}

// Brings the row, the delete button and the protect caption in line with the stored entry. The
// index is not checked, so callers must have found it with SelectedHiddenIndex.
void TMessagesPage::ReplaceSelectedLine(int hiddenIndex) {
  if (QListWidgetItem* item = ui->ListBox9->currentItem())
    item->setText(Q(StoredMessageLines[static_cast<std::size_t>(hiddenIndex)]));
  const bool locked = MessageFlag(StoredMessageLines[static_cast<std::size_t>(hiddenIndex)]) == 'A';
  ui->Button10->setEnabled(!locked);
  ui->BitBtn1->setText(Q(MessageText(locked ? 266 : 265)));
}

// Keeps the selection by row number, not by message. With five rows and row 2 deleted, row 2 is
// then the following message; with the last row, 4, deleted, 4 is no longer below the count of 4
// and row 0 is taken instead.
void TMessagesPage::RebuildMessageList() {
  const int selected = ui->ListBox9->currentRow();
  ui->ListBox9->clear();
  for (int index : VisibleMessageIndexes()) ui->ListBox9->addItem(Q(StoredMessageLines[static_cast<std::size_t>(index)]));
  ui->ListBox9->setCurrentRow(selected < ui->ListBox9->count() ? selected : -1);
  if (ui->ListBox9->currentRow() < 0 && ui->ListBox9->count() > 0) ui->ListBox9->setCurrentRow(0);
  if (ui->ListBox9->count() == 0) ui->Memo1->clear();
  else {
    OpenSelected();
    ui->Memo1->moveCursor(QTextCursor::Start);
  }
  SaveMessages();
}

void TMessagesPage::OpenSelected() {
  const int index = SelectedHiddenIndex();
  if (index < 0) {
    ui->ListBox9->setCurrentRow(-1);
    return;
  }
  // The message is opened before the row is refreshed, so that the row shows the flag the store
  // holds afterwards.
  ui->Memo1->setPlainText(Q(OpenMessage(index)));
  ReplaceSelectedLine(index);
}

void TMessagesPage::BitBtn1Click() {
  const int index = SelectedHiddenIndex();
  if (index < 0) return;
  // The index is taken before the toggle: once the stored line differs from the row's text, the
  // lookup would fail until ReplaceSelectedLine has run.
  ToggleProtection(index);
  ReplaceSelectedLine(index);
  SaveMessages();
}

void TMessagesPage::Button10Click() {
  const int index = SelectedHiddenIndex();
  // A protected message is never deleted, whatever the button showed.
  if (index >= 0 && MessageFlag(StoredMessageLines[static_cast<std::size_t>(index)]) == 'A') return;
  if (index >= 0) DeleteMessage(index);
  ui->Memo1->clear();
  RebuildMessageList();
}

void TMessagesPage::Button16Click() {
  // 1 is the answer that goes ahead. After another answer the store is left alone, but the list is
  // still rebuilt and a row opened again.
  if (engine::Ops.ShowMessage(MessageText(121), 3) == 1) DeleteUnprotectedMessages();
  ui->Memo1->clear();
  RebuildMessageList();
}

void TMessagesPage::Button14Click() {
  // Stays disabled while a fetch runs; StoredMessagesEnded or ClearMessageStoreLoaded enables it
  // again.
  ui->Button14->setEnabled(false);
  net::Outgoing.Command("@GetMess:");
}

namespace {

void SendStored(const MailAnswer& mail) {
  for (const std::string& command : MessageCommands(mail.Recipient, mail.Text)) net::Outgoing.Command(command);
  engine::Ops.ShowMessage(MessageText(122), 0);
}

}  // namespace

void TMessagesPage::Button15Click() {
  if (const auto mail = AskMail(window(), 268, "", false, "")) SendStored(*mail);
}

void TMessagesPage::Button21Click() {
  const std::string line = SelectedLine();
  if (line.empty()) return;
  // The separator goes above the quoted text, which is cut to kMailTextMax before the two are
  // joined.
  const std::string text = "\r\n-----------\r\n" + B(ui->Memo1->toPlainText()).substr(0, kMailTextMax);
  if (const auto mail = AskMail(window(), 267, MessageSender(line), false, text)) SendStored(*mail);
}

void TMessagesPage::DrawLine(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  const ListRow row = BeginListRow(box, index, rect, state);
  if (row.done) return;
  QPainter& p = *row.painter;
  QFont font = box->font();
  // The flag is a single letter: 'F' gives bold, 'A' the padlock, so a row has one or the other.
  font.setBold(MessageFlag(row.line) == 'F');
  p.setFont(font);
  p.setPen(row.own);
  int x = rect.left() + 2;
  if (MessageFlag(row.line) == 'A') {
    // Copied with OR on a selected row, with XOR on the others.
    p.setCompositionMode(row.selected ? QPainter::RasterOp_SourceOrDestination
                                      : QPainter::RasterOp_SourceXorDestination);
    p.drawPixmap(rect.left(), rect.top(), ui->Image2->pixmap());
    // Without this the text below would be combined with the background by the padlock's raster
    // operation.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The padlock's 14 pixels and a gap of 2.
    x = rect.left() + 16;
  }
  // The sender is clipped where the date column starts, so dragging the header's first section
  // moves both.
  const int dateX = rect.left() + ui->Header3->GetSectionWidth(0);
  DrawClipped(p, x, rect, dateX, MessageSender(row.line));
  DrawClipped(p, dateX, rect, rect.right() + 1, MessageDate(row.line));
}

// An empty text or a closed dialog sends nothing. A player missing from the list gets a stored
// message after a confirmation; one who is present gets private chat lines, each also echoed in
// the user's own chat window.
void WriteMessageTo(QWidget* owner, const std::string& player) {
  const auto mail = AskMail(owner, 268, player, true, "");
  if (!mail || mail->Text.empty()) return;
  if (IndexOfPlayer(player) < 0) {
    if (engine::Ops.ShowMessage(MessageText(309), 3) != 1) return;
    // In pieces, as a new message: one command would be cut at 254.
    for (const std::string& command : MessageCommands(player, mail->Text)) net::Outgoing.Command(command);
    return;
  }
  const std::string text = OneLine(mail->Text);
  // The last piece may be shorter: were the limit 100, a text of 250 would go out as 100, 100 and
  // 50, each with the full "@STo:" prefix.
  for (std::size_t at = 0; at < text.size(); at += kMessagePieceLength) {
    const std::string piece = text.substr(at, kMessagePieceLength);
    net::Outgoing.Command("@STo:" + player + ":>(" + Nickname + ")" + piece);
    Others.AddPrivateChatLine("($" + player + ")" + piece);
  }
}

void InstallMessagesPage(TServDlg* lobby) {
  QWidget* tab = lobby->ui->TabMessages;
  // A page is kept as long as it sits on this lobby's tab. The hooks below hold plain pointers to
  // page and lobby, so a new lobby needs this function run again to replace them.
  if (!MessagesPage || MessagesPage->parent() != tab) {
    delete MessagesPage;
    MessagesPage = new TMessagesPage(tab);
    MessagesPage->move(2, 2);
  }
  TMessagesPage* page = MessagesPage;
  net::Windows.StoredMessagesEnded = [page] {
    page->ui->Button14->setEnabled(true);
    page->RebuildMessageList();
    SaveMessages();
  };
  net::Windows.ShowMessagesPage = [lobby] { lobby->ui->TabbedNotebook1->setCurrentWidget(lobby->ui->TabMessages); };
  // RebuildMessageList must not be used for this clearing: it ends with SaveMessages, which would
  // then run on the emptied list.
  net::SocketOps.ClearMessageStoreLoaded = [page] {
    MessagesLoaded = false;
    StoredMessageLines.clear();
    page->ui->ListBox9->clear();
    page->ui->Memo1->clear();
    // A fetch the closed connection cut off never ends: the next login may
    // ask again.
    page->ui->Button14->setEnabled(true);
  };
  Others.LoadMessages = [page] {
    if (LoadMessages()) page->RebuildMessageList();
  };
  Others.WriteMessageTo = [lobby](const std::string& name) { WriteMessageTo(lobby, name); };
  Others.AskMessageText = [lobby](const std::string& name) -> std::optional<std::string> {
    const auto mail = AskMail(lobby, 268, name, true, "");
    // Nothing means the dialog was not confirmed; an empty text is still handed back as a text.
    if (!mail) return std::nullopt;
    return OneLine(mail->Text);
  };
}

}  // namespace lobby
