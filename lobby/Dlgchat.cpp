/*
 * Runs the lobby's chat window: a notebook with general messages, players, running and finished
 * matches, above a lower group of private messages. Lines from the network enter through the hooks
 * set in InstallChatWindow and reach AddMessage; typed text leaves as "@" commands through
 * net::Outgoing and is also listed locally. The player rows are drawn from visiblePlayers_, a
 * snapshot that Timer1Timer replaces together with the list rows, so a row number is an index into
 * both. Sorting only reorders ChatPlayers, and a refresh must follow before it shows. Geometry is
 * computed by hand in FormResize, and closing hides the window after storing its settings.
 */
#include "lobby/Dlgchat.h"
#include "lobby/Install.h"

#include "board/Services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "board/FileQuestions.h"
#include "components/FormCatalog.h"
#include "components/Frame.h"
#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "lobby/Countries.h"
#include "lobby/Dlgserv.h"
#include "lobby/Icons.h"
#include "lobby/LobbyOps.h"
#include "lobby/MessagesPage.h"
#include "lobby/RowDrawing.h"
#include "lobby/WindowLanguage.h"
#include "lobby/base/ActionNames.h"
#include "lobby/base/ChatLines.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Sorts.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "platform/Color.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgchat.h"

namespace lobby {

// Set by InstallChatWindow and reset by the destructor of the window it points to; null until
// then.
TChatDlg* ChatDlg = nullptr;
ChatWindowOps ChatOps;

// A beep installed in ChatOps replaces the platform's; without one the application's own beep
// sounds.
void SystemBeep() {
  if (ChatOps.Beep) ChatOps.Beep();
  else QApplication::beep();
}

namespace S = engine::Settings;

namespace {

constexpr int kRefreshMs = 2000;

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// List colour table entry n, counted from 0.
QColor Entry(int n) { return platform::ToQColor(S::Colors[static_cast<std::size_t>(std::clamp(n, 0, 9))]); }

// A row outside the list gives an empty string, so callers can pass currentRow() directly although
// it is -1 when nothing is selected.
std::string LineOf(const QListWidget* list, int row) {
  if (row < 0 || row >= list->count()) return {};
  return B(list->item(row)->text());
}

std::string Selected(const QListWidget* list) { return LineOf(list, list->currentRow()); }

// Header1's sections: 0 no sort, 1 name, 2 Elo, 3 experience, 4 country,
// 5 sex, 6 state.
int ChatSortChoiceOfSection(int sorted, int current) {
  // The sign of sorted holds only the direction, which ComboBox2Click reads from the header
  // itself. Sections count from 1, so both 2 and -2 give kSortElo; a number not listed here leaves
  // the current choice as it is.
  switch (sorted < 0 ? -sorted : sorted) {
    case 0: return kSortNone;
    case 1: return kSortName;
    case 2: return kSortElo;
    case 3: return kSortExperience;
    case 4: return kSortCountry;
    case 5: return kSortSex;
    case 6: return kSortState;
    default: return current;
  }
}


// The match the user plays: the number the server gave when it started;
// none otherwise.
int OwnMatchNumber() {
  // All three conditions must hold: the user is in the player list, is marked busy, and an
  // opponent is named. Otherwise the result is -1, whatever number an earlier match left in
  // ServerMatchId.
  const auto own = FindPlayer(Nickname);
  return own && own->State == kStateBusy && !engine::Game.OpponentName.empty() ? engine::Game.ServerMatchId : -1;
}

}  // namespace

TChatDlg::TChatDlg() : QWidget(nullptr, Qt::Window), ui(std::make_unique<Ui::TChatDlg>()) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  Timer1 = new QTimer(this);
  // One start gives one refresh. Timer1Timer also stops the timer, so a refresh called directly
  // takes the place of a pending one.
  Timer1->setSingleShot(true);
  Timer1->setInterval(kRefreshMs);
  connect(Timer1, &QTimer::timeout, this, &TChatDlg::Timer1Timer);
  ui->Splitter1->setChildrenCollapsible(false);
  // The same 150 is the floor for the upper part when FormCreate restores the splitter sizes.
  ui->TabbedNotebook1->setMinimumHeight(150);

  SetupMessageList(ui->ListBox3, ui->Header3);
  SetupMessageList(ui->ListBox2, ui->Header2);
  ui->LListBox1->OnDrawItem = [this](components::TLListBox_* box, int i, const QRect& r, unsigned s) {
    DrawPlayerRow(box, i, r, s);
  };
  // The widths are read from the header at each paint, not when the hook is made, so a resized
  // column needs only the repaint that OnSized asks for below.
  const auto matchRows = [](components::THeaderSort* header) {
    return [header](components::TLListBox_* box, int i, const QRect& r, unsigned s) {
      std::vector<int> widths;
      for (int n = 0; n < header->Sections().Count(); ++n) widths.push_back(header->GetSectionWidth(n));
      TServDlg::ListBox3DrawItem(box, widths, i, r, s);
    };
  };
  ui->ListBox4->OnDrawItem = matchRows(ui->Header7);
  ui->ListBox5->OnDrawItem = matchRows(ui->Header4);
  ui->Header1->OnSorted = [this](components::THeaderSort*, int sorted) { Header1Sorted(sorted); };
  ui->Header1->OnSized = [this](components::THeaderSort*, int, int) { ui->LListBox1->viewport()->update(); };
  ui->Header7->OnSized = [this](components::THeaderSort*, int, int) { ui->ListBox4->viewport()->update(); };
  ui->Header4->OnSized = [this](components::THeaderSort*, int, int) { ui->ListBox5->viewport()->update(); };

