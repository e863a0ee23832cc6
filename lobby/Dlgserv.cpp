/*
 * Runs the lobby window, which has a login page and a page with the players and the live matches.
 * Button1Click connects, waits and sends the login; UpdateControls then derives page, size,
 * position and enabled buttons from net::Connected and the selection. The shared lists
 * ShownPlayers and LiveMatches change independently of the screen, and Timer2Timer copies them
 * into the list boxes. visiblePlayers_ is the copy that belongs to the rows on show, so drawing
 * and selection read it and not ShownPlayers. User commands go to the server through net::Outgoing
 * and to other windows through Others.
 */
#include "lobby/Dlgserv.h"
#include "lobby/Welcome.h"

#include <QLabel>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "board/Services.h"
#include "components/FormCatalog.h"
#include "components/HeaderSort.h"
#include "components/LListBox.h"
#include "components/Translate.h"
#include "engine/Folders.h"
#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/Actions.h"
#include "lobby/Countries.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Icons.h"
#include "lobby/LobbyOps.h"
#include "lobby/MessagesPage.h"
#include "lobby/OwnCard.h"
#include "lobby/PubDlg.h"
#include "lobby/Rankings.h"
#include "lobby/RowDrawing.h"
#include "lobby/base/ActionNames.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Sorts.h"
#include "lobby/base/Text.h"
#include "lobby/base/Unfinished.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/ConnectDlg.h"
#include "net/Login.h"
#include "net/Notices.h"
#include "net/Windows.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "platform/Color.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgserv.h"

namespace lobby {

TServDlg* ServDlg = nullptr;
// Handed to the rating calculator as its match length; 1 until something else sets it.
int LastMatchLength = 1;
// The lobby's calls into the chat, preferences, history and calculator go through this table.
// RequestPlayerInfo is tested before use and has a server command as its fallback.
LobbyWindowOps Others;

namespace S = engine::Settings;

namespace {

// Delay of the single-shot Timer2, which refreshes the lists.
constexpr int kRefreshMs = 2000;
// Period of Timer1, which polls the invitations for as long as the window exists.
constexpr int kPollMs = 1000;
// Height in pixels of the band at the top and of the one at the bottom; PlaceBands takes both off
// the notebook.
constexpr int kBandHeight = 24;

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// [Color] n (1 to 10) as a list colour.
platform::TColor ListColor(int n) { return S::Colors[static_cast<std::size_t>(n - 1)]; }

QColor Grey() { return QColor(128, 128, 128); }

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

}  // namespace

// Builds the widgets that the form does not contain, joins the signals and ends with FormCreate.
// It does not set ServDlg; whoever makes the window has to.
TServDlg::TServDlg(QWidget* owner, QStringList arguments)
    : platform::Dialog(owner), ui(std::make_unique<Ui::TServDlg>()), arguments_(std::move(arguments)) {
  ui->setupUi(this);
  platform::PrepareForm(this);
  SetModalToOwner();
  ConnectLobbyBanner(*ui->LFImage1);
  // Names and texts of the server and of other players are never markup.
  for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kPollMs);
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setInterval(kRefreshMs);
  // Timer2 is only prepared here and not started. Being single-shot, it gives one refresh for each
  // start.
  Timer2->setSingleShot(true);
  connect(Timer2, &QTimer::timeout, this, &TServDlg::Timer2Timer);

