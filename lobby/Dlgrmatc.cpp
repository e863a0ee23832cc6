/*
 * Shows the unfinished matches as a list the user can filter, preview, answer, delete from or
 * resume. LoadLines fills the list box from UnfinishedMatches; the other methods take their line
 * from SelectedLine, and UpdateButtons decides from that line what may be clicked. The row text is
 * stored unformatted and split into columns only while drawing, so the stored text stays the key
 * for lookups and commands. ShowUnfinishedMatches runs the dialog modally and passes the chosen
 * line to the lobby through ResumeLine. While a dialog exists, RMatchDlg points to it, and the
 * hooks for the net code test that pointer.
 */
#include "lobby/Dlgrmatc.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "components/FormCatalog.h"
#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "engine/Folders.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Install.h"
#include "lobby/Actions.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyOps.h"
#include "lobby/RowDrawing.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Sorts.h"
#include "lobby/base/Text.h"
#include "lobby/base/Unfinished.h"
#include "platform/base/IniFile.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/Windows.h"
#include "platform/Color.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgrmatc.h"

namespace lobby {

TRMatchDlg* RMatchDlg = nullptr;

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// Cuts by bytes, not by characters or pixels; a text of exactly max bytes stays whole.
std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

namespace {

// A click on the check box's label ticks or unticks it, as on the box.
class LabelClicks : public QObject {
 public:
  // The label is the parent of this filter and deletes it, so the caller keeps no pointer. The box
  // is only borrowed.
  LabelClicks(QLabel* label, QCheckBox* box) : QObject(label), box_(box) { label->installEventFilter(this); }

 protected:
  // Returning false lets the label still receive the event. click() is used, not setChecked,
  // because it also emits clicked, on which CheckBox1Click depends.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) box_->click();
    return false;
  }

 private:
  QCheckBox* box_;
};

}  // namespace

TRMatchDlg::TRMatchDlg(QWidget* owner) : platform::Dialog(owner), ui(std::make_unique<Ui::TRMatchDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  // Names and texts of the server and of other players are never markup.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  TranslateLobbyWindow(this, "Rmatch.US");
  QFont font = ui->ListBox3->font();
  font.setPixelSize(11);
  ui->ListBox3->setFont(font);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* preview = PopupMenu1->addAction(QString::fromUtf8("&Aperçu"));
  preview->setObjectName("Apperu1");
  QAction* card = PopupMenu1->addAction(QString::fromUtf8("&Carte de visite"));
  card->setObjectName("Cartedevisite1");
  platform::SetTag(card, 1302);
  QAction* number = PopupMenu1->addAction("Numero");
  number->setObjectName("Numero1");
  // The entry exists for everyone but shows only when the operator level is not 0 at the time the
  // dialog is made.
  number->setVisible(net::OperatorLevel != 0);
  connect(preview, &QAction::triggered, this, &TRMatchDlg::Apperu1Click);
  connect(card, &QAction::triggered, this, [] {
    if (ServDlg) ServDlg->Cartedevisite(1302);
  });
  connect(number, &QAction::triggered, this, [this] {
    if (!SelectedLine().empty()) engine::Ops.ShowMessage(SelectedLine(), 4);
  });
  ui->ListBox3->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->ListBox3, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // A right click first moves the selection to the row under the pointer, because the menu
    // actions work on SelectedLine and not on the clicked position. A click below the last row
    // keeps the old selection.
    if (QListWidgetItem* item = ui->ListBox3->itemAt(at)) ui->ListBox3->setCurrentItem(item);
    PopupMenu1->popup(ui->ListBox3->viewport()->mapToGlobal(at));
  });
  ui->ListBox3->OnDrawItem = [this](components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
    ListBox3DrawItem(box, index, rect, state);
  };
  // The rows take their column positions from the header while being drawn, so a resized section
  // needs nothing more than a repaint.
  ui->Header5->OnSized = [this](components::THeaderSort*, int, int) { ui->ListBox3->viewport()->update(); };
  connect(ui->ListBox3, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  // A double click resumes when resuming is possible; otherwise it falls back to the preview.
  connect(ui->ListBox3, &QListWidget::itemDoubleClicked, this, [this] {
    if (ui->Button1->isEnabled()) SetModalResult(platform::mrOk);
    else Apperu1Click();
  });
  connect(ui->CheckBox1, &QCheckBox::clicked, this, &TRMatchDlg::CheckBox1Click);
  new LabelClicks(ui->Label1, ui->CheckBox1);
  connect(ui->Button3, &QPushButton::clicked, this, &TRMatchDlg::Button3Click);
  connect(ui->Button4, &QPushButton::clicked, this, &TRMatchDlg::Apperu1Click);
  connect(ui->Button5, &QPushButton::clicked, this, &TRMatchDlg::Button5Click);
  ApplyColumnWidths(ui->Header5, "RMatch");
  // Set last, so the hooks cannot reach a dialog whose menu and handlers are not ready.
  RMatchDlg = this;
}