  connect(ui->Button1, &QPushButton::clicked, this, &TChatDlg::Button1Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TChatDlg::Button3Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TChatDlg::Button2Click);
  // textEdited comes from the user's editing and not from the clear() after a send, so the button
  // stays off until something new is typed.
  connect(ui->Edit3, &QLineEdit::textEdited, this, [this] { ui->Button1->setEnabled(true); });
  connect(ui->Edit1, &QLineEdit::textEdited, this, [this] { ui->Button2->setEnabled(true); });
  // The players' send is enabled by choosing a row rather than by typing; losing the selection
  // does not switch it off.
  connect(ui->LListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) ui->Button3->setEnabled(true);
  });
  // activated is sent for the user's choice only. Code that calls setCurrentIndex, as
  // Header1Sorted does, must call ComboBox2Click itself.
  connect(ui->ComboBox2, qOverload<int>(&QComboBox::activated), this, [this] { ComboBox2Click(); });
  const auto preview = [this] {
    const std::string line = Selected(ui->ListBox4);
    if (!IsPlaceholderLine(line)) WatchMatch(line);
  };
  connect(ui->Button5, &QPushButton::clicked, this, preview);
  connect(ui->ListBox4, &QListWidget::itemDoubleClicked, this, preview);
  // Gives a slot bound to one tag. ServDlg is tested when the action runs, so the menus can be
  // built before the lobby window exists. The hundreds of the tags agree with the source numbers
  // of SelectedOf: 602 goes with ListBox2 (6), 1302 with Edit4 (13).
  const auto action = [](int tag) {
    return [tag] {
      if (ServDlg) ServDlg->Cartedevisite(tag);
    };
  };
  connect(ui->Button4, &QPushButton::clicked, this, action(1302));
  connect(ui->Button7, &QPushButton::clicked, this, action(1306));
  connect(ui->Button6, &QPushButton::clicked, this, [] { Others.ShowPreferences(); });
  // The command goes out only on a live connection, while the layout is redone in either case.
  connect(ui->CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    if (net::Connected) net::Outgoing.Command(on ? "@Silent:T" : "@Silent:F");
    FormResize();
  });
  // Page 0 holds the general messages, so opening it counts as having seen them. The layout must
  // be redone because FormResize places the controls of the current page only.
  connect(ui->TabbedNotebook1, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 0) HideIndicators();
    FormResize();
  });
  for (QLineEdit* edit : {ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4}) edit->installEventFilter(this);
  // The pages and the lower group get their size from the notebook and the
  // splitter after ours: their controls follow them.
  for (int page = 0; page < ui->TabbedNotebook1->count(); ++page) ui->TabbedNotebook1->widget(page)->installEventFilter(this);
  ui->GroupBox2->installEventFilter(this);
  // Mouse events of a list arrive at its viewport, not at the list itself, so the filter has to
  // sit there for eventFilter to see the presses.
  for (QListWidget* list : std::initializer_list<QListWidget*>{ui->ListBox2, ui->ListBox3, ui->LListBox1, ui->ListBox4, ui->ListBox5})
    list->viewport()->installEventFilter(this);

  // Popup menus: every item that is not the window's own runs the lobby's
  // player actions with its Tag.
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* reply = PopupMenu1->addAction(QString::fromUtf8("Répondre"));
  reply->setObjectName("Rpondre1");
  connect(reply, &QAction::triggered, this, &TChatDlg::Button2Click);
  QAction* exportPrivate = PopupMenu1->addAction("Exporte");
  exportPrivate->setObjectName("Exporte1");
  connect(exportPrivate, &QAction::triggered, this, [this] { ExportList(ui->ListBox2); });
  QAction* erase = PopupMenu1->addAction("Effacer");
  erase->setObjectName("Effacer1");
  connect(erase, &QAction::triggered, this, [this] {
    // The first visible line stays, and the list redraws once, later.
    board::DeleteListLine(ui->ListBox2, ui->ListBox2->currentRow());
  });
  QAction* emptyPrivate = PopupMenu1->addAction("Vider");
  emptyPrivate->setObjectName("Vider1");
  connect(emptyPrivate, &QAction::triggered, this, [this] { ui->ListBox2->clear(); });
  QAction* lock = PopupMenu1->addAction("Verrouiller");
  lock->setObjectName("Verrouiller1");
  // Qt flips the check mark itself on a click; ToggleLock then sets it again from the real state,
  // so the two cannot drift apart.
  lock->setCheckable(true);
  connect(lock, &QAction::triggered, this, &TChatDlg::ToggleLock);
  PopupMenu1->addSeparator();
  // The numbers are the units of the tags. Each menu adds its own hundreds, so "Historique" is
  // 606, 706 or 1206 depending on the list it was opened on.
  const std::vector<std::pair<int, const char*>> personal = {
      {2, "Carte de visite"}, {7, "Chercher match"}, {6, "Historique"}, {3, "Ajouter/Retirer des favoris"},
      {4, "Ajouter/Retirer des exclus"}};
  for (const auto& [n, caption] : personal) {
    QAction* item = PopupMenu1->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString("Private%1").arg(600 + n));
    platform::SetTag(item, 600 + n);
    connect(item, &QAction::triggered, this, action(600 + n));
  }
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  for (const auto& [n, caption] : personal) {
    QAction* item = PopupMenu2->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString("Players%1").arg(700 + n));
    platform::SetTag(item, 700 + n);
    connect(item, &QAction::triggered, this, action(700 + n));
  }
  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName("PopupMenu3");
  QAction* look = PopupMenu3->addAction(QString::fromUtf8("Aperçu"));
  look->setObjectName("Apercu1");
  connect(look, &QAction::triggered, this, preview);
  PopupMenu5 = new QMenu(this);
  PopupMenu5->setObjectName("PopupMenu5");
  // A match line names two players, so each action appears once per side. For base 800, side 1 and
  // n 6 the tag is 906 and the caption "Historique de 2".
  for (const auto& [menu, base] : {std::pair{PopupMenu3, 800}, std::pair{PopupMenu5, 1000}}) {
    for (int side = 0; side < 2; ++side) {
      for (const auto& [n, caption] : {std::pair{2, "Carte de visite de %1"}, std::pair{6, "Historique de %1"}}) {
        const int tag = base + side * 100 + n;
        QAction* item = menu->addAction(QString::fromUtf8(caption).arg(side + 1));
        item->setObjectName(QString("Match%1").arg(tag));
        platform::SetTag(item, tag);
        connect(item, &QAction::triggered, this, action(tag));
      }
    }
  }
  PopupMenu4 = new QMenu(this);
  PopupMenu4->setObjectName("PopupMenu4");
  QAction* emptyGeneral = PopupMenu4->addAction("Vider");
  emptyGeneral->setObjectName("Vider2");
  connect(emptyGeneral, &QAction::triggered, this, [this] { ui->ListBox3->clear(); });
  QAction* exportGeneral = PopupMenu4->addAction("Exporter");
  exportGeneral->setObjectName("Exporter2");
  connect(exportGeneral, &QAction::triggered, this, [this] { ExportList(ui->ListBox3); });
  PopupMenu4->addSeparator();
  for (const auto& [n, caption] : personal) {
    QAction* item = PopupMenu4->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString("General%1").arg(1200 + n));
    platform::SetTag(item, 1200 + n);
    connect(item, &QAction::triggered, this, action(1200 + n));
  }
  for (const auto& [list, menu] : {std::pair<QListWidget*, QMenu*>{ui->ListBox2, PopupMenu1},
                                   {ui->LListBox1, PopupMenu2}, {ui->ListBox4, PopupMenu3},
                                   {ui->ListBox3, PopupMenu4}, {ui->ListBox5, PopupMenu5}}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling list the signal's position is in viewport coordinates, hence the mapping
    // through the viewport.
    connect(list, &QWidget::customContextMenuRequested, this,
            [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
  }
  // Must come last: it restores widths through the header hooks set above, and ToggleLock looks up
  // the "Verrouiller1" item in PopupMenu1.
  FormCreate();
}

TChatDlg::~TChatDlg() {
  // Only the pointer to this very window is cleared; destroying another instance leaves the
  // installed one reachable.
  if (ChatDlg == this) ChatDlg = nullptr;
}

// Lets the form catalogue build the window by name. A window made this way is not installed: the
// hooks are set only by InstallChatWindow.
static const components::FormRegistration registration{{"Chat.US"}, [] { return std::make_unique<TChatDlg>(); }};

void TChatDlg::FormCreate() {
  TranslateLobbyWindow(this, "Chat.US");
  components::ExpandHintBreaks(this);
  for (QWidget* list : std::initializer_list<QWidget*>{ui->LListBox1, ui->ListBox4, ui->ListBox5}) {
    QFont font = list->font();
    font.setPixelSize(11);
    list->setFont(font);
  }
  for (QLineEdit* edit : {ui->Edit1, ui->Edit2, ui->Edit3}) edit->selectAll();
  // Nothing has been typed or chosen yet, so the three sends start disabled.
  for (QWidget* button : std::initializer_list<QWidget*>{ui->Button1, ui->Button2, ui->Button3}) button->setEnabled(false);
  // The stored choice is clamped to the known range, so a settings value outside it still selects
  // an entry between 0 and kSortNone.
  ui->ComboBox2->setCurrentIndex(std::clamp(S::Display::Sortchat, 0, static_cast<int>(kSortNone)));
  // Section 4 is the country. The positive number means ascending, since ComboBox2Click takes the
  // direction from the sign of Sorted().
  ui->Header1->setSorted(4);
  ApplyColumnWidths(ui->Header3, "ChatTous");
  ApplyColumnWidths(ui->Header1, "ChatPlayerS2");
  ApplyColumnWidths(ui->Header7, "ChatMatch2");
  ApplyColumnWidths(ui->Header4, "ChatFini");
  ApplyColumnWidths(ui->Header2, "ChatMess");
  // Stored sizes of 100 or less are ignored, which leaves the form's own size when nothing useful
  // was saved. The position is applied as soon as one coordinate is above zero, so a stored 0, 0
  // leaves the placing to the window system.
  if (S::Display::WDial > 100 && S::Display::Hdial > 100) resize(S::Display::WDial, S::Display::Hdial);
  if (S::Display::XDial > 0 || S::Display::Ydial > 0) move(S::Display::XDial, S::Display::Ydial);
  // HdialI is the height of the lower group and the rest goes to the notebook. With a window 500
  // high and HdialI 120 the sizes are 380 and 120. This needs the resize above to have been done.
  if (S::Display::HdialI > 50) ui->Splitter1->setSizes({std::max(150, height() - S::Display::HdialI), S::Display::HdialI});
  // Flips the state that the form's own header caption gives, and so also brings the menu's check
  // mark into line with it.
  ToggleLock();
  ui->TabbedNotebook1->setCurrentIndex(0);
}

// ---------------------------------------------------------------- lists

void TChatDlg::SetupMessageList(components::TLListBox_* list, components::THeaderSort* header) {
  // Wrapped messages differ in height, so each row has to be measured by OnMeasureItem. Scrolling
  // by pixel keeps a tall row readable in parts instead of jumping over it.
  list->setUniformItemSizes(false);
  list->setWordWrap(true);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->OnDrawItem = [this, header](components::TLListBox_* box, int i, const QRect& r, unsigned s) {
    DrawMessageLine(box, header, i, r, s);
  };
  list->OnMeasureItem = [this, header](components::TLListBox_* box, int i) {
    return MeasureMessageLine(box, header, i);
  };
  // A new column width changes where the text wraps and with it the row heights, so the items are
  // laid out again; a repaint alone would keep the old heights.
  header->OnSized = [list](components::THeaderSort*, int, int) {
    list->doItemsLayout();
    list->viewport()->update();
  };
}

namespace {

struct MessageParts {
  std::string label, text;
  bool own = false;
};

// Cuts a chat line into the label for the first column and the text for the second. A line without
// ")" carries no name and becomes text with an empty label. The user's own lines, written as
// "($name)text" by the send methods, name the recipient; the others name the sender.
MessageParts SplitMessage(const std::string& line) {
  MessageParts parts;
  if (line.find(')') == std::string::npos) {
    parts.text = line;
    return parts;
  }
  parts.own = IsOwnChatLine(line);
  parts.label = parts.own ? MessageText(79) + ChatCorrespondent(line) : MessageText(78) + ChatLabel(line);
  parts.text = ChatText(line);
  return parts;
}

constexpr int kWrap = Qt::TextWordWrap;

}  // namespace

// The row is as high as the taller of the two wrapped columns, and at least one text line, so an
// empty message still has a row. The text width must follow the one used in DrawMessageLine: with
// a viewport of 400 and a first column of 100 both use 298. The floors of 10 and 20 keep the
// wrapping defined when a column leaves no room, and 10000 is simply height enough for long
// messages.
int TChatDlg::MeasureMessageLine(components::TLListBox_* box, components::THeaderSort* header, int index) const {
  const MessageParts parts = SplitMessage(LineOf(box, index));
  const QFontMetrics metrics(box->font());
  const int first = header->GetSectionWidth(0);
  const int textWidth = std::max(20, box->viewport()->width() - first - 2);
  const int a = metrics.boundingRect(QRect(0, 0, std::max(10, first), 10000), kWrap, Q(parts.label)).height();
  const int b = metrics.boundingRect(QRect(0, 0, textWidth, 10000), kWrap, Q(parts.text)).height();
  return std::max({a, b, metrics.height()});
}

void TChatDlg::DrawMessageLine(components::TLListBox_* box, components::THeaderSort* header, int index,
                               const QRect& rect, unsigned state) {
  if (index < 0 || index >= box->count()) return;
  QPainter& p = *box->Canvas().painter;
  const bool selected = state & components::odSelected;
  const std::string line = LineOf(box, index);
  const MessageParts parts = SplitMessage(line);
  QColor colour;
  if (parts.own) {
    // A selected line of the user's own gets the plain background and keeps its colour, so it
    // shows no highlight.
    if (selected) p.fillRect(rect, box->palette().color(QPalette::Base));
    colour = Entry(7);
  } else {
    colour = IsFavouritePlayer(ChatLabel(line)) ? Entry(3) : Entry(8);
    // Filled first: the highlight text colour is written on the highlight.
    p.fillRect(rect, box->palette().color(selected ? QPalette::Highlight : QPalette::Base));
    if (selected) colour = box->palette().color(QPalette::HighlightedText);
  }
  p.setPen(colour);
  p.setFont(box->font());
  const int first = header->GetSectionWidth(0);
  p.drawText(QRect(rect.left() + 1, rect.top(), first - 1, rect.height()), kWrap, Q(parts.label));
  p.drawText(QRect(rect.left() + first, rect.top(), rect.width() - first - 2, rect.height()), kWrap, Q(parts.text));
}

// Draws one player in the column order of Header1, moving x on by each section's width. It stops
// if BeginListRow has already dealt with the row, if the snapshot has no such index, or if the
// line has no record behind it.
void TChatDlg::DrawPlayerRow(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  const ListRow row = BeginListRow(box, index, rect, state);
  if (row.done || index >= static_cast<int>(visiblePlayers_.size())) return;
  const PlayerLine& line = visiblePlayers_[static_cast<std::size_t>(index)];
  if (!line.Record) return;
  const Tclient& r = *line.Record;
  QPainter& p = *row.painter;
  QColor colour;
  switch (r.State) {
    case kStateBusy: colour = Entry(4); break;
    // Someone watching the user's own match gets a different colour from someone watching another
    // one.
    case kStateWatching: colour = Entry(r.WatchedMatch == OwnMatchNumber() ? 5 : 2); break;
    case kStateWaiting: colour = Entry(1); break;
    default: colour = Entry(0); break;
  }
  // The tests run from weakest to strongest and the last one that holds wins. A selected favourite
  // is therefore drawn in Entry(3) and not in white, and a favourite who is also ignored still
  // looks like a favourite.
  if (row.selected) colour = Qt::white;
  if (IsIgnoredPlayer(line.Text)) colour = Entry(6);
  if (IsInServerNameList(line.Text)) colour = Entry(9);
  if (IsFavouritePlayer(line.Text)) colour = Entry(3);
  p.setPen(colour);
  const auto& header = *ui->Header1;
  // Info is read by position: character 0 is the sex, character 2 this mark, and the text from 3
  // on picks the flag. Each read tests the length first, as the string may be shorter.
  const char mark = r.Info.size() >= 3 ? r.Info[2] : ' ';
  int x = rect.left();
  int nameX = x + 2;
  // Mark 'T' shows its icon to everybody, mark 'I' only when the user has an operator level. The
  // name then starts 15 pixels in instead of 2, to clear the icon.
  if (mark == 'T' || (mark == 'I' && net::OperatorLevel)) {
    p.drawPixmap(x + 1, rect.top() + 1, ListIcon(mark == 'T' ? "IMEMBER" : "IDes"));
    nameX = x + 15;
  }
  DrawClipped(p, nameX, rect, x + header.GetSectionWidth(0), line.Text.substr(0, 40));
  x += header.GetSectionWidth(0);
  // A rating of 0 means that none is known, so it is shown as question marks.
  DrawClipped(p, x, rect, x + header.GetSectionWidth(1), r.Elo == 0 ? "????" : FormatRating(r.Elo));
  x += header.GetSectionWidth(1);
  DrawClipped(p, x, rect, x + header.GetSectionWidth(2), std::to_string(r.Experience));
  x += header.GetSectionWidth(2);
  if (const QPixmap flag = FlagPicture(r.Info.size() > 3 ? std::string_view(r.Info).substr(3) : ""); !flag.isNull())
    p.drawPixmap(x, rect.top() + (rect.height() - flag.height()) / 2, flag);
  x += header.GetSectionWidth(3);
  const char sex = r.Info.empty() ? '-' : r.Info.front();
  // Another letter, or an empty Info, gives no icon. On a selected row "S" is added to the name,
  // so "iGirl" becomes "iGirlS".
  const char* icon = sex == 'F' ? "iGirl" : sex == 'M' ? "Iboy" : sex == 'O' ? "iOrdi" : nullptr;
  if (icon) p.drawPixmap(x, rect.top() + 1, ListIcon(std::string(icon) + (row.selected ? "S" : "")));
  x += header.GetSectionWidth(4);
  const bool watchesMe = r.State == kStateWatching && r.WatchedMatch == OwnMatchNumber() &&
                         !engine::Game.OpponentName.empty();
  // The state texts lie in a row from message 73: state 2 gives 75, and the clamp keeps the number
  // within 73 to 77. A player watching the user's own running match gets message 291 instead.
  DrawClipped(p, x, rect, rect.right() + 1, MessageText(watchesMe ? 291 : 73 + std::clamp(r.State, 0, 4)));
}

// ---------------------------------------------------------------- adding

bool TChatDlg::Locked() const { return !ui->Header2->Sections().Get(0).isEmpty(); }

void TChatDlg::ToggleLock() {
  // The width is read first and set again after the caption, so the user's column width survives
  // the change.
  const int width = ui->Header2->Sections().Width(0);
  ui->Header2->Sections().Put(0, Locked() ? QString() : Q(MessageText(302)));
  ui->Header2->SetSectionWidth(0, width);
  if (QAction* item = PopupMenu1->findChild<QAction*>("Verrouiller1")) item->setChecked(Locked());
  ui->Header2->update();
}

// Kind 2 goes to the private list and any other kind to the general one. The line is cleaned,
// dropped if it comes from an ignored player, then appended; after that the selection is moved and
// the user is alerted. The line must be added before the alerts and after the two positions below
// are taken.
void TChatDlg::AddMessage(int kind, const std::string& raw) {
  const bool isPrivate = kind == 2;
  QListWidget* list = isPrivate ? ui->ListBox2 : ui->ListBox3;
  const std::string line = SafeChatLine(raw);
  const std::string correspondent = ChatCorrespondent(line);
  // Only a received line has an excluded sender: the user's own line to an
  // excluded player was sent, so it shows.
  if (!IsOwnChatLine(line) && IsIgnoredPlayer(correspondent)) return;
  const int lastBefore = list->count() - 1;
  // Taken before the new line is added, because afterwards the old last row can no longer be told
  // from the others. An empty list has row -1 and does not count as being on the last line.
  const bool onLast = list->currentRow() >= 0 && list->currentRow() == lastBefore;
  list->addItem(Q(line));
  bool selectionMoved = false;
  if (list->count() > static_cast<int>(kChatListMax)) {
    // takeItem hands the item over to the caller, so it has to be deleted here. Removing the
    // oldest line moves the remaining rows up by one.
    delete list->takeItem(0);
    selectionMoved = true;
  }
  const int last = list->count() - 1;
  if (list->currentRow() < 0) list->setCurrentRow(0);
  const bool locked = isPrivate && Locked();
  if (onLast && !locked) list->setCurrentRow(last);
  // Button2Click answers the correspondent of the selected line, so while locked a message from
  // someone else must not move the selection. It jumps to the new line only when that has the same
  // correspondent and the selected row is not 0; otherwise a list already scrolled is set back
  // with the selected line at the top.
  if (locked) {
    const int selected = list->currentRow();
    if (ChatCorrespondent(Selected(list)) == correspondent && selected != 0) {
      list->setCurrentRow(last);
    } else if (list->verticalScrollBar()->value() > 0 && list->item(selected)) {
      list->scrollToItem(list->item(selected), QAbstractItemView::PositionAtTop);
    }
  }
  if (!isPrivate && list->currentRow() == last - 1 && !selectionMoved) list->setCurrentRow(last);
  if (!isPrivate && selectionMoved && list->currentRow() == last - 1) list->setCurrentRow(last);
  // The user's own lines cause neither a sound nor an indicator.
  if (IsOwnChatLine(line)) return;
  if (S::Sound::BeepM) SystemBeep();
  // The sound comes even while the window is active, the indicators do not. The board's is for
  // private messages only, the lobby's for both kinds but only while this window is minimized or
  // hidden.
  if (isActiveWindow()) return;
  if (isPrivate) ChatOps.ShowBoardIndicator(true);
  if (isMinimized() || !isVisible()) ChatOps.ShowLobbyIndicator(true);
}

void TChatDlg::HideIndicators() {
  ChatOps.ShowBoardIndicator(false);
  ChatOps.ShowLobbyIndicator(false);
}

// ---------------------------------------------------------------- sends

void TChatDlg::Button1Click() {
  // The Enter key in Edit3 calls this directly, past the disabled button, so the state is tested
  // here. After a send it stays off until the next typing, and a second Enter does nothing.
  if (!ui->Button1->isEnabled()) return;
  const std::string text = B(ui->Edit3->text());
  // "($...)" is the form of an own line, so AddMessage lists it without the ignore test and
  // without alerts. For "hi" the server gets "@SMes:All:hi".
  AddMessage(3, "($" + MessageText(134) + ")" + text);
  net::Outgoing.Command("@SMes:All:" + text);
  ui->Edit3->clear();
  ui->Button1->setEnabled(false);
  ui->Edit3->setFocus();
}

// Shared by the answer to a private line and the message to a listed player. For name X, nickname
// Me and text "hi" the command is "@STo:X:>(Me)hi" and the local line "($X)hi". An empty name
// sends nothing.
void TChatDlg::SendPrivate(const std::string& name, QLineEdit* edit, QWidget* button) {
  const std::string text = B(edit->text());
  if (!name.empty()) {
    net::Outgoing.Command("@STo:" + name + ":>(" + Nickname + ")" + text);
    AddMessage(2, "($" + name + ")" + text);
  }
  edit->clear();
  button->setEnabled(false);
  edit->setFocus();
}

void TChatDlg::Button3Click() {
  if (!ui->Button3->isEnabled()) return;
  const int row = ui->LListBox1->currentRow();
  std::string name;
  // The name comes from the snapshot that the rows were filled from, not from ChatPlayers, which
  // may have been reordered or updated since.
  if (row >= 0 && row < static_cast<int>(visiblePlayers_.size())) name = visiblePlayers_[static_cast<std::size_t>(row)].Text;
  SendPrivate(name, ui->Edit2, ui->Button3);
}

void TChatDlg::Button2Click() {
  if (!ui->Button2->isEnabled()) return;
  // An own line gives its recipient and a received one its sender, so selecting either continues
  // the same conversation.
  SendPrivate(ChatCorrespondent(Selected(ui->ListBox2)), ui->Edit1, ui->Button2);
}

// ---------------------------------------------------------------- refresh and sorts

void TChatDlg::Timer1Timer() {
  // RefreshChat and Header1Sorted call this directly, so a shot that is still pending is
  // cancelled.
  Timer1->stop();
  auto* players = ui->LListBox1;
  const int selected = players->currentRow();
  // The selected name has to be read before visiblePlayers_ is replaced; afterwards the row number
  // may belong to another player.
  const std::string name = selected >= 0 && selected < static_cast<int>(visiblePlayers_.size())
                               ? visiblePlayers_[static_cast<std::size_t>(selected)].Text
                               : std::string();
  const int top = players->verticalScrollBar()->value();
  players->BeginItemsUpdate();
  // Replaced inside the same update as the rows. DrawPlayerRow, SelectedOf and Button3Click index
  // it by row, so the two must not be changed separately.
  visiblePlayers_ = ChatPlayers.Lines();
  players->clear();
  int again = -1;
  // One insertion of all the rows: thousands of players are listed.
  QStringList items;
  items.reserve(static_cast<qsizetype>(visiblePlayers_.size()));
  for (std::size_t i = 0; i < visiblePlayers_.size(); ++i) {
    items.append(Q(visiblePlayers_[i].Text));
    if (!name.empty() && visiblePlayers_[i].Text == name) again = static_cast<int>(i);
  }
  players->addItems(items);
  // A player who has left gives -1, that is, no selection. The scroll position is set after the
  // selection, because selecting a row may itself scroll the list.
  players->setCurrentRow(again);
  players->verticalScrollBar()->setValue(top);
  players->EndItemsUpdate();

  CopyMatchLines(ui->ListBox4, LiveMatches);
  CopyMatchLines(ui->ListBox5, FinishedMatches);
}

// The selected line and the top line are kept where they are still there.
void TChatDlg::CopyMatchLines(components::TLListBox_* matches, const std::vector<std::string>& lines) {
  const std::string match = Selected(matches);
  const int matchTop = matches->verticalScrollBar()->value();
  matches->BeginItemsUpdate();
  matches->clear();
  int matchAgain = -1;
  // The selection is found again by its text. If the same line occurs twice, the later one is
  // selected.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    matches->addItem(Q(lines[i]));
    if (!match.empty() && lines[i] == match) matchAgain = static_cast<int>(i);
  }
  matches->setCurrentRow(matchAgain);
  matches->verticalScrollBar()->setValue(matchTop);
  matches->EndItemsUpdate();
}