  ComboBox3 = new QComboBox(ui->TabCard);
  ComboBox3->setObjectName("ComboBox3");
  ComboBox3->setGeometry(8, 8, 200, 22);
  ComboBox5 = new QComboBox(ui->TabRanking);
  ComboBox5->setObjectName("ComboBox5");
  ComboBox5->setGeometry(8, 8, 200, 22);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  // A tag other than 0 holds source * 100 + action and sends the entry to Cartedevisite1Click: 102
  // is source 1, action 2. Entries with tag 0 get their own connection below, so a new one without
  // a connection would do nothing.
  const auto item = [this](QMenu* menu, const char* name, const char* text, int tag) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    platform::SetTag(action, tag);
    if (tag) connect(action, &QAction::triggered, this, &TServDlg::Cartedevisite1Click);
    return action;
  };
  item(PopupMenu1, "Inviter1", "&Inviter", 0);
  item(PopupMenu1, "Message1", "&Message", 101);
  item(PopupMenu1, "Cartedevisite1", "&Carte de visite", 102);
  item(PopupMenu1, "Historique1", "&Historique", 106);
  QMenu* addRemove = PopupMenu1->addMenu(QString::fromUtf8("Ajouter / Enlever"));
  item(addRemove, "Favoris1", "aux joueurs favoris", 103);
  item(addRemove, "Exclus1", "aux joueurs exclus", 104);
  item(PopupMenu2, "Voir1", "Voir", 0);
  item(PopupMenu2, "Apperu1", "Aperçu", 0);
  item(PopupMenu2, "MessageP1", "Message au premier joueur", 201);
  item(PopupMenu2, "CarteP1", "Carte de visite du premier joueur", 202);
  item(PopupMenu2, "HistoriqueP1", "Historique du premier joueur", 206);
  item(PopupMenu2, "MessageP2", "Message au second joueur", 301);
  item(PopupMenu2, "CarteP2", "Carte de visite du second joueur", 302);
  item(PopupMenu2, "HistoriqueP2", "Historique du second joueur", 306);
  // Entries are found by object name here and in UpdateControls, so renaming one means changing
  // these lookups too.
  connect(PopupMenu2->findChild<QAction*>("Voir1"), &QAction::triggered, this, &TServDlg::Button11Click);
  connect(PopupMenu2->findChild<QAction*>("Apperu1"), &QAction::triggered, this, &TServDlg::Apperu1Click);

  connect(ui->Button1, &QPushButton::clicked, this, &TServDlg::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TServDlg::Button2Click);
  connect(ui->Button24, &QPushButton::clicked, this, &TServDlg::Button24Click);
  connect(ui->LListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button24Click(); });
  connect(PopupMenu1->findChild<QAction*>("Inviter1"), &QAction::triggered, this, &TServDlg::Button24Click);
  // Runs every second from the construction on, also before a login.
  connect(Timer1, &QTimer::timeout, this, [this] { PollInvitations(this); });
  Timer1->start();
  connect(ui->Button25, &QPushButton::clicked, this, [this] { ShowUnfinishedMatches(this, SelectedPlayer()); });
  connect(ui->Button7, &QPushButton::clicked, this, &TServDlg::Button7Click);
  connect(ui->Button11, &QPushButton::clicked, this, &TServDlg::Button11Click);
  connect(ui->Button5, &QPushButton::clicked, this, &TServDlg::Apperu1Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TServDlg::Button3Click);
  connect(ui->Button9, &QPushButton::clicked, this, &TServDlg::Button9Click);
  connect(ui->Button6, &QPushButton::clicked, this, [this] { ui->Notebook1->setCurrentIndex(1); });
  // "Quitte" closes as the window's own close does, with its question, asked
  // from the modal loop once the click is over.
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] {
    QMetaObject::invokeMethod(this, [this] { SetModalResult(CloseQuery(platform::mrCancel)); }, Qt::QueuedConnection);
  });
  connect(ui->BitBtn5, &QPushButton::clicked, this, [] { Others.ShowChat(); });
  connect(ui->BitBtn6, &QPushButton::clicked, this, [] { Others.ShowPreferences(); });
  connect(ui->Button4, &QPushButton::clicked, this, [this] { ShowWelcomeInformation(this); });
  connect(ui->BitBtn10, &QPushButton::clicked, this, [] {
    const char* page = Prefs.Language == kLanguageEnglish ? "/link/faq_us.html"
                       : Prefs.Language == kLanguageSpanish ? "/link/faq_sp.html"
                                                            : "/link/faq.html";
    OpenWebPage(net::WebSiteAddress + page);
  });
  connect(ui->CheckBox3, &QCheckBox::clicked, this, &TServDlg::CheckBox3Click);
  connect(ui->CheckBox5, &QCheckBox::clicked, this, &TServDlg::CheckBox5Click);
  connect(ui->ComboBox2, qOverload<int>(&QComboBox::activated), this, [this] { Button4Click(); });
  // textChanged also fires for setText, so Nickname follows the field both when the user types and
  // when code fills it.
  connect(ui->Edit1, &QLineEdit::textChanged, this, [](const QString& text) { Nickname = B(text); });
  connect(ui->LListBox1, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(ui->LListBox2, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
  connect(ui->LListBox2, &QListWidget::itemDoubleClicked, this, [this] { Button11Click(); });
  ui->LListBox1->OnDrawItem = [this](components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
    ListBox1DrawItem(box, index, rect, state);
  };
  ui->LListBox2->OnDrawItem = [this](components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
    // The match row drawing gets its column widths as a list and does not read Header7 itself, so
    // they are collected afresh for each row.
    std::vector<int> widths;
    for (int i = 0; i < ui->Header7->Sections().Count(); ++i) widths.push_back(ui->Header7->GetSectionWidth(i));
    ListBox3DrawItem(box, widths, index, rect, state);
  };
  // Sorting changes the order and needs a refresh of the list; resizing a section only needs a
  // repaint, since the rows are drawn from the header's widths.
  ui->Header8->OnSorted = [this](components::THeaderSort*, int sorted) { Header8Sorted(sorted); };
  ui->Header8->OnSized = [this](components::THeaderSort*, int, int) { ui->LListBox1->viewport()->update(); };
  ui->Header7->OnSized = [this](components::THeaderSort*, int, int) { ui->LListBox2->viewport()->update(); };
  for (QWidget* list : {static_cast<QWidget*>(ui->LListBox1), static_cast<QWidget*>(ui->LListBox2)}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse presses arrive at the viewport and not at the list itself, so the filter sits there
    // and finds the list as its parent.
    static_cast<QListWidget*>(list)->viewport()->installEventFilter(this);
  }
  connect(ui->LListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(ui->LListBox1->viewport()->mapToGlobal(at)); });
  connect(ui->LListBox2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(ui->LListBox2->viewport()->mapToGlobal(at)); });
  // Has to come last: it fills the combo boxes made above and calls UpdateControls, which looks
  // into both menus.
  FormCreate();
}

TServDlg::~TServDlg() {
  // Another lobby window may have taken the pointer meanwhile, so only the window it points to
  // clears it.
  if (ServDlg == this) ServDlg = nullptr;
}

// The ranking, own card and messages pages are made with the lobby's other
// windows.
static const components::FormRegistration registration{{"Server.US"}, [] {
  auto lobby = std::make_unique<TServDlg>(nullptr);
  new TRankingPage(lobby.get());
  new TOwnCardPage(lobby.get());
  new TMessagesPage(lobby->ui->TabMessages);
  return lobby;
}};

