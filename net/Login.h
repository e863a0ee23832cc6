// Logging in to the game server: the version and login commands, the
// server's answers "Ver:" and "Err:", what every error code means for the
// connection, and the start of the session once the login is accepted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Members.h"

namespace net {

// The number that tells the server which client build speaks to it.
inline constexpr long long kClientId = 40032;
// The first figure of the client information text.
inline constexpr int kClientInfoNumber = 40;
// A login that the server leaves unanswered this long is given up.
inline constexpr int kLoginAnswerWaitMs = 30000;

// What the server's error codes make the client do.
enum class ErrorAction {
  kStartSession,       // the login is accepted
  kFirstConnection,    // back to the connection page, then the sign-up screens
  kBack,               // back to the connection page
  kBackCancelOff,      // back, with the page's cancel button disabled
  kDisconnect,         // leave the server and end the program
  kNothing,            // the message alone
  kMailWaits,          // stored messages wait on the server
  kIdentify,           // the identification number sent by e-mail
  kLoginAgain,         // the server asks for the login again
};

inline constexpr int kNoMessage = 0;
// The notice "Erreur" in place of a numbered message.
inline constexpr int kErreurNotice = -1;

struct ServerError {
  int Code;
  int Message;  // UI message number, kNoMessage or kErreurNotice
  ErrorAction Action;
};

// The entry of a code; codes outside the table disconnect without a message.
ServerError ServerErrorOf(int code);

// What the login asks of the lobby window, the verification dialog, the
// board window and the server socket. The windows fill it; every member has
// a harmless default, and the socket and trace members default to the
// program's server socket and trace window.
struct LoginWindows {
  // TServDlg: enable Button1, ComboBox1, Edit1, Edit2, CheckBox4, hide Label20.
  std::function<void()> EnableConnectionPage = [] {};
  std::function<void(bool enabled)> EnableCancelButton = [](bool) {};  // Button2
  std::function<void(int result)> CloseLobby = [](int) {};
  // The board window's exception handler, unless the developer switch is on.
  std::function<void()> InstallExceptionHandler = [] {};
  std::function<void()> DisableMatchSortButton = [] {};  // Button7
  // The own card was asked for at this tick: its commands wait for it.
  std::function<void(std::int64_t tick)> OwnCardRequested = [](std::int64_t) {};
  std::function<void()> RepaintLobby = [] {};
  std::function<void()> RequestRatingList = [] {};  // the rankings tab's "Elo"
  std::function<void(const std::string& caption)> SetLobbyCaption = [](const std::string&) {};
  std::function<std::string()> ServerName = [] { return std::string(); };  // ComboBox1's text
  // TVerifDlg, modal: the number typed, or nothing when it was not confirmed.
  std::function<std::optional<std::string>()> RunVerification = [] { return std::optional<std::string>(); };
  std::function<void()> CloseBoardWindow = [] {};
  // Client information of "@New:".
  std::function<int()> ScreenWidth = [] { return 1024; };
  std::function<char()> BoardSkinLetter = [] { return '1'; };
  // The server socket.
  std::function<bool()> ServerSocketOpen = [] { return false; };
  std::function<void()> CloseServerSocket = [] {};
  // The protocol trace's list of lines.
  std::function<void(const std::string& line)> TraceMessage = [](const std::string&) {};
  // Arms a one-shot timer on the message loop; nothing where there is none.
  std::function<void(int ms, std::function<void()> due)> StartTimer = [](int, std::function<void()>) {};
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_LOGINWINDOWS_MEMBERS(X) \
  X(EnableConnectionPage) X(EnableCancelButton) X(CloseLobby) X(InstallExceptionHandler) \
  X(DisableMatchSortButton) X(OwnCardRequested) X(RepaintLobby) X(RequestRatingList) X(SetLobbyCaption) \
  X(ServerName) X(RunVerification) X(CloseBoardWindow) X(ScreenWidth) X(BoardSkinLetter) \
  X(ServerSocketOpen) X(CloseServerSocket) X(TraceMessage) X(StartTimer)
DICEBROOK_MEMBER_LIST(LoginWindows, DICEBROOK_LOGINWINDOWS_MEMBERS);

extern LoginWindows LoginUi;

// "40_32-<width>-<skin>-<os major>.<os minor>-<client id>".
std::string ClientInformation(int screenWidth, char skinLetter, int osMajor, int osMinor, std::string_view idPub);
// The same with this machine's screen, skin and system.
std::string ClientInformation();

// Sends "@Ver:" and "@New:" with LoginName and LoginPassword, once the
// server socket is connected; the answer is awaited from then on.
void SendLogin();
// Forgets the login of the last connection, so that the next one starts
// clean.
void ResetLogin();
// Whether the session of this connection has started ("Err:0").
bool SessionStarted();

// Handlers of the dispatcher, the prefix removed.
void HandleVer(const std::string& fields);
void HandleErr(const std::string& fields);

// Back to the connection page: the server is left and the page enabled.
void BackToConnectionPage();
// Leaves the server, closes the lobby with result 4 and the board window.
void DisconnectFromServer();
// TServDlg.Button2Click: stops a connection attempt (the page comes back),
// or else leaves the lobby with result 4.
void CancelConnection();
// What follows an accepted login (TServDlg.ButtonClick): the requests of
// the players, the live matches, the unfinished matches and the own card.
void StartSession();
// Called by the login's timer: gives up a login still unanswered.
void LoginAnswerOverdue();

}  // namespace net
