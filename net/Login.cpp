/*
 * Sends the version and login commands and turns the server's numbered answers into actions: a
 * code is looked up in a table, its message is shown, then its action runs. The progress of the
 * current connection's login sits in one shared record, whose generation number changes at every
 * reset. Modal dialogs let the message loop run, so timers and dialog code compare the generation
 * they started with before they touch that record. SendLogin opens the exchange, "Err:0" leads to
 * StartSession, and the ways back to the connection page pass through CancelConnection, which
 * leaves the server and resets the record.
 */
#include "net/Login.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/utsname.h>

#include <array>
#include <cstdlib>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Settings.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/FirstConnection.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "net/Windows.h"

namespace net {

namespace {

// Without an application object there is no loop to fire the timer, so nothing is armed. The
// application is also the timer's context: once it is destroyed, the callback no longer runs.
void StartLoopTimer(int ms, std::function<void()> due) {
  if (!QCoreApplication::instance()) return;
  QTimer::singleShot(ms, QCoreApplication::instance(), std::move(due));
}

constexpr std::array<ServerError, 24> kServerErrors = {{
    {0, kNoMessage, ErrorAction::kStartSession},
    {1, kNoMessage, ErrorAction::kFirstConnection},
    {2, 203, ErrorAction::kBack},
    {3, 204, ErrorAction::kBack},
    {4, 205, ErrorAction::kNothing},
    {5, 206, ErrorAction::kNothing},
    {6, 336, ErrorAction::kNothing},
    {7, 278, ErrorAction::kDisconnect},
    {8, 279, ErrorAction::kDisconnect},
    {9, kNoMessage, ErrorAction::kDisconnect},
    {10, kNoMessage, ErrorAction::kMailWaits},
    {11, 281, ErrorAction::kNothing},
    {12, 304, ErrorAction::kNothing},
    {13, 306, ErrorAction::kNothing},
    {150, 321, ErrorAction::kNothing},
    {254, 336, ErrorAction::kNothing},
    {999, 283, ErrorAction::kNothing},
    {1000, kNoMessage, ErrorAction::kBack},
    {1020, 280, ErrorAction::kDisconnect},
    {1030, kNoMessage, ErrorAction::kIdentify},
    {1040, 281, ErrorAction::kBackCancelOff},
    {1050, 282, ErrorAction::kBack},
    {1060, kNoMessage, ErrorAction::kLoginAgain},
    {3000, kNoMessage, ErrorAction::kNothing},
}};
constexpr ServerError kErreur = {5432, kErreurNotice, ErrorAction::kNothing};

// The login of the current connection.
struct LoginState {
  bool AnswerAwaited = false;  // "@New:" sent, no session and no way back yet
  bool Started = false;        // "Err:0" has started the session
  bool Resent = false;         // "Err:1060" has had its second "@New:"
  int Dialogs = 0;             // modal dialogs of the login now open
  bool Verifying = false;      // the verification dialog is open
  // Grows by one at each ResetLogin and is the one field that survives it; a differing value tells
  // waiting code that its login is over.
  std::uint64_t Generation = 0;
};
LoginState login;

// A pending timer is not cancelled. It carries the generation it was armed in and does nothing
// when a later login, or none, has taken over.
void ArmAnswerTimer() {
  const std::uint64_t generation = login.Generation;
  LoginUi.StartTimer(kLoginAnswerWaitMs, [generation] {
    if (generation == login.Generation) LoginAnswerOverdue();
  });
}

void SendNewCommand() { SendNew(LoginName, LoginPassword, ClientInformation()); }

// "@Leave:" as it stands (no bar), then the socket closed; neither may fail
// the caller.
void LeaveServer() {
  try {
    if (LoginUi.ServerSocketOpen()) {
      Outgoing.Raw("@Leave:");
      LoginUi.CloseServerSocket();
    }
  } catch (...) {
  }
  // Outside the try block, so the login state is reset even when the send or the close has thrown.
  ResetLogin();
}

// Shows the message of a code; false when the login ended while it showed
// (the loop runs meanwhile), so that its action no longer applies.
bool ShowErrorMessage(int message) {
  if (message == kNoMessage) return true;
  const std::uint64_t generation = login.Generation;
  ++login.Dialogs;
  ShowServerNotice(message == kErreurNotice ? std::string("Erreur") : lobby::MessageText(message), 4);
  // The reset has already put Dialogs back to 0; going on to the decrement would leave the new
  // login at -1.
  if (generation != login.Generation) return false;
  --login.Dialogs;
  return true;
}

void Identify() {
  // One dialog at a time: the loop keeps dispatching while it is open.
  if (login.Verifying) return;
  const std::uint64_t generation = login.Generation;
  login.Verifying = true;
  ++login.Dialogs;
  std::optional<std::string> number;
  try {
    number = LoginUi.RunVerification();
  } catch (...) {
    // A dialog that fails counts as one that was not confirmed: the user goes back to the
    // connection page.
    number.reset();
  }
  if (generation != login.Generation) return;  // the login ended meanwhile
  --login.Dialogs;
  login.Verifying = false;
  if (!number) {
    BackToConnectionPage();
    return;
  }
  Outgoing.Command("@Id:" + lobby::Nickname + ":" + *number);
  ArmAnswerTimer();
}

}  // namespace

// The socket lambdas look up ServerSocket at each call, so they follow the connection of the
// moment and cope with there being none.
LoginWindows LoginUi = [] {
  LoginWindows ui;
  ui.ServerSocketOpen = [] { return ServerSocket && ServerSocket->SocketHandle != -1; };
  ui.CloseServerSocket = [] {
    if (ServerSocket) ServerSocket->SDisconnect();
  };
  ui.TraceMessage = [](const std::string& line) { net::TraceMessage(line); };
  ui.StartTimer = StartLoopTimer;
  return ui;
}();

// For example, 7 gives message 278 and kDisconnect, 5432 gives the "Erreur" notice alone, and 42,
// found nowhere, gives kDisconnect without a message.
ServerError ServerErrorOf(int code) {
  for (const ServerError& e : kServerErrors)
    if (e.Code == code) return e;
  if (code == kErreur.Code) return kErreur;
  return {code, kNoMessage, ErrorAction::kDisconnect};
}

// Width 1024, skin '1', system 6.8 and the id "abc" give "40_32-1024-1-6.8-abc".
std::string ClientInformation(int screenWidth, char skinLetter, int osMajor, int osMinor, std::string_view idPub) {
  std::string out = std::to_string(kClientInfoNumber) + "_32-" + std::to_string(screenWidth) + "-";
  out += skinLetter;
  out += "-" + std::to_string(osMajor) + "." + std::to_string(osMinor) + "-";
  out += idPub;
  return out;
}

// Reads the numbers off the front of the kernel release: "6.8.0-45" gives 6 and 8. The minor
// number stays 0 unless a dot follows the major one, and both stay 0 when uname fails.
std::string ClientInformation() {
  int major = 0;
  int minor = 0;
  utsname name{};
  if (uname(&name) == 0) {
    char* end = nullptr;
    major = static_cast<int>(std::strtol(name.release, &end, 10));
    if (end && *end == '.') minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
  }
  return ClientInformation(LoginUi.ScreenWidth(), LoginUi.BoardSkinLetter(), major, minor,
                           engine::Settings::Net::IdPub);
}

// The reset has to come first, since it would clear AnswerAwaited and make the timer armed below
// outdated.
void SendLogin() {
  ResetLogin();
  ForgetAwaitedMatches();
  // A level is granted to one login only.
  OperatorLevel = 0;
  login.AnswerAwaited = true;
  SendVersion(kClientId);
  SendNewCommand();
  ArmAnswerTimer();
}

void ResetLogin() {
  const std::uint64_t generation = login.Generation + 1;
  login = LoginState{};
  login.Generation = generation;
}

bool SessionStarted() { return login.Started; }

// Text that is no number, or a negative one, leaves the protocol version as it was.
void HandleVer(const std::string& fields) {
  const auto version = lobby::ParseInt(fields);
  if (version && *version >= 0) engine::Game.ProtocolVersion = *version;
}

void HandleErr(const std::string& fields) {
  const auto code = lobby::ParseInt(fields);
  if (!code) return;
  const ServerError error = ServerErrorOf(*code);
  if (!ShowErrorMessage(error.Message)) return;
  switch (error.Action) {
    case ErrorAction::kStartSession:
      // The session starts once per connection, whatever the server repeats.
      if (login.Started) return;
      login.Started = true;
      // From here on a timer still pending finds nothing awaited and leaves the session alone.
      login.AnswerAwaited = false;
      Windows.UpdateLobbyControls();
      StartSession();
      return;
    case ErrorAction::kFirstConnection:
      BackToConnectionPage();
      RunFirstConnection(false);
      return;
    case ErrorAction::kBack:
      BackToConnectionPage();
      return;
    case ErrorAction::kBackCancelOff:
      // This order matters: going back enables the cancel button, so it can be disabled only
      // afterwards.
      BackToConnectionPage();
      LoginUi.EnableCancelButton(false);
      return;
    case ErrorAction::kDisconnect:
      DisconnectFromServer();
      return;
    case ErrorAction::kNothing:
      return;
    case ErrorAction::kMailWaits:
      MailPending = true;
      return;
    case ErrorAction::kIdentify:
      Identify();
      return;
    case ErrorAction::kLoginAgain:
      // Also in the lobby, but once per connection: a server that keeps
      // asking does not get the password again and again.
      if (login.Resent) {
        BackToConnectionPage();
        return;
      }
      login.Resent = true;
      SendNewCommand();
      ArmAnswerTimer();
      return;
  }
}

// During a connection attempt the server is left and the page comes back; otherwise the opponent
// is cleared and the lobby closes, with the socket left untouched here.
void CancelConnection() {
  if (Connecting) {
    Connecting = false;
    LoginUi.EnableConnectionPage();
    LeaveServer();
    Connected = 0;
    return;
  }
  engine::Game.OpponentName.clear();
  engine::Game.RemoteSide = engine::kNoSide;
  LoginUi.CloseLobby(4);
}

void BackToConnectionPage() {
  // Forces the first branch of CancelConnection, even when the attempt had already ended and the
  // lobby was in use.
  Connecting = true;
  LoginUi.EnableCancelButton(true);
  CancelConnection();
}

void DisconnectFromServer() {
  CancelConnection();
  // Needed when no attempt was running, as CancelConnection then only closes the lobby. After a
  // cancelled attempt the socket test keeps "@Leave:" from going out twice.
  LeaveServer();
  Connected = 0;
  LoginUi.CloseBoardWindow();
}

void StartSession() {
  LoginUi.InstallExceptionHandler();
  lobby::ShownPlayers.Append(lobby::PendingListText, nullptr);
  lobby::LiveMatches.push_back(lobby::PendingListText);

  std::string players = "@Ask|";
  if (lobby::Prefs.HoldInvitations) {
    players += "@NoInv:|";
    lobby::ReceivedInvitations.Clear();
    lobby::SentInvitations.Clear();
  } else {
    players += "@Dispo:|";
  }
  // Sends "@Ask|@NoInv:|" or "@Ask|@Dispo:|" in one piece.
  Outgoing.Raw(players);
  Outgoing.Raw("@See:|");
  LoginUi.TraceMessage("S: @See:|");
  LoginUi.DisableMatchSortButton();

  std::string request;
  if (FetchUnfinished) {
    lobby::UnfinishedMatches = {lobby::PendingListText};
    lobby::UnfinishedOpponents.clear();
    // Cleared once used, so a later session asks for the unfinished matches only if the flag is
    // set again.
    FetchUnfinished = false;
    request = "@Match:" + lobby::Nickname + "|";
  }
  LoginUi.OwnCardRequested(TickCountNow());
  request += "@GetInfo:" + lobby::Nickname + "|";
  CardSummaryText.clear();
  CardInfoText.clear();
  CardInfo2Text.clear();
  LoginUi.TraceMessage("S: " + request);
  // For the nickname "Ann" this is "@GetInfo:Ann|", preceded by "@Match:Ann|" when the unfinished
  // matches are wanted.
  Outgoing.Raw(request);

  LoginUi.RepaintLobby();
  if (lobby::Prefs.OpenChatAtLogin) Windows.ShowChat();
  if (lobby::Prefs.RankingAtLogin) LoginUi.RequestRatingList();
  LoginUi.SetLobbyCaption(lobby::MessageText(120) + "32 (" + LoginUi.ServerName() + ")");
}

void LoginAnswerOverdue() {
  if (!login.AnswerAwaited || Connected != 1) return;
  // Not while the user answers a box or the verification dialog.
  if (login.Dialogs > 0) {
    // Starts a full new wait, so the login is not given up the moment the dialog closes.
    ArmAnswerTimer();
    return;
  }
  BackToConnectionPage();
}

}  // namespace net
