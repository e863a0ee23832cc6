/*
 * Builds the lobby, connects it to the network client and the engine, and runs it as a modal step
 * of the board window. CreateLobby prepares the server list, makes the window and has InstallLobby
 * fill the tables of callbacks, through which the network code reaches the window's controls.
 * RunLobbyCycle then resets the lobby, shows it and waits; CloseLobby, called through those
 * tables, ends the wait with a result. Only mrOk leads on to a match, whose names and sides are
 * written to engine::Game before the engine starts it.
 */
#include "lobby/Install.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "board/StartUpParts.h"
#include "components/DialogFont.h"
#include "components/Frame.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/Operations.h"
#include "engine/PlayerFiles.h"
#include "engine/Settings.h"
#include "lobby/ChatStrip.h"
#include "lobby/Dlgchat.h"
#include "board/MainForm.h"
#include "lobby/Dlginv.h"
#include "lobby/Dlgpref.h"
#include "lobby/Dlgrmatc.h"
#include "lobby/Dlgserv.h"
#include "lobby/LobbyCycle.h"
#include "lobby/LobbyOps.h"
#include "lobby/MessageIndicators.h"
#include "lobby/MessagesPage.h"
#include "lobby/Rankings.h"
#include "components/HeaderSort.h"
#include "board/Services.h"
#include "ui_Dlgserv.h"
#include "ui_MessagesPage.h"
#include "lobby/base/MessageStore.h"
#include "lobby/base/Hooks.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/FirstConnection.h"
#include "net/Login.h"
#include "net/Notices.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "platform/Form.h"
#include "platform/Text.h"
#include "ui_Dlgserv.h"