void TServDlg::FormCreate() {
  // Entry 0 is the program itself, so the first real argument is entry 1, or empty text when there
  // is none.
  const QString first = arguments_.size() > 1 ? arguments_.at(1) : QString();
  if (first == "ZRW") ui->ComboBox1->show();
  ui->TabbedNotebook1->setCurrentIndex(0);
  for (QWidget* list : std::initializer_list<QWidget*>{ui->LListBox1, ui->LListBox2}) {
    QFont font = list->font();
    font.setPixelSize(11);  // the rows are 14 and 13 pixels high
    list->setFont(font);
  }
  Translate1 = new components::TTranslate(this);
  // Only English and Spanish load a translation here; for other languages the form's own texts
  // remain.
  if (Prefs.Language == kLanguageEnglish || Prefs.Language == kLanguageSpanish) {
    Translate1->FileName = (engine::ProgramFolder / "US" / "Server.US").string();
    Translate1->setTest(1);
  }
  // Taken after the translation so that it is in the user's language, and before a login can
  // overwrite the label. Button1Click puts it back for each attempt.
  waitingText_ = ui->Label20->text();
  std::vector<std::string> countries;
  // The card page offers the full list of countries, the ranking page the same list without its
  // bracketed lines. Without a program folder both stay empty.
  if (!engine::ProgramFolder.empty()) countries = ReadCountryList(CountryListFile(Prefs.Language));
  for (const std::string& line : countries) AddCountryLine(*ComboBox3, line);
  for (const std::string& line : WithoutBracketedLines(countries)) AddCountryLine(*ComboBox5, line);
  InstallCountryDrawing(ComboBox3);
  InstallCountryDrawing(ComboBox5);
  // The setting comes from outside and may be out of range; -3 becomes 0, and anything above
  // kSortNone becomes kSortNone.
  ui->ComboBox2->setCurrentIndex(std::clamp(S::Display::Sortserv, 0, static_cast<int>(kSortNone)));
  // setChecked does not emit clicked, so restoring the setting does not run CheckBox3Click and its
  // sorting.
  ui->CheckBox3->setChecked(S::Display::SortMember);
  components::ExpandHintBreaks(this);
  ui->ComboBox1->clear();
  UpdateControls();
  // Entries are added in the order of net::ServerList, because Button1Click uses the combo box
  // index directly as an index into that list.
  for (const net::ServerEntry& server : net::ServerList) ui->ComboBox1->addItem(Q(server.Name));
  ui->ComboBox1->setCurrentIndex(0);
  // Expects /NETSTART, nickname, password and server index, thus at least five entries with the
  // program. The fields are only filled in; the login still waits for Button1. An index that is no
  // number or out of range keeps the first server.
  if (arguments_.size() > 4 && first.toUpper() == "/NETSTART") {
    ui->Edit1->setText(arguments_.at(2).left(20));
    ui->Edit2->setText(arguments_.at(3).left(20));
    bool number = false;
    const int index = arguments_.at(4).toInt(&number);
    if (number && index >= 0 && index < ui->ComboBox1->count()) ui->ComboBox1->setCurrentIndex(index);
  }
}

// ---------------------------------------------------------------- connection

bool TServDlg::CheckLoginChars(const std::string& nickname, const std::string& password) {
  const bool invisible = arguments_.size() > 1 && arguments_.at(1) == "/Invisible";
  // The fault is itself the number of the message to show, with 0 for no fault.
  const int fault = LoginCharsFault(nickname, password, invisible);
  if (fault == 0) return true;
  engine::Ops.ShowMessage(MessageText(fault), 4);
  return false;
}

// Connects and logs in within one call, waiting in a loop of its own. Events are handled during
// that wait, so other handlers, Button2's cancel among them, can run before this method goes on.
void TServDlg::Button1Click() {
  // A second start during the wait or on an open connection is refused, which keeps the loop below
  // from being entered twice.
  if (net::Connected || net::Connecting) return;
  const std::string nick = B(ui->Edit1->text());
  const std::string password = B(ui->Edit2->text());
  if (!CheckLoginChars(nick, password)) return;
  const int index = ui->ComboBox1->currentIndex();
  // Covers an empty combo box, whose index is -1, and a missing socket, before any state has
  // changed.
  if (index < 0 || static_cast<std::size_t>(index) >= net::ServerList.size() || !net::ServerSocket) return;
  net::ResetGameQueue();
  // The login fields are frozen from here on. This method does not enable them again, not even
  // after a failed attempt.
  for (QWidget* w : std::initializer_list<QWidget*>{ui->Button1, ui->ComboBox1, ui->Edit1, ui->Edit2, ui->CheckBox4})
    w->setEnabled(false);
  // The page's own caption, in the user's language: a failure or the login
  // may have left another text there.
  ui->Label20->setText(waitingText_);
  ui->Label20->show();
  // Must be set before the wait, as the loop ends as soon as it is false.
  net::Connecting = true;
  const net::ServerEntry& server = net::ServerList[static_cast<std::size_t>(index)];
  net::ServerSocket->IPAddr = server.Host;
  net::ServerSocket->Port = std::to_string(server.Port);
  net::ServerSocket->SConnect();
  // The name is stored as typed, cut to the protocol's limit, with a leading '*' kept. Only the
  // name on show loses the star further down.
  net::LoginName = Cut(nick, net::kLoginNameMax);
  net::LoginPassword = Cut(password, net::kLoginPasswordMax);
  // The box has the opposite sense: ticked means that the password is not saved.
  net::SavePassword = !ui->CheckBox4->isChecked();
  net::ServerIndex = index;
  // Sleeps on the socket's events (processEvents with a time limit would
  // not sleep at all).
  while (net::Connected != 1 && net::Connecting) {
    engine::Ops.WaitForEvents();
    if (engine::Ops.Quitting()) break;
  }
  // What a previous session of this run left (a "back" after its login)
  // would be listed twice once the new session's lists come.
  AllPlayers.Clear();
  // These lists are emptied also when the connection failed, since the test for success comes
  // after them.
  ShownPlayers.Clear();
  ChatPlayers.Clear();
  ReceivedInvitations.Clear();
  UnfinishedMatches.clear();
  LiveMatches.clear();
  net::Connecting = false;
  if (net::Connected != 1) return;
  ui->Label20->setText(Q(MessageText(292)));
  ui->Button2->setEnabled(false);
  std::string shown = nick;
  // "*Ann" is shown and used as Nickname as "Ann", while LoginName still holds "*Ann".
  if (!shown.empty() && shown.front() == '*') shown.erase(0, 1);
  ui->Edit1->setText(Q(shown));
  Nickname = shown;
  net::SendLogin();
  Others.LoadMessages();
}

void TServDlg::Button2Click() { net::CancelConnection(); }

