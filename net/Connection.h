// Program-wide state of the connection to the game server, shared by the
// socket events, the send path, the dispatcher and the lobby. All of it lives
// on the one thread of the message loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace net {

// Length limits of the texts below (characters, Windows-1252 bytes).
inline constexpr std::size_t kLoginNameMax = 20;
inline constexpr std::size_t kLoginPasswordMax = 20;
inline constexpr std::size_t kLocalAddressMax = 15;
inline constexpr std::size_t kOpponentSessionIdMax = 40;
inline constexpr std::size_t kServerNameMax = 50;
inline constexpr std::size_t kServerHostMax = 20;
inline constexpr std::size_t kServerListMax = 6;
inline constexpr int kDefaultServerPort = 5000;

struct ServerEntry {
  std::string Name;  // at most 50 characters
  std::string Host;  // at most 20 characters
  int Port = kDefaultServerPort;
};

// 1 while the server socket is connected.
extern std::uint8_t Connected;
// Set while the lobby's connect button waits or the connection page is to
// be handed back.
extern bool Connecting;
// The login is the settings' own [Net] values, so that whatever the lobby
// or a rename changes is what the settings file keeps.
extern std::string& LoginName;      // at most 20 characters ([Net] Login)
extern std::string& LoginPassword;  // at most 20 characters ([Net] Pass, stored protected)
extern bool& SavePassword;          // [Net] AskPass
extern int& ServerIndex;            // [Net] DefaultServer
extern std::vector<ServerEntry> ServerList;  // at most 6 entries ([Serveur])
extern std::string LocalAddress;          // dotted local address, at most 15
// Operator level granted by the server; 0 = none.
extern int OperatorLevel;
// Stored messages wait on the server ("Err:10").
extern bool MailPending;
// The opponent's session id from "GetS:", at most 40 characters; game
// messages are wrapped with "@SToS:" once it is set.
extern std::string OpponentSessionId;
// Clear while a purge of the game messages is under way.
extern bool PurgeDone;
// While set, the unfinished matches are asked for at the next login.
extern bool FetchUnfinished;
// The dispatcher asks for the lobby's and the chat window's player lists to
// be sorted again.
extern bool ResortPlayers;
extern bool ResortChatPlayers;

}  // namespace net