namespace lobby {

namespace {

QString Q(std::string_view text) { return platform::ToQString(text); }
std::string B(const QString& text) { return platform::FromQString(text); }

// A server given by the environment (the practice server of the run
// command) takes the place of the configured list.
void UsePracticeServer() {
  const char* address = std::getenv("DICEBROOK_PRACTICE_SERVER");
  if (!address || !*address) return;
  const std::string text = address;
  // The last colon divides host from port, so a host may contain colons itself: "localhost:4000"
  // gives host "localhost" and port 4000, "::1:4000" gives host "::1".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return;
  const auto port = ParseInt(text.substr(colon + 1));
  // Ports from 1 to 65535 are accepted; with anything else the configured list stays as it is.
  if (!port || *port <= 0 || *port > 65535) return;
  net::ServerList = {{"Practice server", text.substr(0, std::min<std::size_t>(colon, net::kServerHostMax)), *port}};
  // The new list has a single entry, so an index kept from the configured list could point past
  // its end.
  net::ServerIndex = 0;
}

void CopyConfiguredServers() {
  // The settings only fill an empty list; entries already there are kept and not doubled.
  if (!net::ServerList.empty()) return;
  for (const auto& entry : engine::Settings::ServerList)
    net::ServerList.push_back({entry.Name, entry.Host, entry.Port});
}

}  // namespace

// The board window's chat strip starts each match empty: cleared when the
// match closes the lobby, so the opponent's first lines, which may come while
// the invitation still shows its answer, stay.
namespace {
// Finds both controls by object name and type, and passes over one that the board does not have.
void ClearBoardStrip(QWidget* board) {
  if (!board) return;
  if (auto* memo = board->findChild<QPlainTextEdit*>("Memo1")) memo->clear();
  if (auto* strip = board->findChild<QListWidget*>("ListBox1")) strip->clear();
}
}  // namespace

void CloseLobby(int result) {
  // With the lobby closed there is no modal run to end, so a late or repeated call changes
  // nothing.
  if (!ServDlg || !ServDlg->isVisible()) return;
  if (result == platform::mrOk) ClearBoardStrip(ServDlg->parentWidget());
  // The lobby's modal run ends only once the dialogs above it have closed:
  // when the lobby goes for any other reason than a match, they go too (a
  // starting match lets the invitation show its answer until "Jouer").
  if (result != platform::mrOk) {
    if (InvDlg) InvDlg->SetModalResult(platform::mrCancel);
    if (RMatchDlg) RMatchDlg->SetModalResult(platform::mrCancel);
  }
  ServDlg->SetModalResult(result);
}

namespace {

// The board window's own banner frame (not a frame of a window it owns).
components::TCustomFrame* BoardModelFrame(QWidget* board) {
  if (!board) return nullptr;
  // findChildren also goes down into the dialogs owned by the board, where a frame may bear the
  // same name; window() tells them apart.
  for (auto* frame : board->findChildren<components::TCustomFrame*>("Frame1"))
    if (frame->window() == board) return frame;
  return nullptr;
}

constexpr int kDefaultPlayerNameWidth = 86;

// The lobby's list headers and their settings' sections.
void RestoreLobbyColumns(TServDlg& lobby) {
  components::THeaderSort* players = lobby.ui->Header8;
  ApplyColumnWidths(players, "ServPlayerS2");
  // The stored layout's narrow columns on a wide lobby: wider ones, so that
  // the state and the flag are not cut.
  if (players->Sections().Count() >= 6 && players->Sections().Width(0) == kDefaultPlayerNameWidth &&
      board::ScreenSize().width() > kLobbyNarrowWidth) {
    // Used only while the first column still has its default 86 pixels, so a name column the user
    // has resized keeps the stored layout. The six widths add up to 307.
    const int wide[] = {101, 48, 41, 62, 21, 34};
    for (int i = 0; i < 6; ++i) players->SetSectionWidth(i, wide[i]);
  }
  ApplyColumnWidths(lobby.ui->Header7, "ServMatch2");
  // Both ranking headers read the one section that StoreLobbyColumns writes from Header2, so they
  // start with equal widths.
  if (RankingPage) {
    ApplyColumnWidths(RankingPage->Header2, "ServClass");
    ApplyColumnWidths(RankingPage->Header1, "ServClass");
  }
  if (MessagesPage) ApplyColumnWidths(MessagesPage->ui->Header3, "ServMail");
}

void StoreLobbyColumns(const TServDlg& lobby) {
  StoreColumnWidths(lobby.ui->Header8, "ServPlayerS2");
  StoreColumnWidths(lobby.ui->Header7, "ServMatch2");
  if (RankingPage) StoreColumnWidths(RankingPage->Header2, "ServClass");
  if (MessagesPage) StoreColumnWidths(MessagesPage->ui->Header3, "ServMail");
}

}  // namespace

// The order matters: InstallLobby sets ServDlg and makes the pages whose columns are restored at
// the end, and the chat window must exist before the font, the frames and the message indicators
// are applied to it.
TServDlg* CreateLobby(QWidget* board, const QStringList& arguments) {
  CopyConfiguredServers();
  UsePracticeServer();
  auto* lobby = new TServDlg(board, arguments);
  lobby->setObjectName("ServDlg");
  InstallLobby(lobby);
  if (ChatDlg) InstallChatWindow(ChatDlg);
  else CreateChatWindow();
  // Both long-lived windows wear the dialog font, as every dialog does.
  components::SetDialogFont(lobby);
  components::SetDialogFont(ChatDlg);
  // Every skinned frame of the lobby and of the chat window wears the
  // board's banner frame, so that one bitmap skins them all.
  if (components::TCustomFrame* model = BoardModelFrame(board)) {
    // The search covers the lobby's whole object tree, so pages and windows already made under it
    // get the model too; a frame added later has to be given it separately.
    for (components::TFrame* frame : lobby->findChildren<components::TFrame*>()) frame->setModel(model);
    ChatDlg->SetFrameModel(model);
  }
  InstallMessageIndicators(*lobby, *ChatDlg);
  // A board that is null or of another class gets no chat strip; the lobby works without it.
  if (auto* form = dynamic_cast<board::TMainForm*>(board)) InstallChatStrip(*form);
  RestoreLobbyColumns(*lobby);
  return lobby;
}

// The lambdas that capture lobby or ui hold the window by address, so it has to live as long as
// the tables are in use. Calling this again for another lobby points them to the new one.
void InstallLobby(TServDlg* lobby) {
  ServDlg = lobby;
  Ui::TServDlg& ui = *lobby->ui;
  LastMatchLength = engine::Settings::Net::DefaultMatch;

  // The dispatcher and the command builders.
  net::Windows.LobbyVisible = [lobby] { return lobby->isVisible(); };
  net::Windows.LobbySortChoice = [&ui] { return ui.ComboBox2->currentIndex(); };
  // Calls the timer's handler directly, so the lists are refreshed at once; ArmRefreshTimers below
  // is the deferred way.
  net::Windows.RefreshLobbyLists = [lobby] { lobby->Timer2Timer(); };
  net::Windows.SortLobbyPlayers = [lobby] { lobby->Button4Click(); };
  net::Windows.UpdateLobbyControls = [lobby] { lobby->UpdateControls(); };
  // Whatever the hook's name says, the button is Button7, the match sort, the same one that
  // DisableMatchSortButton turns off.
  net::Windows.EnableWatchButton = [&ui] { ui.Button7->setEnabled(true); };
  net::Windows.ResetLobbyModalResult = [lobby] { lobby->SetModalResult(platform::mrNone); };
  net::Windows.TickNoInvitations = [&ui] { ui.CheckBox5->setChecked(true); };
  engine::Ops.LobbyExists = [] { return ServDlg != nullptr; };
  engine::Ops.LobbyVisible = [lobby] { return lobby->isVisible(); };

  // The server queue.
  net::QueueOps.RefreshLobbyControls = [lobby] {
    // The queue may ask for this while the connection page is showing, where the lobby's controls
    // and counters are not in view.
    if (!lobby->OnLobbyPage()) return;
    lobby->UpdateControls();
    lobby->UpdateLobbyCounters();
  };
  net::QueueOps.SortPlayers = [lobby] { lobby->Button4Click(); };
  // A running one-shot goes on: restarted by every batch, it would never
  // fire while the server keeps talking.
  net::QueueOps.ArmRefreshTimers = [lobby] {
    if (!lobby->Timer2->isActive()) lobby->Timer2->start();
    if (ChatDlg && !ChatDlg->Timer1->isActive()) ChatDlg->Timer1->start();
  };

  // The login.
  net::LoginUi.EnableConnectionPage = [&ui] {
    // Button2 is left out here, because the login switches it separately through
    // EnableCancelButton.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.Button1, ui.ComboBox1, ui.Edit1, ui.Edit2, ui.CheckBox4})
      w->setEnabled(true);
    ui.Label20->hide();
  };
  net::LoginUi.EnableCancelButton = [&ui](bool on) { ui.Button2->setEnabled(on); };
  net::LoginUi.CloseLobby = CloseLobby;
  net::LoginUi.DisableMatchSortButton = [&ui] { ui.Button7->setEnabled(false); };
  net::LoginUi.RepaintLobby = [lobby] { lobby->update(); };
  net::LoginUi.SetLobbyCaption = [lobby](const std::string& caption) { lobby->setWindowTitle(Q(caption)); };
  net::LoginUi.ServerName = [&ui] { return B(ui.ComboBox1->currentText()); };
  // The lobby is the timer's context object: if it is destroyed before the time is up, Qt drops
  // the callback.
  net::LoginUi.StartTimer = [lobby](int ms, std::function<void()> due) { QTimer::singleShot(ms, lobby, std::move(due)); };

  // The loss of the connection.
  net::SocketOps.ResetConnectionPage = [&ui] {
    ui.Panel7->hide();
    ui.Panel1->hide();
    // Unlike EnableConnectionPage this includes Button2, which a login cut short may have left
    // disabled.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.ComboBox1, ui.Edit1, ui.Edit2, ui.CheckBox4, ui.Button1, ui.Button2})
      w->setEnabled(true);
    ui.Label20->clear();
  };
  net::SocketOps.CloseLobby = CloseLobby;

  // The first-connection screens.
  net::FirstConnectionUi.LobbyExists = [] { return ServDlg != nullptr; };
  // These hooks read and write the connection page's own controls, so a name or password set by
  // the first-connection screens is what the lobby logs in with and what RunLobbyCycle stores
  // later.
  net::FirstConnectionUi.LobbyServerIndex = [&ui] { return ui.ComboBox1->currentIndex(); };
  net::FirstConnectionUi.SetLobbyServerIndex = [&ui](int index) { ui.ComboBox1->setCurrentIndex(index); };
  net::FirstConnectionUi.LobbyNicknameField = [&ui] { return B(ui.Edit1->text()); };
  net::FirstConnectionUi.LobbyPasswordField = [&ui] { return B(ui.Edit2->text()); };
  net::FirstConnectionUi.SetLobbyNicknameField = [&ui](const std::string& t) { ui.Edit1->setText(Q(t)); };
  net::FirstConnectionUi.SetLobbyPasswordField = [&ui](const std::string& t) { ui.Edit2->setText(Q(t)); };
  net::FirstConnectionUi.FocusConnectButton = [&ui] { ui.Button1->setFocus(); };
  net::FirstConnectionUi.FocusPasswordField = [&ui] { ui.Edit2->setFocus(); };
  // The box has the opposite sense of net::SavePassword: checked means that the password is asked
  // for and not kept.
  net::FirstConnectionUi.SetAskPasswordBox = [&ui](bool on) { ui.CheckBox4->setChecked(on); };

  InstallInvitationHooks();
  InstallUnfinishedHooks();
  InstallMessagesPage(lobby);
  InstallCardWindows(lobby);
}

void NewsTickerStep() {
  if (!ServDlg) return;
  // The index is moved on after each step and brought back here: with four texts, the step that
  // shows text 3 leaves 4, and the next one starts again at 0.
  if (net::NewsIndex < 0 || net::NewsIndex >= static_cast<int>(net::NewsTexts.size())) net::NewsIndex = 0;
  std::string text = net::NewsTexts[static_cast<std::size_t>(net::NewsIndex)];
  ++net::NewsIndex;
  // An empty text marks the end of the news: the first text is shown in its place, and the index
  // becomes 1 so that the next step does not show it again.
  if (text.empty()) {
    net::NewsIndex = 1;
    text = net::NewsTexts[0];
  }
  ServDlg->ui->Pub2->setStaticText(Q(text));
  ServDlg->ui->Pub2->ShowText(Q(text));
}

// Everything up to the modal run prepares a fresh lobby, what directly follows it is done for any
// result, and the rest is for a match only. The call returns once the lobby has closed and, for a
// match, the engine has been started.
int RunLobbyCycle(QWidget* board) {
  TServDlg* lobby = ServDlg;
  if (!lobby) return platform::mrCancel;
  Ui::TServDlg& ui = *lobby->ui;
  engine::GameState& game = engine::Game;
  StepBoardAside(board);
  DropHiddenPlayers();
  lobby->ResetLobby();
  lobby->UpdateControls();
  ui.CheckBox5->setChecked(Prefs.HoldInvitations);
  // Cleared before the run, so that its value afterwards tells whether this run led to watching or
  // to playing.
  game.Spectator = false;
  game.OpponentName.clear();
  game.RemoteSide = engine::kNoSide;
  // The fields are filled only while the nickname is empty; on a later visit what the user typed
  // stays.
  if (ui.Edit1->text().isEmpty()) {
    ui.Edit1->setText(Q(net::LoginName));
    if (net::SavePassword) {
      ui.Edit2->setText(Q(net::LoginPassword));
      ui.Button1->setFocus();
    } else {
      ui.Edit2->clear();
      // The cursor goes to the password only when a usable name is there; an empty name, or one
      // that starts with '>', leaves the focus where it was.
      if (!net::LoginName.empty() && net::LoginName.front() != '>') ui.Edit2->setFocus();
    }
  }
  if (PrefDlg) PrefDlg->SyncColourButtons();
  ui.CheckBox4->setChecked(!net::SavePassword);
  // The stored index may come from a list of another length, so one outside the box falls back to
  // the first server.
  if (net::ServerIndex >= 0 && net::ServerIndex < ui.ComboBox1->count()) ui.ComboBox1->setCurrentIndex(net::ServerIndex);
  else ui.ComboBox1->setCurrentIndex(0);
  net::ResetGameQueue();
  const int result = lobby->RunModal();
  StoreLobbyColumns(*lobby);
  SaveMessages();
  BannerToBoard();
  if (board)
    if (auto* memo = board->findChild<QPlainTextEdit*>("Memo1")) memo->setFocus();
  // The position is kept only from the lobby page; the small connection page, left by cancelling
  // for instance, does not overwrite it.
  if (lobby->OnLobbyPage()) {
    engine::Settings::Display::Xserv = lobby->x();
    engine::Settings::Display::Yserv = lobby->y();
  }
  // A cancelled or lost session ends here, so the login data below are stored only after a match
  // has begun.
  if (result != platform::mrOk) return result;

  if (board) {
    // The stop command says whether it stops a match or the watching of one.
    const bool watching = game.Spectator;
    // One action serves both cases: text 289 with hint 290 when watching, text 287 with hint 288
    // when playing.
    if (auto* stop = board->findChild<QAction*>("Arrt1")) stop->setText(Q(MessageText(watching ? 289 : 287)));
    const QString hint = Q(MessageText(watching ? 290 : 288));
    // Looked up as plain QObject, because Arrt1 is an action and not a widget; a name that is not
    // found is passed over.
    for (const char* name : {"Arrt1", "SpeedButton28", "Gbtn4"})
      if (QObject* control = board->findChild<QObject*>(name)) platform::SetHint(control, hint);
    PlaceBoardForMatch(board);
  }
  net::FetchUnfinished = true;
  // The limits count the bytes of the converted text, not the characters seen in the field.
  net::LoginName = B(ui.Edit1->text()).substr(0, net::kLoginNameMax);
  net::LoginPassword = B(ui.Edit2->text()).substr(0, net::kLoginPasswordMax);
  net::SavePassword = !ui.CheckBox4->isChecked();
  net::ServerIndex = ui.ComboBox1->currentIndex();
  // Both sides start as human, so a computer side left from an earlier game does not play in this
  // one; the server's computer opponent is marked further down.
  game.ComputerSide = {false, false};
  const std::string me = B(ui.Edit1->text());
  if (game.Spectator) {
    // Index 0 is white and 1 is black. When watching, neither name is the user's own, and black
    // counts as the remote side.
    game.PlayerName[0] = net::SecondWatchedPlayer;
    game.PlayerName[1] = game.OpponentName;
    game.RemoteSide = engine::kBlack;
  } else {
    // The setting decides the user's colour. With OneWhite on, the user is player 0 and the remote
    // side is black; with it off, the user is player 1, the opponent player 0, and the remote side
    // is white.
    if (engine::Settings::Players::OneWhite) {
      game.PlayerName[0] = me;
      game.PlayerName[1] = game.OpponentName;
      game.RemoteSide = engine::kBlack;
    } else {
      game.PlayerName[1] = me;
      game.PlayerName[0] = game.OpponentName;
      game.RemoteSide = engine::kWhite;
    }
    // The busy flag is up while the opponent's session is requested. The earlier value is put
    // back, not a plain false, so a caller that had already raised it stays busy.
    const bool busy = engine::GameStepBusy;
    engine::GameStepBusy = true;
    net::RequestOpponentSession();
    engine::GameStepBusy = busy;
  }
  // Has to follow the choice of sides, since it marks the remote one: with the user as white,
  // RemoteSide is black and entry 1 gets the computer flag and the default profile.
  if (game.OpponentName == net::kComputerOpponent) {
    const int remote = game.RemoteSide == engine::kWhite ? 0 : 1;
    game.ComputerSide[static_cast<std::size_t>(remote)] = true;
    game.ComputerProfile[static_cast<std::size_t>(remote)] = engine::DefaultProfile;
  }
  // Comes last because it takes no arguments: names, sides and computer flags must already stand
  // in the game state.
  engine::StartServerMatch();
  return result;
}

}  // namespace lobby
