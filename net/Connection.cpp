/*
 * Defines the shared connection state with its starting values: disconnected, no operator level,
 * no purge under way, unfinished matches still to fetch; the login values refer to
 * engine::Settings::Net.
 */
#include "net/Connection.h"

#include "engine/Settings.h"

namespace net {

std::uint8_t Connected = 0;
bool Connecting = false;
std::string& LoginName = engine::Settings::Net::Login;
std::string& LoginPassword = engine::Settings::Net::Pass;
bool& SavePassword = engine::Settings::Net::AskPass;
int& ServerIndex = engine::Settings::Net::DefaultServer;
std::vector<ServerEntry> ServerList;
std::string LocalAddress;
int OperatorLevel = 0;
bool MailPending = false;
std::string OpponentSessionId;
bool PurgeDone = true;
bool FetchUnfinished = true;
bool ResortPlayers = false;
bool ResortChatPlayers = false;

}  // namespace net