TRMatchDlg::~TRMatchDlg() {
  // Cleared only if it still points here, so that destroying an older dialog does not hide a newer
  // one.
  if (RMatchDlg == this) RMatchDlg = nullptr;
  // The widths are written when the dialog closes, as the user left them.
  StoreColumnWidths(ui->Header5, "RMatch");
  // StoreColumnWidths must have run before this, since the widths written to the file are read
  // back from Settings::ColumnWidths.
  platform::IniFile ini(engine::SettingsPath());
  engine::WriteColumnWidths(ini, "RMatch", engine::Settings::ColumnWidths["RMatch"]);
  ini.UpdateFile();
}

static const components::FormRegistration registration{{"Rmatch.US"}, [] { return std::make_unique<TRMatchDlg>(); }};

// Rebuilds the whole list and finds the earlier selection again by its exact text, as row numbers
// can shift. If that line is gone, UpdateButtons selects the first row.
void TRMatchDlg::LoadLines() {
  const std::vector<std::string> lines = ui->CheckBox1->isChecked() ? PresentOnly(UnfinishedMatches) : UnfinishedMatches;
  const QString selected = ui->ListBox3->currentItem() ? ui->ListBox3->currentItem()->text() : QString();
  // clear and addItem would otherwise emit currentRowChanged and run UpdateButtons on a
  // half-filled list; it is called once at the end instead.
  const QSignalBlocker quiet(ui->ListBox3);
  ui->ListBox3->clear();
  for (const std::string& line : lines) ui->ListBox3->addItem(Q(line));
  const auto found = ui->ListBox3->findItems(selected, Qt::MatchExactly);
  if (!selected.isEmpty() && !found.isEmpty()) ui->ListBox3->setCurrentItem(found.front());
  UpdateButtons();
}

std::string TRMatchDlg::SelectedLine() const {
  const QListWidgetItem* item = ui->ListBox3->currentItem();
  if (!item) return {};
  const std::string line = B(item->text());
  // A placeholder row counts as no selection, so callers need only test for an empty string.
  return IsPlaceholderLine(line) ? std::string() : line;
}

void TRMatchDlg::UpdateButtons() {
  if (!ui->ListBox3->currentItem() && ui->ListBox3->count() > 0) {
    // Without the blocker, selecting row 0 would emit currentRowChanged and enter this method
    // again.
    const QSignalBlocker quiet(ui->ListBox3);
    ui->ListBox3->setCurrentRow(0);
  }
  const std::string line = SelectedLine();
  const bool some = !line.empty();
  ui->Button1->setEnabled(some);
  ui->Button4->setEnabled(some);
  PopupMenu1->findChild<QAction*>("Apperu1")->setEnabled(some);
  ui->Button5->setEnabled(some && CanDeleteUnfinished(line));
  // Resuming asks for more than a selected line: the opponent must be present, and the dialog must
  // not be in list-only mode. That mode is recognised by the caption SetListOnly gives Button2, so
  // the two texts must stay equal.
  if (ui->Button1->isEnabled())
    ui->Button1->setEnabled(PresenceCode(line, false) == kOpponentPresent && ui->Button2->text() != "O&k");
  ui->Button3->setEnabled(some);
}

