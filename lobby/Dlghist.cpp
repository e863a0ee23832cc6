/*
 * Asks the server for a player's past matches and lists the answers, which can be sorted and used
 * to query further players. Button1Click sends the request and puts a pending line in the list,
 * AddHistoryLine appends the answers, and HistoryEnded removes the pending line and enables the
 * button again. The rows hold stored lines, not visible columns: drawing, sorting and
 * SelectedOpponent all split that same text. The pending line doubles as the loading state, during
 * which sorting is refused.
 */
#include "lobby/Dlghist.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "board/MainForm.h"
#include "components/FormCatalog.h"
#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "engine/Folders.h"
#include "lobby/Dlgcarte.h"
#include "lobby/RowDrawing.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/History.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Outgoing.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlghist.h"

namespace lobby {

THistDlg* HistDlg = nullptr;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// Element i is the text of row i; Sort relies on this when it writes the lines back.
std::vector<std::string> Lines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(B(list.item(i)->text()));
  return lines;
}

}  // namespace

static const components::FormRegistration registration{{"Hist.US"}, [] { return std::make_unique<THistDlg>(); }};

THistDlg::THistDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::THistDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  TranslateLobbyWindow(this, "Hist.US");
  QFont font = ui->ListBox1->font();
  font.setPixelSize(11);
  ui->ListBox1->setFont(font);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* card = PopupMenu1->addAction("Carte de Visite");
  card->setObjectName("Cartedevisite1");
  QAction* history = PopupMenu1->addAction("Historique");
  history->setObjectName("Historique1");
  connect(card, &QAction::triggered, this, [this] {
    if (const std::string name = SelectedOpponent(); !name.empty()) RequestPlayerInfo(name);
  });
  connect(history, &QAction::triggered, this, [this] {
    // The name is read before the list is cleared, because it comes from the current row.
    const std::string name = SelectedOpponent();
    if (name.empty()) return;
    ui->ListBox1->clear();
    ui->Edit1->setText(Q(name));
    Button1Click();
  });
  ui->ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Both menu actions work on the current row, so the row under the pointer becomes current
    // first. A click below the last row keeps the earlier choice.
    if (QListWidgetItem* item = ui->ListBox1->itemAt(at)) ui->ListBox1->setCurrentItem(item);
    PopupMenu1->popup(ui->ListBox1->viewport()->mapToGlobal(at));
  });
  ui->ListBox1->OnDrawItem = [this](components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
    ListBox1DrawItem(box, index, rect, state);
  };
  // Column widths are read while painting, so a changed width needs only a repaint.
  ui->Header1->OnSized = [this](components::THeaderSort*, int, int) { ui->ListBox1->viewport()->update(); };
  ui->Header1->OnSorted = [this](components::THeaderSort*, int sorted) {
    // Zero means unsorted, the state Button1Click sets for a new list.
    if (sorted > 0) Sort(sorted);
  };
  connect(ui->Button1, &QPushButton::clicked, this, &THistDlg::Button1Click);
}

THistDlg::~THistDlg() {
  if (HistDlg == this) HistDlg = nullptr;
}

// A blank name returns before anything changes. Otherwise the button stays disabled until
// HistoryEnded.
void THistDlg::Button1Click() {
  const std::string name = TrimCopy(B(ui->Edit1->text()));
  if (name.empty()) return;
  // With 20 in the spin box and " Bob " typed, this sends "@History:20:Bob".
  net::Outgoing.Command("@History:" + std::to_string(ui->SpinEdit1->value()) + ":" + name);
  // The new rows are appended as they arrive, so a mark left from an earlier sort would be false.
  ui->Header1->setSorted(0);
  ui->Button1->setEnabled(false);
  ui->ListBox1->clear();
  ui->ListBox1->addItem(Q(PendingListText));
}