void TChatDlg::ComboBox2Click() {
  const int choice = ui->ComboBox2->currentIndex();
  // Stored even when it means no sorting, so the choice is kept. In that case the method ends here
  // and ChatPlayers keeps its present order.
  S::Display::Sortchat = choice;
  if (choice < 0 || choice == kSortNone) return;
  PlayerSortOrder order;
  order.Choice = choice;
  order.Ascending = ui->Header1->Sorted() > 0;
  order.MembersFirst = S::Display::SortMember;
  order.DropHidden = false;
  // Only the shared list is sorted; the rows on screen change with the next Timer1Timer.
  SortPlayers(ChatPlayers, order);
}

void TChatDlg::Header1Sorted(int sorted) {
  // The order matters: ComboBox2Click reads the choice from the box, and Timer1Timer then shows
  // the sorted list at once instead of waiting for the timer.
  ui->ComboBox2->setCurrentIndex(ChatSortChoiceOfSection(sorted, ui->ComboBox2->currentIndex()));
  ComboBox2Click();
  Timer1Timer();
}

// ---------------------------------------------------------------- export

void TChatDlg::ExportList(QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(LineOf(list, i));
  ExportChatLines(this, lines);
}

// ---------------------------------------------------------------- window

std::string TChatDlg::SelectedOf(int source) const {
  // The numbers are the ones Others.SelectedLineOf passes on. 8 and 9, like 10 and 11, are the two
  // sides of a match and both give the whole line. An unknown source, or no selection, gives an
  // empty string.
  switch (source) {
    case 6: return Selected(ui->ListBox2);
    case 7: {
      const int row = ui->LListBox1->currentRow();
      return row >= 0 && row < static_cast<int>(visiblePlayers_.size()) ? visiblePlayers_[static_cast<std::size_t>(row)].Text
                                                                         : std::string();
    }
    case 8:
    case 9: return Selected(ui->ListBox4);
    case 10:
    case 11: return Selected(ui->ListBox5);
    case 12: return Selected(ui->ListBox3);
    case 13: return B(ui->Edit4->text());
    default: return {};
  }
}