void TServDlg::showEvent(QShowEvent* event) {
  // What the last match left is not for the next one.
  engine::GameState& game = engine::Game;
  game.SavedPosition.clear();
  game.GameDropped = false;
  game.PendingResign = 0;
  platform::Dialog::showEvent(event);
  // Showing activates the window; a platform that does not tell is covered.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TServDlg::changeEvent(QEvent* event) {
  // ActivationChange comes both on gaining and on losing the focus; only gaining it counts.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  platform::Dialog::changeEvent(event);
}

// After a match the unfinished matches are asked for again; before the
// login accepted it, the login asks for them itself.
void TServDlg::FormActivate() {
  // Connected is compared with 1 and not merely tested for non-zero, the same condition on which
  // Button1Click sends the login.
  if (net::FetchUnfinished && isVisible() && net::Connected == 1 && OnLobbyPage()) net::RequestMatchList();
}

// Connected and not in a match, the lobby asks before it goes (message 132);
// a yes leaves the server and ends with result 4. Gives `result` when the
// close needs no question, mrNone when the user refused.
int TServDlg::CloseQuery(int result) {
  // Without a connection, or with an opponent set, the close needs no question and the connection
  // stays as it is.
  if (!net::Connected || !engine::Game.OpponentName.empty()) return result;
  if (engine::Ops.ShowMessage(MessageText(132), 3) != 1) return platform::mrNone;
  // The farewell has to go out before the socket is closed in the next line.
  net::Outgoing.Raw("@Leave:|");
  if (net::ServerSocket) net::ServerSocket->SDisconnect();
  engine::Game.OpponentName.clear();
  net::Connected = 0;
  // Remembers where the lobby stood; UpdateControls places the next window from these values, with
  // -1 meaning centred.
  S::Display::Xserv = x();
  S::Display::Yserv = y();
  return platform::mrResult4;
}

void TServDlg::closeEvent(QCloseEvent* event) {
  const int result = CloseQuery(platform::mrCancel);
  // mrCancel coming back means that no question was needed, so the window closes normally.
  // Otherwise the event is ignored and the result goes to the modal loop: mrNone after a refusal,
  // mrResult4 after leaving the server.
  if (result == platform::mrCancel) {
    platform::Dialog::closeEvent(event);
    return;
  }
  event->ignore();
  SetModalResult(result);
}

// ---------------------------------------------------------------- layout

bool TServDlg::OnLobbyPage() const { return ui->Notebook1->currentIndex() == 1; }

// Returns true only for a real change of size. UpdateControls runs very often and moves the window
// only on true, so a position chosen by the user survives.
bool TServDlg::SetLobbySize(int width, int height) {
  if (width == width_ && height == height_) return false;
  width_ = width;
  height_ = height;
  setFixedSize(width, height);
  // Widening comes before PlaceBands because it shows the two bands, and their visibility decides
  // how much room the notebook gets.
  if (width > kLobbyNarrowWidth) WidenLayout();
  PlaceBands();
  return true;
}

void TServDlg::WidenLayout() {
  // The positions are absolute and set once; widened_ is never reset here, so the wide arrangement
  // stays for the life of the window, even behind the login page.
  if (widened_) return;
  widened_ = true;
  const auto widthOf = [](QWidget* w, int width) { w->resize(width, w->height()); };
  ui->TabbedNotebook1->move(320, ui->TabbedNotebook1->y());
  // Starting at 320 with the wide width less 326 leaves a margin of 6 pixels on the right.
  ui->TabbedNotebook1->resize(kLobbyWideWidth - 326, ui->TabbedNotebook1->height());
  widthOf(ui->Frame3, 307);
  widthOf(ui->Header8, 307 - 2);
  widthOf(ui->LListBox1, 307 - 2);
  widthOf(ui->Button25, 167);
  widthOf(ui->Button3, 167);
  ui->Button25->move(ui->Button24->x() + ui->Button24->width() + 2, ui->Button25->y());
  ui->Button3->move(ui->Button25->x(), ui->Button3->y());
  ui->panel2->setGeometry(0, ui->panel2->y(), kLobbyWideWidth, 70);
  for (QWidget* b : std::initializer_list<QWidget*>{ui->BitBtn2, ui->BitBtn5, ui->BitBtn6, ui->BitBtn10}) widthOf(b, 97);
  ui->Frame1->setGeometry(104, 2, 478, 66);
  // The picture is 2 pixels smaller than its frame each way and starts at 1,1, which leaves a
  // border of one pixel. Change both sizes together.
  ui->LFImage1->setGeometry(1, 1, 476, 64);
  ui->BitBtn2->move(586, ui->BitBtn2->y());
  ui->BitBtn10->move(586, ui->BitBtn10->y());
  ui->Image1->move(671, ui->Image1->y());
  ui->Panel7->show();
  ui->Panel1->show();
}

void TServDlg::PlaceBands() {
  // isVisibleTo asks whether the band would show with the window, so the answer is right before
  // the window itself is shown.
  const bool bands = ui->Panel7->isVisibleTo(this) && OnLobbyPage();
  const int top = bands ? kBandHeight : 0;
  ui->Panel7->setGeometry(0, 0, width(), kBandHeight);
  ui->Pub1->setGeometry(6, 2, width() - 12, kBandHeight - 4);
  ui->Panel1->setGeometry(0, height() - kBandHeight, width(), kBandHeight);
  ui->Pub2->setGeometry(6, 2, width() - 12, kBandHeight - 4);
  // With bands, one height goes at the top and one at the bottom: a window 600 high leaves 600 -
  // 48 = 552 for the notebook, starting at 24.
  ui->Notebook1->setGeometry(0, top, width(), height() - 2 * top);
}

