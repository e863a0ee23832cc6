/*
 * Builds the "@..." command texts for the server and hands them to Outgoing. The functions named
 * ...Command only make the text, while the Send and Request functions also keep the state that
 * goes with it. Inviting, playing and replaying note the opponent's name before the command
 * leaves, so that MatchAwaitedWith can later tell whether a match with that name was asked for.
 * SendReplay also fills SubstituteName, which RequestOpponentSession uses when no resumed match is
 * set.
 */
#include "net/Commands.h"

#include "net/ServerProtocol.h"

#include <algorithm>
#include <chrono>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/Relay.h"
#include "net/Windows.h"

namespace net {

OutgoingPath Outgoing;
ClientWindows Windows;

// Milliseconds from an arbitrary start, so only differences between two calls mean something.
std::int64_t TickCountNow() {
  if (Windows.TickCount) return Windows.TickCount();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

// "@Play:", "Bob", 7 and "hi" give "@Play:Bob:7$hi".
std::string Join(std::string_view a, std::string_view b, int code, std::string_view text) {
  std::string out(a);
  out += b;
  out += ':';
  out += std::to_string(code);
  out += '$';
  out += text;
  return out;
}

void SendAll(const std::vector<std::string>& commands) {
  for (const std::string& c : commands) Outgoing.Command(c);
}

}  // namespace

std::string VersionCommand(long long clientId) { return "@Ver:" + std::to_string(clientId); }

std::string NewCommand(std::string_view nickname, std::string_view password, std::string_view clientInfo,
                       std::string_view localAddress) {
  std::string out = "@New:";
  out += nickname;
  out += ':';
  out += password;
  out += ':';
  out += clientInfo;
  out += ':';
  out += localAddress;
  return out;
}

std::string MatchListCommand(std::string_view nickname) {
  // Drops a "-N°" ending: "Bob-N°2" asks for the matches of "Bob". Without the mark, find returns
  // npos and the whole nickname stays.
  return "@Match:" + std::string(nickname.substr(0, nickname.find("-N\xB0")));
}

std::string InvitationCommand(std::string_view name, int code, std::string_view text) {
  // The computer opponent has no one to accept an invitation, so the match is started directly.
  return Join(name == kComputerOpponent ? "@Play:" : "@Inv:", name, code, text);
}

std::string StripLineCommand(std::string_view session, std::string_view text) {
  std::string command = "@SToSP:" + std::string(session) + ":#ModalM:";
  // Replaces bars with broken bars and line breaks with blanks, one byte for one, so the text
  // holds neither "|" nor a line end.
  for (char c : text) command += c == '|' ? '\xA6' : c == '\r' || c == '\n' ? ' ' : c;
  // The limit counts the whole command, so a long session id leaves less room for the text.
  if (command.size() > kCommandMax) command.resize(kCommandMax);
  return command;
}

std::string_view StripLineText(std::string_view command) {
  const std::size_t mark = command.find(":#ModalM:");
  // 9 is the length of ":#ModalM:". A command without the mark gives an empty text.
  return mark == std::string_view::npos ? std::string_view() : command.substr(mark + 9);
}

std::string PlayCommand(std::string_view name, int code, std::string_view text) {
  return Join("@Play:", name, code, text);
}

std::string RefuseCommand(std::string_view name, int code, std::string_view text) {
  return Join("@Refuse:", name, code, text);
}

std::string ReplayCommand(int number, std::string_view line, std::string_view text, std::string* substitute) {
  const bool withoutOpponent = line.find("[-") != std::string_view::npos;
  // `substitute` is written only for a "[-" line; in other cases it keeps its former value.
  if (withoutOpponent && substitute) {
    const std::size_t colon = line.find(':');
    std::string_view name = colon == std::string_view::npos ? line : line.substr(colon + 1);
    name = name.substr(0, kSubstituteNameMax);
    name = lobby::Trim(name.substr(0, name.find(' ')));
    *substitute = std::string(name.substr(0, name.find('%')));
  }
  const std::size_t blank = line.find(' ');
  std::string_view head = line.substr(0, blank);
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank);
  head = head.substr(0, head.find('%'));
  // Without a human opponent the number alone is sent. Otherwise the name loses its "%" part and
  // the rest of the line is kept: number 4, line "Bob%x 3[7]" and text "hi" give "@Inv:Bob
  // 3[7]:#4$hi".
  if (head == kComputerOpponent || withoutOpponent) return "@Replay:" + std::to_string(number) + "$";
  std::string out = "@Inv:";
  out += head;
  out += rest;
  out += ":#" + std::to_string(number) + "$";
  out += text;
  return out;
}

std::vector<std::string> EndGameCommands(int a, int b, bool crawford, int code) {
  std::vector<std::string> out;
  if (code < 0) {
    // A negative code carries the limit for the higher score: 3, 9 and -7 give "@EndG2:7",
    // followed by "@EndG:3:9:N". The negation is done in long long because the smallest int has no
    // positive counterpart.
    const long long m = std::min<long long>(std::max(a, b), -static_cast<long long>(code));
    out.push_back("@EndG2:" + std::to_string(m));
  }
  out.push_back("@EndG:" + std::to_string(a) + ":" + std::to_string(b) + ":" + (crawford ? "Y" : "N"));
  return out;
}

std::string SetInfoCommand(const CardInfo& card) {
  const char* sex = card.Female ? "F:" : card.Male ? "M:" : " :";
  std::string text = "@SetInfo:" + card.Nickname + ":" + card.Password + ":" + EscapeField(card.Name) + ":" +
                     EscapeField(card.Text1) + ":" + sex + EscapeField(card.Text2);
  // Cut before the flags are added, so long card texts cannot push out any of the five letters.
  text.resize(std::min(text.size(), kSetInfoTextMax));
  auto flag = [](bool on) { return on ? 'T' : 'F'; };
  text += ':';
  text += flag(card.PlaysWhite);
  text += flag(card.SeesGeneralMessages);
  text += 'F';
  text += flag(card.FourthFlag);
  text += flag(card.NextStartFrench);
  return text;
}