// The caption is also the state: UpdateButtons reads it and then keeps Button1 disabled, so it has
// to run again after the change.
void TRMatchDlg::SetListOnly() {
  ui->Button2->setText("O&k");
  UpdateButtons();
}

void TRMatchDlg::RedrawPlayerRows(const std::string& name) {
  // The match is a case-blind search in the whole line, so "ann" also repaints a row with
  // "Joanna". That costs only an extra repaint. The buttons follow because a changed presence can
  // allow or forbid resuming.
  const QString upper = Q(UpperCase(name));
  for (int i = 0; i < ui->ListBox3->count(); ++i)
    if (ui->ListBox3->item(i)->text().toUpper().contains(upper))
      ui->ListBox3->viewport()->update(ui->ListBox3->visualItemRect(ui->ListBox3->item(i)));
  UpdateButtons();
}

// Draws one row in five columns: opponent, presence, score, match length and tournament. x moves
// on by each section's width whether or not the column had text, so a malformed line leaves a gap
// and does not shift its neighbours.
void TRMatchDlg::ListBox3DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  const ListRow row = BeginListRow(box, index, rect, state);
  if (row.done) return;
  QPainter& p = *row.painter;
  const std::string& line = row.line;
  const bool selected = row.selected;
  const QColor own = row.own;
  const int code = PresenceCode(line, true);
  // Grey for absent, red for busy, green for any other code. A selected row uses the colour from
  // BeginListRow instead.
  const QColor colour = code == kOpponentAbsent ? QColor(128, 128, 128)
                        : code == kOpponentBusy ? QColor(255, 0, 0)
                                                : QColor(0, 128, 0);
  p.setPen(selected ? own : colour);
  const auto& header = *ui->Header5;
  const std::string opponentPart = UnfinishedOpponentOf(line, true);
  std::string tournament;
  {
    // The tournament is what follows '%' in the part between the first ':' and '>'. For example
    // "12:Ann%Cup>3-2[7]" gives "Ann%Cup" and then "Cup"; without '%' the column stays empty.
    const std::size_t colon = line.find(':');
    const std::string_view name = Trim(std::string_view(line).substr(colon == std::string::npos ? 0 : colon + 1));
    const std::string_view full = Trim(name.substr(0, name.find('>')));
    if (const std::size_t percent = full.find('%'); percent != std::string_view::npos)
      tournament = TrimCopy(full.substr(percent + 1));
  }
  int x = rect.left();
  DrawClipped(p, x + 2, rect, x + header.GetSectionWidth(0), Cut(opponentPart, 40));
  x += header.GetSectionWidth(0);
  // The presence text is message 112 plus the code, so the order of the codes and of the messages
  // must agree. kResumableAbsent stands outside that run and has message 313.
  DrawClipped(p, x + 2, rect, x + header.GetSectionWidth(1), Cut(MessageText(code == kResumableAbsent ? 313 : 112 + code), 40));
  x += header.GetSectionWidth(1);
  const std::size_t gt = line.find('>'), open = line.find('['), close = line.find(']');
  // Takes the text between '>' and '[', or up to the end when there is no '['. In
  // "12:Ann%Cup>3-2[7]" these are at 10 and 14, so 14 - 10 - 1 = 3 characters, "3-2".
  std::string score = gt == std::string::npos ? std::string() : line.substr(gt + 1, open == std::string::npos ? std::string::npos : open - gt - 1);
  if (Prefs.Language != kLanguageFrench) FormatMatchPair(score);
  DrawClipped(p, x + 2, rect, x + header.GetSectionWidth(2), Cut(TrimCopy(score), 40));
  x += header.GetSectionWidth(2);
  if (open != std::string::npos && close != std::string::npos && close > open)
    DrawClipped(p, x + 2, rect, x + header.GetSectionWidth(3), Cut(LengthColumnText(line.substr(open + 1, close - open - 1), false), 40));
  x += header.GetSectionWidth(3);
  // The last column runs to the right edge of the row and not to a header width.
  DrawClipped(p, x + 2, rect, rect.right() + 1, Cut(tournament, 40));
}