// Brings the whole window in line with the connection and the selection. It can be called at any
// time and as often as wanted, and runs after each change of row or list.
void TServDlg::UpdateControls() {
  const QSize screen = board::ScreenSize();
  if (net::Connected) {
    ui->Notebook1->setCurrentIndex(1);
    const int w = screen.width() <= kLobbyNarrowWidth ? kLobbyNarrowWidth : kLobbyWideWidth;
    // The height follows from the width: 800 would give 640.
    const int h = w - 160;
    // Placed only when the size changes: the user may have moved it since.
    if (SetLobbySize(w, h)) {
      const int left = S::Display::Xserv == -1 ? (screen.width() - w) / 2 : S::Display::Xserv;
      const int top = S::Display::Yserv == -1 ? (screen.height() - h) / 2 : S::Display::Yserv;
      move(left, top);
    }
    // The bands were hidden on the login page and must come back before PlaceBands below reads
    // their visibility.
    if (widened_) {
      ui->Panel7->show();
      ui->Panel1->show();
    }
  } else {
    ui->Shape1->move(0, 0);
    ui->Notebook1->setCurrentIndex(0);
    ui->Panel7->hide();
    ui->Panel1->hide();
    const int w = ui->Shape1->width(), h = ui->Shape1->height();
    if (SetLobbySize(w, h)) {
      // The saved position is that of the lobby, so the smaller login window is centred over the
      // place of a narrow lobby 480 high. A login window 300 high, for instance, is moved down by
      // (480 - 300) / 2 = 90.
      const int left =
          S::Display::Xserv == -1 ? (screen.width() - w) / 2 : S::Display::Xserv + (kLobbyNarrowWidth - w) / 2;
      const int top = S::Display::Yserv == -1 ? (screen.height() - h) / 2 : S::Display::Yserv + (480 - h) / 2;
      move(left, top);
    }
  }
  // Depends on the page, the size and the visibility of the bands, all settled by now.
  PlaceBands();
  ui->TabbedNotebook1->show();
  ui->panel2->setVisible(net::Connected != 0);

  for (QListWidget* list : {static_cast<QListWidget*>(ui->LListBox1), static_cast<QListWidget*>(ui->LListBox2)})
    if (list->currentRow() < 0 && list->count() > 0) {
      // A filled list should always have a current row. The blocker keeps this selection from
      // calling UpdateControls again through currentRowChanged.
      const QSignalBlocker quiet(list);
      list->setCurrentRow(0);
    }

  const std::string player = SelectedPlayer();
  bool canInvite = false;
  // An invitation needs a selected player other than the user, compared without regard to case,
  // who has a record and is free.
  if (!player.empty() && UpperCase(player) != UpperCase(B(ui->Edit1->text()))) {
    const int row = ui->LListBox1->currentRow();
    // The row needs no range check here: SelectedPlayer returned a name, so it lies within
    // visiblePlayers_.
    const auto& record = visiblePlayers_[static_cast<std::size_t>(row)].Record;
    canInvite = record && record->State == kStateFree;
  }
  ui->Button24->setEnabled(canInvite);
  if (QAction* invite = PopupMenu1->findChild<QAction*>("Inviter1")) invite->setEnabled(canInvite);
  const bool match = !SelectedMatch().empty();
  ui->Button11->setEnabled(match);
  ui->Button5->setEnabled(match);
  for (QAction* action : PopupMenu2->actions()) action->setEnabled(match);
  if (QAction* message = PopupMenu1->findChild<QAction*>("Message1")) message->setEnabled(!player.empty());
}

void TServDlg::ResetLobby() {
  // With the ZRW argument the connection window is shown again, if there is one.
  if (!arguments_.isEmpty() && arguments_.size() > 1 && arguments_.at(1) == "ZRW" && net::ConnectDlg)
    net::ConnectDlg->show();
  // While connected the player lists stay, because they are still the server's current ones.
  // Invitations in both directions are dropped in either case.
  if (!net::Connected) {
    AllPlayers.Clear();
    ChatPlayers.Clear();
  }
  ReceivedInvitations.Clear();
  SentInvitations.Clear();
  UpdateControls();
}

void TServDlg::UpdateLobbyCounters() {
  // Counts the shared lists and not the rows on show, so the figures can be ahead of the list
  // boxes until the next refresh. The same text goes to the band and to the chat caption.
  const std::string text =
      FormatMessage(186, {static_cast<long long>(AllPlayers.Size()), static_cast<long long>(LiveMatches.size())});
  ui->Pub1->setStaticText(Q(text));
  Others.SetChatCaption(text);
  Others.UpdateInvitationCounters();
}

// ---------------------------------------------------------------- lists

std::string TServDlg::SelectedPlayer() const {
  // The name is taken from visiblePlayers_, which has the same order as the rows. No row, a row
  // out of range or a placeholder gives an empty string.
  const int row = ui->LListBox1->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= visiblePlayers_.size()) return {};
  const std::string& text = visiblePlayers_[static_cast<std::size_t>(row)].Text;
  return IsPlaceholderLine(text) ? std::string() : text;
}

std::string TServDlg::SelectedMatch() const {
  const QListWidgetItem* item = ui->LListBox2->currentItem();
  if (!item) return {};
  // Unlike the players, a match is identified by the text of its row, which is the unchanged line
  // from LiveMatches.
  const std::string text = B(item->text());
  return IsPlaceholderLine(text) ? std::string() : text;
}

// Two passes, so that an exact spelling wins over an earlier row that differs only in case: with
// "ANN" before "Ann", a search for "Ann" gives the second row. Gives -1 when neither pass finds
// it.
int TServDlg::IndexInLListBox(const std::string& name) const {
  const std::string upper = UpperCase(name);
  for (std::size_t i = 0; i < visiblePlayers_.size(); ++i)
    if (visiblePlayers_[i].Text == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < visiblePlayers_.size(); ++i)
    if (UpperCase(visiblePlayers_[i].Text) == upper) return static_cast<int>(i);
  return -1;
}