void THistDlg::AddHistoryLine(const std::string& serverLine) {
  if (ui->ListBox1->count() >= kHistoryLinesMax + 1) return;  // the lines asked for, and the pending line
  // The server's line is converted before it is stored; HistWord, HistColumnText and SortHistory
  // expect the stored form.
  ui->ListBox1->addItem(Q(HistoryStoredLine(serverLine)));
}

void THistDlg::HistoryEnded() {
  // Runs backwards because removing a row shifts those after it. takeItem hands the item over to
  // the caller, hence the delete.
  for (int i = ui->ListBox1->count() - 1; i >= 0; --i)
    if (B(ui->ListBox1->item(i)->text()) == PendingListText) delete ui->ListBox1->takeItem(i);
  ui->Button1->setEnabled(true);
}

void THistDlg::SetMaximum(int max) { ui->SpinEdit1->setMaximum(max); }

// The opponent is the third word of the stored line. No current row or the pending line gives an
// empty name, which the menu actions test for.
std::string THistDlg::SelectedOpponent() const {
  const QListWidgetItem* item = ui->ListBox1->currentItem();
  if (!item) return {};
  const std::string line = B(item->text());
  return line == PendingListText ? std::string() : HistWord(line, 3);
}

// Rewrites the texts of the existing items instead of rebuilding the list, so the current row
// number stays and may afterwards hold another match.
void THistDlg::Sort(int column) {
  std::vector<std::string> lines = Lines(*ui->ListBox1);
  // Sorting now would mix the pending line in with the matches and sort only part of the answer.
  if (std::find(lines.begin(), lines.end(), PendingListText) != lines.end()) return;
  SortHistory(lines, column);
  ui->ListBox1->setUpdatesEnabled(false);
  for (std::size_t i = 0; i < lines.size(); ++i) ui->ListBox1->item(static_cast<int>(i))->setText(Q(lines[i]));
  ui->ListBox1->setUpdatesEnabled(true);
}

void THistDlg::ListBox1DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  ListRow row = BeginListRow(box, index, rect, state);
  if (row.done) return;
  QPainter& p = *row.painter;
  QColor colour = row.own;
  // Words 4 and 5 are the two scores: 7 against 4 turns the row green, 4 against 7 red. Equal
  // scores, unreadable ones and a selected row keep the row's own colour.
  const auto mine = ParseInt(HistWord(row.line, 4)), theirs = ParseInt(HistWord(row.line, 5));
  if (!row.selected && mine && theirs) {
    if (*mine > *theirs) colour = QColor(0, 128, 0);
    else if (*mine < *theirs) colour = QColor(255, 0, 0);
  }
  p.setPen(colour);
  const auto& header = *ui->Header1;
  int x = rect.left();
  // Columns count from 1, header sections from 0. With widths 60 and 80, column 2 starts at 60 and
  // is clipped at 140.
  for (int column = 1; column <= 6; ++column) {
    DrawClipped(p, x + 2, rect, x + header.GetSectionWidth(column - 1), HistColumnText(row.line, column));
    x += header.GetSectionWidth(column - 1);
  }
  // The note follows the sixth column and may use the rest of the row. QRect::right() is the last
  // pixel inside, so the limit is one more.
  if (const std::string note = HistoryNoteText(HistColumnText(row.line, 7)); !note.empty())
    DrawClipped(p, x + 2, rect, rect.right() + 1, note);
}

void ShowHistory(const std::string& name) {
  if (!HistDlg) return;
  HistDlg->ui->ListBox1->clear();
  HistDlg->ui->Edit1->setText(platform::ToQString(name));
  // A visible dialog only needs a new request. A hidden one gets its request before exec, which
  // returns only when the dialog closes.
  if (HistDlg->isVisible()) {
    HistDlg->Button1Click();
    return;
  }
  if (board::MainForm) board::MainForm->PlaceDialog(HistDlg);
  HistDlg->Button1Click();
  HistDlg->exec();
}

}  // namespace lobby