void TChatDlg::ShowChat() {
  // show() would leave a minimized window minimized, so that case needs showNormal().
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
  if (ServDlg) {
    // Carries the lobby's selection over to this list. A player who is not in the snapshot leaves
    // the selection here unchanged.
    const std::string name = ServDlg->SelectedPlayer();
    for (std::size_t i = 0; i < visiblePlayers_.size(); ++i)
      if (!name.empty() && visiblePlayers_[i].Text == name) ui->LListBox1->setCurrentRow(static_cast<int>(i));
  }
}

// The event is refused and the window only hidden, so its messages stay and the hooks that hold
// its pointer remain valid.
void TChatDlg::closeEvent(QCloseEvent* event) {
  StoreWindowSettings();
  hide();
  event->ignore();
}

void TChatDlg::StoreWindowSettings() {
  // Before the first show the size, position and splitter are not those of a window the user has
  // seen, and storing them would overwrite the good ones.
  if (!wasShown_) return;
  S::Display::WDial = width();
  S::Display::Hdial = height();
  S::Display::XDial = x();
  S::Display::Ydial = y();
  const QList<int> sizes = ui->Splitter1->sizes();
  if (sizes.size() == 2) S::Display::HdialI = sizes[1];
  // The section names must be the same ones that FormCreate reads back, or the widths are lost.
  StoreColumnWidths(ui->Header3, "ChatTous");
  StoreColumnWidths(ui->Header1, "ChatPlayerS2");
  StoreColumnWidths(ui->Header7, "ChatMatch2");
  StoreColumnWidths(ui->Header4, "ChatFini");
  StoreColumnWidths(ui->Header2, "ChatMess");
}