// Copies the shared lists into the two list boxes and keeps selection and scroll position. Sorting
// code also calls it directly to show its result at once.
void TServDlg::Timer2Timer() {
  // A direct call does the work of a waiting refresh, which is therefore cancelled.
  Timer2->stop();
  const auto refresh = [](components::TLListBox* list, const std::vector<std::string>& lines) {
    // The selection is remembered by text, because rows may have moved, come or gone.
    const QString selected = list->currentItem() ? list->currentItem()->text() : QString();
    const int top = list->TopIndex();
    // Suppresses currentRowChanged while the list is being rebuilt; UpdateControls runs once,
    // after both lists are done.
    const QSignalBlocker quiet(list);
    list->setUpdatesEnabled(false);
    list->clear();
    // One insertion of all the rows: thousands of players are listed.
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines) items.append(Q(line));
    list->addItems(items);
    const auto found = selected.isEmpty() ? QList<QListWidgetItem*>() : list->findItems(selected, Qt::MatchExactly);
    // A vanished line leaves no current row for the moment; UpdateControls then selects the first
    // one.
    list->setCurrentRow(found.isEmpty() ? -1 : list->row(found.front()));
    // Comes after setting the current row, which may scroll the list itself. If the list has
    // become shorter than the old top row, nothing is restored.
    if (top > 0 && top < list->count()) list->scrollToItem(list->item(top), QAbstractItemView::PositionAtTop);
    list->setUpdatesEnabled(true);
  };
  // The copy is taken in the same step in which the rows are filled: row i of LListBox1 is
  // visiblePlayers_[i], and drawing, inviting and selecting all rely on that.
  visiblePlayers_ = ShownPlayers.Lines();
  std::vector<std::string> names;
  names.reserve(visiblePlayers_.size());
  for (const PlayerLine& line : visiblePlayers_) names.push_back(line.Text);
  refresh(ui->LListBox1, names);
  refresh(ui->LListBox2, LiveMatches);
  UpdateControls();
}

void TServDlg::ListBox1DrawItem(components::TLListBox_* box, int index, const QRect& rect, unsigned state) {
  const ListRow row = BeginListRow(box, index, rect, state);
  // Guards against a paint for a row that visiblePlayers_ does not cover. A line without a record
  // gets no columns either.
  if (row.done || static_cast<std::size_t>(index) >= visiblePlayers_.size()) return;
  QPainter& p = *row.painter;
  const bool selected = row.selected;
  const QColor highlight = row.own;
  const PlayerLine& line = visiblePlayers_[static_cast<std::size_t>(index)];
  if (!line.Record) return;
  const Tclient& r = *line.Record;
  // Watching is tested before the comparison with >=, so it keeps colour 3 wherever its value lies
  // in the order of states.
  QColor colour = platform::ToQColor(ListColor(r.State == kStateWatching ? 3 : r.State >= kStateWaiting ? 2 : 1));
  const std::string upper = UpperCase(line.Text);
  // The user's own row is grey, unless the user is among the favourites. For others the last
  // matching test wins: favourite over server list over ignored over state. Hidden players keep
  // the state colour.
  if (upper == UpperCase(B(ui->Edit1->text())) && !IsFavouritePlayer(line.Text)) {
    colour = Grey();
  } else if (r.State != kStateHidden) {
    if (IsIgnoredPlayer(line.Text)) colour = platform::ToQColor(ListColor(7));
    if (IsInServerNameList(line.Text)) colour = platform::ToQColor(ListColor(10));
    if (IsFavouritePlayer(line.Text)) colour = platform::ToQColor(ListColor(4));
  }
  if (selected) colour = highlight;
  p.setPen(colour);
  std::string name = line.Text;
  // Drops a suffix from "-N" and the byte B0 onwards for display only; selection and commands
  // still use the full text.
  if (const std::size_t n = name.find("-N\xB0"); n != std::string::npos) name.resize(n);
  const bool computer = upper == "QUILLMARBLE";
  // The third character of Info is the mark. 'T' shows an icon to everyone, 'I' only to operators,
  // and an icon pushes the name from 2 to 15 pixels.
  const char mark = r.Info.size() >= 3 ? r.Info[2] : ' ';
  const auto& header = *ui->Header8;
  int x = rect.left();
  int nameX = x + 2;
  if (mark == 'T' || (mark == 'I' && net::OperatorLevel)) {
    p.drawPixmap(x + 1, rect.top() + 1, ListIcon(mark == 'T' ? "IMEMBER" : "IDes"));
    nameX = x + 15;
  }
  DrawClipped(p, nameX, rect, x + header.GetSectionWidth(0), Cut(name, 40));
  x += header.GetSectionWidth(0);
  // A rating of 0 is shown as unknown and not as a number.
  DrawClipped(p, x, rect, x + header.GetSectionWidth(1), r.Elo == 0 ? "????" : FormatRating(r.Elo));
  x += header.GetSectionWidth(1);
  DrawClipped(p, x, rect, x + header.GetSectionWidth(2), std::to_string(r.Experience));
  x += header.GetSectionWidth(2);
  // States 0 to 4 are messages 73 to 77; the clamp keeps an unexpected state within them, so 9
  // shows message 77. The computer player has a message of its own, 117.
  DrawClipped(p, x, rect, x + header.GetSectionWidth(3), MessageText(computer ? 117 : 73 + std::clamp(r.State, 0, 4)));
  x += header.GetSectionWidth(3);
  // What follows the first three characters of Info selects the flag. x moves on by the column
  // width even when there is no picture.
  if (const QPixmap flag = FlagPicture(r.Info.size() > 3 ? std::string_view(r.Info).substr(3) : ""); !flag.isNull())
    p.drawPixmap(x, rect.top() + (rect.height() - flag.height()) / 2, flag);
  x += header.GetSectionWidth(4);
  const char sex = r.Info.empty() ? '-' : r.Info.front();
  const char* icon = sex == 'F' ? "iGirl" : sex == 'M' ? "Iboy" : sex == 'O' ? "iOrdi" : nullptr;
  // A selected row takes the variant of the icon with an S at the end of its name. Any other first
  // character draws no icon.
  if (icon) p.drawPixmap(x, rect.top() + 1, ListIcon(std::string(icon) + (selected ? "S" : "")));
}

