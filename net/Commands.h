// The client's commands that are built in one place. Each *Command function
// returns the text handed to SendCommand (which appends the final "|"); the
// Send* functions build and send, and change the state the command implies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MatchSetup.h"

namespace net {

inline constexpr std::size_t kSetInfoTextMax = 248;
inline constexpr std::size_t kSubstituteNameMax = 20;
// The computer opponent, asked for directly with "@Play:".
inline constexpr std::string_view kComputerOpponent = "Quillmarble";
// A "GetS:" answer that does not come in this time falls back to "@STo:".
inline constexpr int kOpponentSessionWaitMs = 15000;

// Name given to the server in place of the opponent of a resumed "[-" match;
// the board, the result dialog and the match log show the same variable.
using engine::SubstituteName;

std::string VersionCommand(long long clientId);
std::string NewCommand(std::string_view nickname, std::string_view password, std::string_view clientInfo,
                       std::string_view localAddress);
// The nickname cut before its first "-N°".
std::string MatchListCommand(std::string_view nickname);
std::string InvitationCommand(std::string_view name, int code, std::string_view text);
std::string PlayCommand(std::string_view name, int code, std::string_view text);
std::string RefuseCommand(std::string_view name, int code, std::string_view text);
// `line` is an unfinished-match line without its number and ": ". Sets
// `substitute` for a match that can be resumed without its opponent.
std::string ReplayCommand(int number, std::string_view line, std::string_view text, std::string* substitute);
std::vector<std::string> EndGameCommands(int a, int b, bool crawford, int code);

struct CardInfo {
  std::string Nickname, Password, Name, Text1, Text2;
  bool Male = false, Female = false;
  bool PlaysWhite = false, SeesGeneralMessages = false, FourthFlag = false;
  bool NextStartFrench = false;
};
std::string SetInfoCommand(const CardInfo& card);
// A line of the board's chat strip for the opponent's session, framed as
// SendCommand frames: "|" as 0xA6, line breaks as blanks, the whole within
// the command limit before the final "|", which the caller adds.
std::string StripLineCommand(std::string_view session, std::string_view text);
// The text part of such a command: what the opponent sees.
std::string_view StripLineText(std::string_view command);
std::vector<std::string> AvailableCommands(bool holdInvitations, int protocolVersion);


void SendVersion(long long clientId);
// Also opens the short time in which the server may push its settings.
void SendNew(std::string_view nickname, std::string_view password, std::string_view clientInfo);
// Asks for the unfinished matches again: the list shows the pending line.
void RequestMatchList();
// Asks for the opponent's session id before a match and waits for it.
void RequestOpponentSession();
// The players with whom a match may start: those the user invited or whose
// invitation he accepted since the login. A server's match start with anyone
// else answers nothing of the user's and starts nothing.
void AwaitMatchWith(std::string_view name);
bool MatchAwaitedWith(std::string_view name);
void ForgetAwaitedMatches();
void SendInvitation(std::string_view name, int code, std::string_view text);
void SendPlay(std::string_view name, int code, std::string_view text);
void SendRefuse(std::string_view name, int code, std::string_view text);
void SendReplay(int number, std::string_view line, std::string_view text);
void SendEndGame(int a, int b, bool crawford, int code);
void SendSetInfo(const CardInfo& card);
// After a match, or when the opponent turns free while the lobby shows.
void AnnounceAvailable();

}  // namespace net