void TRMatchDlg::CheckBox1Click() { LoadLines(); }

void TRMatchDlg::Button3Click() {
  const std::string line = SelectedLine();
  if (line.empty()) return;
  const std::string opponent = UnfinishedOpponentOf(line, false);
  // No value means that no message is to be sent, and nothing has happened yet at this point.
  const std::optional<std::string> text = Others.AskMessageText(opponent);
  if (!text) return;
  // A listed player gets the text at once as private chat, and it is echoed in the user's own
  // chat. For anyone else it goes out as a message with @Mess.
  if (IndexOfPlayer(opponent) >= 0) {
    net::Outgoing.Command("@STo:" + opponent + ":>(" + Nickname + ")" + *text);
    Others.AddPrivateChatLine("($" + opponent + ")" + *text);
  } else {
    net::Outgoing.Command("@Mess:" + opponent + ":" + *text);
  }
}

void TRMatchDlg::Button5Click() {
  const std::string line = SelectedLine();
  // The rule that enables Button5 is tested again here, so the command cannot go out for a line
  // that may not be deleted.
  if (line.empty() || !CanDeleteUnfinished(line)) return;
  if (engine::Ops.ShowMessage(MessageText(94), 12) == 2) return;
  // The server knows the match by the text before the colon: "12:Ann>3-2[7]" sends "@Delete:12".
  net::Outgoing.Command("@Delete:" + TrimCopy(line.substr(0, line.find(':'))));
  delete ui->ListBox3->currentItem();
  // The line must also leave the shared list, or the next LoadLines would bring it back. `line` is
  // a copy, so it outlives the deleted item.
  std::erase(UnfinishedMatches, line);
  UpdateButtons();
}

void TRMatchDlg::Apperu1Click() {
  const std::string line = SelectedLine();
  if (!line.empty()) WatchMatch(line);
}

void ShowUnfinishedMatches(QWidget* owner, const std::string& selectedPlayer) {
  // The choice is kept outside the block because the dialog must be gone before the invitation
  // starts: its destructor saves the widths and clears RMatchDlg.
  std::string chosen;
  {
    TRMatchDlg dialog(owner);
    dialog.LoadLines();
    // At most the first 50 bytes of the name are searched for. An empty name is skipped below,
    // since every row contains the empty string.
    const QString upper = Q(UpperCase(selectedPlayer.substr(0, std::min<std::size_t>(50, selectedPlayer.size()))));
    if (!upper.isEmpty())
      for (int i = 0; i < dialog.ui->ListBox3->count(); ++i)
        if (dialog.ui->ListBox3->item(i)->text().toUpper().contains(upper)) {
          dialog.ui->ListBox3->setCurrentRow(i);
          break;
        }
    dialog.UpdateButtons();
    if (dialog.exec() == platform::mrOk) chosen = dialog.SelectedLine();
  }
  if (chosen.empty()) return;
  // Must be set before Button24Click, which otherwise returns at once when the lobby's invite
  // button is disabled.
  ResumeLine = chosen;
  if (ServDlg) ServDlg->Button24Click();
}

// The hooks look at RMatchDlg at each call, so they can be installed once, before any dialog
// exists, and do nothing while none is open.
void InstallUnfinishedHooks() {
  net::Windows.UnfinishedDialogOpen = [] { return RMatchDlg != nullptr; };
  net::Windows.RedrawPlayerRows = [](const std::string& name) {
    if (RMatchDlg) RMatchDlg->RedrawPlayerRows(name);
  };
  net::Windows.UnfinishedListChanged = [] {
    if (RMatchDlg) RMatchDlg->LoadLines();
  };
}

}  // namespace lobby