void TServDlg::ListBox3DrawItem(components::TLListBox_* box, const std::vector<int>& widths, int index,
                                const QRect& rect, unsigned state) {
  const ListRow row = BeginListRow(box, index, rect, state);
  if (row.done) return;
  QPainter& p = *row.painter;
  const bool selected = row.selected;
  const QColor own = row.own;
  const std::string& line = row.line;
  const auto width = [&](std::size_t i) { return i < widths.size() ? widths[i] : 0; };
  // A match line has two mark characters, a number, ':', the two players, '>', the score and the
  // length in brackets. "* 12:Ann/Bob>3-2[7]" gives the marks "* ", the players "Ann" and "Bob",
  // the score "3-2" and the length "7".
  std::string marks = line.substr(0, std::min<std::size_t>(2, line.size()));
  // Pads to two characters, so marks[0] and marks[1] can be read even for a very short line.
  marks.resize(2, ' ');
  const std::string rest = line.size() > 2 ? line.substr(2) : std::string();
  // Without a colon the start falls on the end of the text and the body is empty; the row then
  // shows no players.
  const std::string body = TrimCopy(rest.substr(std::min(rest.size(), rest.find(':') == std::string::npos ? rest.size() : rest.find(':') + 1)));
  const std::string pair = body.substr(0, body.find('>'));
  const std::string after = body.find('>') == std::string::npos ? std::string() : body.substr(body.find('>') + 1);
  const std::string p1 = TrimCopy(pair.substr(0, pair.find('/')));
  const std::string p2 = pair.find('/') == std::string::npos ? std::string() : TrimCopy(pair.substr(pair.find('/') + 1));
  QColor colour = own;
  if (!selected) {
    // One of the two players is enough to colour the row. The tests overwrite each other, so a
    // favourite wins over the server list and that over an ignored player.
    if (IsIgnoredPlayer(p1) || IsIgnoredPlayer(p2)) colour = platform::ToQColor(ListColor(7));
    if (IsInServerNameList(p1) || IsInServerNameList(p2)) colour = platform::ToQColor(ListColor(10));
    if (IsFavouritePlayer(p1) || IsFavouritePlayer(p2)) colour = platform::ToQColor(ListColor(4));
  }
  p.setPen(colour);
  const QFontMetrics metrics(p.font());
  int x = rect.left();
  if (marks[0] == '*') {
    p.drawPixmap(x + 1, rect.top() + 1, ListIcon("IMEMBER"));
    DrawClipped(p, x + 15, rect, x + width(0), Cut(p1, 40));
  } else {
    DrawClipped(p, x + 3, rect, x + width(0), Cut(p1, 40));
  }
  const std::string second = Cut(p2, 40);
  const int w2 = metrics.horizontalAdvance(Q(second));
  if (marks[1] == '*') {
    // The second name is set against the right edge with 15 pixels kept for the icon: with x 0, a
    // column of 200 and a name of 50, the name starts at 135 and the icon at 187.
    const int at = x + width(0) - w2 - 15;
    DrawClipped(p, at, rect, x + width(0), second);
    p.drawPixmap(at + w2 + 2, rect.top() + 1, ListIcon("IMEMBER"));
  } else {
    DrawClipped(p, x + width(0) - w2 - 1, rect, x + width(0), second);
  }
  x += width(0);
  std::string score = after.substr(0, after.find('['));
  FormatMatchPair(score);
  score = Cut(TrimCopy(score), 40);
  // Centres the score in its column by its real width in pixels, so it must be measured after the
  // formatting and the cut.
  DrawClipped(p, x + (width(1) - metrics.horizontalAdvance(Q(score))) / 2, rect, x + width(1), score);
  x += width(1);
  const std::size_t open = after.find('['), close = after.find(']');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    DrawClipped(p, x, rect, x + width(2), Cut(LengthColumnText(after.substr(open + 1, close - open - 1), true), 40));
    // The text behind ']' is drawn only when the caller's header has a fourth column.
    if (widths.size() > 3) DrawClipped(p, x + width(2), rect, rect.right() + 1, Cut(after.substr(close + 1), 10));
  }
}

// ---------------------------------------------------------------- sorts

void TServDlg::Button4Click() {
  // Sorts the shared list and leaves the rows on show alone; they follow with the next
  // Timer2Timer. A choice outside kSortName to kSortSex keeps the present order.
  const int choice = ui->ComboBox2->currentIndex();
  if (choice < kSortName || choice > kSortSex) return;
  SortPlayers(ShownPlayers, {choice, ui->Header8->Sorted() >= 0, ui->CheckBox3->isChecked()});
}

void TServDlg::Header8Sorted(int sorted) {
  // setCurrentIndex does not emit activated, so the sort has to be started by hand below. The
  // choice is stored for the next start, where FormCreate reads it.
  ui->ComboBox2->setCurrentIndex(SortChoiceOfSection(sorted, ui->ComboBox2->currentIndex()));
  S::Display::Sortserv = ui->ComboBox2->currentIndex();
  Button4Click();
  Timer2Timer();
}

void TServDlg::Button7Click() {
  SortMatches(LiveMatches, ui->CheckBox3->isChecked());
  Timer2Timer();
}

void TServDlg::CheckBox3Click() {
  // The option applies to the players here, to the chat's list and to the match sort in
  // Button7Click; the matches follow only when that button is pressed.
  S::Display::SortMember = ui->CheckBox3->isChecked();
  net::Windows.SortChatPlayers();
  Button4Click();
  Timer2Timer();
}

// ---------------------------------------------------------------- commands

void TServDlg::Button11Click() {
  // The menu and the double click arrive here as well, so the state of the button is the common
  // test.
  if (!ui->Button11->isEnabled()) return;
  const std::string line = SelectedMatch();
  if (line.size() < 3) return;
  // The number stands between the two marks and the colon: in "* 12:Ann" the colon is at 4, so 4 -
  // 2 = 2 characters, "12". Without a colon the result is empty and nothing is sent.
  const std::string number = TrimCopy(line.substr(2, line.find(':') == std::string::npos ? 0 : line.find(':') - 2));
  if (number.empty() || !ParseInt(number)) return;
  net::Outgoing.Command("@Watch:" + number);
}