// While invitations are held, protocols below 18 get both commands and later ones "@NoInv:" alone.
std::vector<std::string> AvailableCommands(bool holdInvitations, int protocolVersion) {
  if (!holdInvitations) return {"@Dispo:"};
  if (protocolVersion < 18) return {"@Dispo:", "@NoInv:"};
  return {"@NoInv:"};
}

void SendVersion(long long clientId) { Outgoing.Command(VersionCommand(clientId)); }

void SendNew(std::string_view nickname, std::string_view password, std::string_view clientInfo) {
  OpenServiceSettings();
  Outgoing.Command(NewCommand(nickname, password, clientInfo, LocalAddress));
}

void RequestMatchList() {
  Outgoing.Command(MatchListCommand(lobby::Nickname));
  // The list shows this single line as a placeholder until it is filled again, and the opponents
  // are cleared with it so that both stay in step.
  lobby::UnfinishedMatches = {lobby::PendingListText};
  lobby::UnfinishedOpponents.clear();
  FetchUnfinished = false;
}

void RequestOpponentSession() {
  engine::GameState& game = engine::Game;
  // Only a resumed match against another player needs the session id. In the other cases the id
  // becomes "-1", which is not empty, and without a resumed match the substitute's rating is asked
  // for as well.
  if (game.OpponentName != kComputerOpponent && game.ResumedMatch >= 0) {
    Outgoing.Command("@GetS:" + game.OpponentName);
    OpponentSessionId.clear();
    // An unanswered request leaves the session id empty: game messages then
    // go out wrapped as "@STo:". The wait sleeps until the loop has work.
    const std::int64_t start = TickCountNow();
    // The loop changes none of these conditions itself: WaitForEvents has to let incoming messages
    // and window events through. Losing the side, the connection or the purge state ends the wait,
    // as do quitting and the time limit.
    while (OpponentSessionId.empty() && game.RemoteSide != engine::kNoSide && PurgeDone && Connected &&
           !engine::Ops.Quitting() && TickCountNow() - start < kOpponentSessionWaitMs)
      WaitForEvents();
    return;
  }
  if (game.ResumedMatch < 0) Outgoing.Command("@GetElo:" + SubstituteName);
  OpponentSessionId = "-1";
}

namespace {
constexpr std::size_t kAwaitedMatchesMax = 100;
std::vector<std::string> awaitedMatches;  // upper case
}  // namespace

void AwaitMatchWith(std::string_view name) {
  const std::string key = lobby::UpperCase(lobby::Trim(name));
  // A name already noted keeps its place, so asking again does not make it newer.
  if (key.empty() || MatchAwaitedWith(key)) return;
  // When the list is full, the oldest name makes room.
  if (awaitedMatches.size() >= kAwaitedMatchesMax) awaitedMatches.erase(awaitedMatches.begin());
  awaitedMatches.push_back(key);
}

bool MatchAwaitedWith(std::string_view name) {
  const std::string key = lobby::UpperCase(lobby::Trim(name));
  // An empty name is never awaited, so a message without a name cannot match.
  return !key.empty() && std::find(awaitedMatches.begin(), awaitedMatches.end(), key) != awaitedMatches.end();
}

void ForgetAwaitedMatches() { awaitedMatches.clear(); }

void SendInvitation(std::string_view name, int code, std::string_view text) {
  // Noted before the command leaves, so the name is already known when the answer comes.
  AwaitMatchWith(name);
  Outgoing.Command(InvitationCommand(name, code, text));
}

void SendPlay(std::string_view name, int code, std::string_view text) {
  AwaitMatchWith(name);
  Outgoing.Command(PlayCommand(name, code, text));
}

void SendRefuse(std::string_view name, int code, std::string_view text) {
  Outgoing.Command(RefuseCommand(name, code, text));
}

void SendReplay(int number, std::string_view line, std::string_view text) {
  std::string_view head = line.substr(0, line.find(' '));
  // The name ends at the first blank or "%", as in ReplayCommand, so "Bob%x 3[7]" awaits "Bob".
  AwaitMatchWith(head.substr(0, head.find('%')));
  // A match resumed without its absent opponent is played by the server's
  // computer opponent.
  if (line.find("[-") != std::string_view::npos) AwaitMatchWith(kComputerOpponent);
  Outgoing.Command(ReplayCommand(number, line, text, &SubstituteName));
}

void SendEndGame(int a, int b, bool crawford, int code) { SendAll(EndGameCommands(a, b, crawford, code)); }

void SendSetInfo(const CardInfo& card) { Outgoing.Command(SetInfoCommand(card)); }

void AnnounceAvailable() {
  if (Connected == 1) {
    SendAll(AvailableCommands(lobby::Prefs.HoldInvitations, engine::Game.ProtocolVersion));
    if (lobby::Prefs.HoldInvitations) {
      // With invitations held, those still pending in either direction are dropped.
      lobby::ReceivedInvitations.Clear();
      lobby::SentInvitations.Clear();
      Windows.TickNoInvitations();
    }
  }
  // From here on the steps run without a connection too: the opponent is forgotten, and a visible
  // lobby has its pending result and return request reset.
  engine::Game.OpponentName.clear();
  if (Windows.LobbyVisible()) {
    Windows.ResetLobbyModalResult();
    engine::Game.BackToLobby = false;
  }
}

}  // namespace net