void TChatDlg::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  wasShown_ = true;
  FormResize();
}

void TChatDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TChatDlg::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // This event comes both when the window gains and when it loses activation; only the gain means
  // that the messages are seen.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) HideIndicators();
}

namespace {

// The skin shows as a ring this wide around the header and its list.
constexpr int kFrameRing = 3;

// The header and list are placed in the frame's own coordinates. For a frame of 200 by 100 both
// are 194 wide; the header lies at 3, 3 with height 18, and the list starts at 21 with height 76.
void PlaceFramedList(components::TFrame* frame, const QRect& where, QWidget* header, QWidget* list) {
  frame->setGeometry(where);
  const int w = where.width() - 2 * kFrameRing;
  header->setGeometry(kFrameRing, kFrameRing, w, 18);
  list->setGeometry(kFrameRing, kFrameRing + 18, w, std::max(10, where.height() - 2 * kFrameRing - 18));
}

}  // namespace

void TChatDlg::SetFrameModel(components::TCustomFrame* model) {
  for (components::TFrame* frame : {ui->Frame1, ui->Frame2}) frame->setModel(model);
}

// Safe to call repeatedly, as it works only from the present sizes. It lays out the lower group
// and the current page; other pages wait until they are shown, so changing the page must call it
// again.
void TChatDlg::FormResize() {
  ui->Splitter1->setGeometry(rect());
  // The lower group: header, list, then the edit and the button at its foot.
  const QRect lower = ui->GroupBox2->rect();
  const int w = lower.width() - 8;
  // With a lower group of 400 by 200, w is 392 and editY 172: the frame is 150 high, Edit1 runs
  // from 4 to 274 and the button from 280 to 396. The floors keep small windows from giving
  // negative sizes.
  const int editY = lower.height() - 28;
  PlaceFramedList(ui->Frame2, QRect(4, 18, w, std::max(40, editY - 22)), ui->Header2, ui->ListBox2);
  ui->Button2->setGeometry(lower.width() - 4 - 116, editY, 116, 24);
  ui->Edit1->setGeometry(4, editY, std::max(40, w - 122), 24);
  // The pages: the lists take the height that the edits leave.
  QWidget* page = ui->TabbedNotebook1->currentWidget();
  if (!page) return;
  const int pw = page->width() - 6, ph = page->height();
  const int footY = ph - 28;
  switch (ui->TabbedNotebook1->currentIndex()) {
    case 0: {
      // On a page of 406 by 300, pw is 400 and footY 272, so the frame is 244 high, the edit ends
      // at 269 and the button starts at 275.
      const int top = 24;
      PlaceFramedList(ui->Frame1, QRect(3, top, pw, std::max(40, footY - top - 4)), ui->Header3, ui->ListBox3);
      ui->Edit3->setGeometry(3, footY, std::max(40, pw - 134), 24);
      ui->Button1->setGeometry(3 + pw - 128, footY, 128, 24);
      break;
    }
    case 1:
      ui->Header1->setGeometry(3, 4, pw, 18);
      ui->LListBox1->setGeometry(3, 22, pw, std::max(20, footY - 26));
      ui->Edit2->setGeometry(3, footY, std::max(40, pw - 134), 24);
      ui->Button3->setGeometry(3 + pw - 128, footY, 128, 24);
      break;
    case 2:
      // From here on the header, list and button are placed relative to their group box, not to
      // the page. With ph 300 the list runs from 36 to 262 and the button starts at 266.
      ui->GroupBox3->setGeometry(3, 2, pw, ph - 4);
      ui->Header7->setGeometry(4, 18, pw - 8, 18);
      ui->ListBox4->setGeometry(4, 36, pw - 8, std::max(20, ph - 4 - 70));
      ui->Button5->setGeometry(4, ph - 4 - 30, 130, 24);
      break;
    default:
      // This page has two rows of controls under the group, so 66 pixels are left free. With ph
      // 300 the group is 234 high, the edit and its buttons stand at 242 and Button6 at 270.
      ui->GroupBox4->setGeometry(3, 2, pw, std::max(60, ph - 66));
      ui->Header4->setGeometry(4, 18, pw - 8, 18);
      ui->ListBox5->setGeometry(4, 36, pw - 8, std::max(20, ph - 66 - 42));
      ui->Edit4->setGeometry(3, ph - 58, std::max(40, pw - 3 - 200), 24);
      ui->Button4->setGeometry(pw - 194, ph - 58, 110, 24);
      ui->Button7->setGeometry(pw - 80, ph - 58, 80, 24);
      ui->Button6->setGeometry(3, ph - 30, 110, 24);
      break;
  }
}