void TServDlg::Apperu1Click() {
  const std::string line = SelectedMatch();
  if (!line.empty()) WatchMatch(line);
}

void TServDlg::Button3Click() {
  // Starting values for the calculator when no player with a record is selected.
  double rating = 1500;
  int experience = 0;
  const int row = ui->LListBox1->currentRow();
  if (!SelectedPlayer().empty() && visiblePlayers_[static_cast<std::size_t>(row)].Record) {
    rating = visiblePlayers_[static_cast<std::size_t>(row)].Record->Elo;
    experience = visiblePlayers_[static_cast<std::size_t>(row)].Record->Experience;
  }
  Others.ShowEloCalculator(experience, LastMatchLength, rating);
}

void TServDlg::Button9Click() {
  const std::string player = SelectedPlayer();
  if (player.empty()) return;
  // The button is disabled with the request and is not enabled again here, so one click sends one
  // request.
  ui->Button9->setEnabled(false);
  // Builds the same kind of tag as the menu entries carry, so the button and the menu share one
  // path.
  Cartedevisite(kFromPlayers * 100 + kActionCard);
}

// Works only as a slot of an action, because the tag is read from the sender.
void TServDlg::Cartedevisite1Click() { Cartedevisite(platform::Tag(sender())); }

// One entry point for the player actions of the menus of several windows. The tag says where the
// name comes from and what to do with it.
void TServDlg::Cartedevisite(int tag) {
  // 1302, for instance, splits into source 13 and action 2. Actions must therefore stay below 100.
  const int source = tag / 100, action = tag % 100;
  std::string line;
  switch (source) {
    case kFromPlayers: line = SelectedPlayer(); break;
    case kFromMatchFirst:
    case kFromMatchSecond: line = SelectedMatch(); break;
    case kFromNameField:
      // While the unfinished matches are open, their selected opponent is meant; otherwise the
      // line comes from the other window.
      line = RMatchDlg ? UnfinishedOpponentOf(RMatchDlg->SelectedLine(), true) : Others.SelectedLineOf(source);
      break;
    default: line = Others.SelectedLineOf(source); break;
  }
  const std::string name = NameForAction(source, line);
  // With nothing selected the action ends here, before any command or window.
  if (name.empty()) return;
  switch (action) {
    case kActionMessage: Others.WriteMessageTo(name); break;
    case kActionCard:
      if (Others.RequestPlayerInfo) Others.RequestPlayerInfo(name);
      else net::Outgoing.Command("@GetInfo:" + name);
      break;
    case kActionFavourite:
    case kActionExclude: {
      auto& names = action == kActionFavourite ? Prefs.FavouritePlayers : Prefs.ExcludedPlayers;
      // Names are stored in upper case, so adding and removing find the same entry whatever the
      // spelling: "Ann" is kept as "ANN". Choosing the entry a second time takes the name out
      // again.
      const std::string upper = UpperCase(name);
      const auto found = std::find(names.begin(), names.end(), upper);
      if (found != names.end()) names.erase(found);
      else names.push_back(upper);
      Others.SavePreferences();
      // The row colours depend on these lists, so both player lists are repainted, with no need to
      // refill them.
      ui->LListBox1->viewport()->update();
      Others.RepaintChatPlayers();
      break;
    }
    case kActionHistory: Others.ShowHistory(name); break;
    case kActionFindMatch: {
      const int at = FindMatchLine(name);
      if (at < 0) break;
      const QString text = Q(LiveMatches[static_cast<std::size_t>(at)]);
      // LiveMatches may already hold a line that the list box gets only with the next refresh, so
      // not finding it is normal and leaves the selection.
      const auto found = ui->LListBox2->findItems(text, Qt::MatchExactly);
      if (!found.isEmpty()) ui->LListBox2->setCurrentItem(found.front());
      Others.SelectChatMatch(LiveMatches[static_cast<std::size_t>(at)]);
      ui->TabbedNotebook1->setCurrentIndex(0);
      break;
    }
    default: break;
  }
}

void TServDlg::Button24Click() {
  // A waiting ResumeLine passes although the button is disabled; that is how ShowUnfinishedMatches
  // resumes a match whatever player is selected in the lobby.
  if (!ui->Button24->isEnabled() && ResumeLine.empty()) return;
  ComposeInvitation(this, SelectedPlayer());
}

// Refusing invitations also drops those already received and sent. Accepting them again only tells
// the server and restores none.
void TServDlg::CheckBox5Click() {
  if (!net::Connected) return;
  if (ui->CheckBox5->isChecked()) {
    net::Outgoing.Command("@NoInv:");
    ReceivedInvitations.Clear();
    SentInvitations.Clear();
  } else {
    net::Outgoing.Command("@Dispo:");
  }
}

// Any mouse button selects the row under the pointer.
bool TServDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    // The watched object is a viewport, whose parent is the list; for anything else the cast gives
    // null and nothing is selected.
    auto* list = qobject_cast<QListWidget*>(watched->parent());
    if (list) {
      const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (QListWidgetItem* item = list->itemAt(pos)) list->setCurrentItem(item);
    }
  }
  // The press is passed on, so the list still handles it as usual. A context menu opened by it
  // then acts on the row just selected.
  return platform::Dialog::eventFilter(watched, event);
}

// Runs the window modally and turns an exception that escapes from exec into a line on stderr and
// the result mrCancel, so the caller always gets a result.
int TServDlg::RunModal() {
  try {
    return exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "##Except :%s\n", e.what());
    return platform::mrCancel;
  } catch (...) {
    std::fprintf(stderr, "##Except :unknown\n");
    return platform::mrCancel;
  }
}

}  // namespace lobby
