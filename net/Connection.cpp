#include "net/Connection.h"

namespace net {

std::uint8_t Connected = 0;
bool Connecting = false;
std::string LoginName;
std::string LoginPassword;
bool SavePassword = false;
int ServerIndex = 0;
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