bool TChatDlg::eventFilter(QObject* watched, QEvent* event) {
  // Setting the splitter's geometry can resize these widgets and so call FormResize again from
  // within itself. That ends by itself, because setting an unchanged size sends no further resize
  // event. Returning false lets the widget handle its own resize.
  if (event->type() == QEvent::Resize && (watched == ui->GroupBox2 || watched == ui->TabbedNotebook1->currentWidget())) {
    FormResize();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys typed in an edit drive the list that belongs to it, so the user can choose a line
    // without leaving the text. Edit4 has no list and keeps its normal keys.
    QListWidget* list = watched == ui->Edit1   ? static_cast<QListWidget*>(ui->ListBox2)
                        : watched == ui->Edit3 ? static_cast<QListWidget*>(ui->ListBox3)
                        : watched == ui->Edit2 ? static_cast<QListWidget*>(ui->LListBox1)
                                               : nullptr;
    if (list) {
      const int row = list->currentRow(), last = list->count() - 1;
      switch (key->key()) {
        case Qt::Key_Up:
          // At the first or last row nothing moves, but the key is still taken and does not reach
          // the edit.
          if (row > 0) list->setCurrentRow(row - 1);
          return true;
        case Qt::Key_Down:
          if (row < last) list->setCurrentRow(row + 1);
          return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp: {
          // Paging works only for the players; in the other edits, or with no players listed, the
          // key goes on as usual.
          if (watched != ui->Edit2 || last < 0) break;
          // The number of whole rows in view: 200 pixels and rows of 14 give 14. The inner floor
          // prevents a division by zero, the outer one makes each key press move by at least one
          // row.
          const int page = std::max(1, list->viewport()->height() / std::max(1, ui->LListBox1->ItemHeight()));
          const int to = key->key() == Qt::Key_PageDown ? row + page : row - page;
          list->setCurrentRow(std::clamp(to, 0, last));
          return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (watched == ui->Edit1) Button2Click();
          else if (watched == ui->Edit3) Button1Click();
          else Button3Click();
          return true;
        default: break;
      }
    }
  } else if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched)) {
    // Delayed until the event loop runs again, because the click that brought the focus would
    // otherwise place the cursor and undo the selection.
    QTimer::singleShot(0, static_cast<QLineEdit*>(watched), &QLineEdit::selectAll);
  } else if (event->type() == QEvent::MouseButtonDblClick && watched == ui->ListBox4->viewport()) {
    // The presses are taken below, so the list makes no double click of its
    // own: the preview is asked from here.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (QListWidgetItem* item = ui->ListBox4->itemAt(mouse->position().toPoint())) {
      ui->ListBox4->setCurrentItem(item);
      emit ui->ListBox4->itemDoubleClicked(item);
    }
    return true;
  } else if (event->type() == QEvent::MouseButtonPress) {
    // The press is taken from the list: the row is selected here and the focus goes to the edit
    // beside it, ready for typing. This holds for each mouse button, so a right click selects the
    // row its menu will act on. The match lists have no edit and get no focus.
    for (auto [list, edit] : {std::pair<QListWidget*, QLineEdit*>{ui->ListBox2, ui->Edit1},
                              {ui->ListBox3, ui->Edit3}, {ui->LListBox1, ui->Edit2}, {ui->ListBox4, nullptr},
                              {ui->ListBox5, nullptr}}) {
      if (watched != list->viewport()) continue;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (QListWidgetItem* item = list->itemAt(mouse->position().toPoint())) {
        list->setCurrentItem(item);
        // A click on a player enables the send again, also on the same player.
        if (list == ui->LListBox1) ui->Button3->setEnabled(true);
      }
      if (edit) {
        edit->selectAll();
        edit->setFocus();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- export

void ExportChatLines(QWidget* owner, const std::vector<std::string>& lines) {
  board::SaveFileQuestion question;
  question.Filter = "Texte|*.TXT";
  question.DefaultSuffix = "TXT";
  question.Folder = Q(S::Directories::Save);
  question.ProposedName = "Chat.txt";
  // No value means that the user cancelled, and nothing is written. A file that cannot be opened
  // ends the export silently.
  const std::optional<QString> file = board::AskSaveFileName(owner, question);
  if (!file) return;
  QFile out(*file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  const std::string opponent = engine::Game.OpponentName;
  for (const std::string& line : ChatExportLines(lines, Nickname, opponent)) {
    out.write(line.data(), static_cast<qint64>(line.size()));
    // The file is opened without text conversion, so the line end is written out and is the same
    // on each platform.
    out.write("\r\n", 2);
  }
}

// ---------------------------------------------------------------- installation

TChatDlg* CreateChatWindow() {
  // Created without a parent, so no other widget deletes it.
  auto* chat = new TChatDlg();
  chat->setObjectName("ChatDlg");
  S::ChatWindowExists = true;
  InstallChatWindow(chat);
  return chat;
}

void InstallChatWindow(TChatDlg* chat) {
  // The hooks below hold chat as a bare pointer, so the window must live as long as they can be
  // called. Installing another window replaces them.
  ChatDlg = chat;
  net::Windows.AddChatMessage = [chat](int kind, const std::string& line) { chat->AddMessage(kind, line); };
  net::Windows.ChatPlayerListUpdated = [chat] { chat->PlayerListUpdated(); };
  net::Windows.RefreshChat = [chat] { chat->Timer1Timer(); };
  // Reorders the shared list by the window's current choice; the rows follow with a separate
  // refresh.
  net::Windows.SortChatPlayers = [chat] { chat->ComboBox2Click(); };
  net::Windows.ChatSortChoice = [chat] { return chat->ui->ComboBox2->currentIndex(); };
  net::Windows.ChatVisible = [chat] { return chat->isVisible(); };
  net::Windows.ShowChat = [chat] { chat->ShowChat(); };
  // A finished match is listed at once, at the top.
  net::Windows.FinishedMatchesChanged = [chat] { chat->CopyMatchLines(chat->ui->ListBox5, FinishedMatches); };
  net::QueueOps.SortChatPlayers = [chat] { chat->ComboBox2Click(); };
  // "&Dialogue": the players page, where the lobby's selected player is
  // selected again.
  Others.ShowChat = [chat] {
    chat->ui->TabbedNotebook1->setCurrentIndex(1);
    chat->ShowChat();
  };
  Others.AddPrivateChatLine = [chat](const std::string& line) { chat->AddMessage(2, line); };
  Others.RepaintChatPlayers = [chat] { chat->ui->LListBox1->viewport()->update(); };
  Others.SetChatCaption = [chat](const std::string& caption) { chat->setWindowTitle(Q(caption)); };
  Others.SelectChatMatch = [chat](const std::string& line) {
    // The line must match exactly. If it is not listed the selection stays, but the page of
    // running matches is opened all the same.
    const auto found = chat->ui->ListBox4->findItems(Q(line), Qt::MatchExactly);
    if (!found.isEmpty()) chat->ui->ListBox4->setCurrentItem(found.front());
    chat->ui->TabbedNotebook1->setCurrentIndex(2);
  };
  // The other lists (rankings, preferences) keep their own answer.
  Others.SelectedLineOf = [chat, others = Others.SelectedLineOf](int source) {
    if (source == kFromMessages) return MessagesPage ? MessagesPage->SelectedLine() : std::string();
    return source >= 6 && source <= 13 ? chat->SelectedOf(source) : others(source);
  };
}

// Widths that were not stored, or are 0 or less, leave the column alone: {120, 0, 50} changes only
// the first and third. The shorter of the two lists sets the limit, so a header whose number of
// sections has changed does no harm.
void ApplyColumnWidths(components::THeaderSort* header, std::string_view section) {
  const auto found = S::ColumnWidths.find(section);
  if (!header || found == S::ColumnWidths.end()) return;
  for (int i = 0; i < header->Sections().Count() && i < static_cast<int>(found->second.size()); ++i)
    if (found->second[static_cast<std::size_t>(i)] > 0) header->SetSectionWidth(i, found->second[static_cast<std::size_t>(i)]);
}

void StoreColumnWidths(const components::THeaderSort* header, std::string_view section) {
  if (!header) return;
  std::vector<int> widths;
  for (int i = 0; i < header->Sections().Count(); ++i) widths.push_back(header->Sections().Width(i));
  // Replaces the whole entry, so widths left over from a longer list do not remain.
  S::ColumnWidths[std::string(section)] = widths;
}

}  // namespace lobby
