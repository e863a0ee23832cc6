#include "net/MatchMessages.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/Cube.h"
#include "engine/GameState.h"
#include "engine/MatchSetup.h"
#include "engine/PositionString.h"
#include "engine/TurnDriver.h"
#include "lobby/base/Players.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/Relay.h"
#include "net/ServerEvents.h"
#include "net/Windows.h"

namespace net {

std::string GetEloAnswer;

namespace {

engine::GameState& Game() { return engine::Game; }

constexpr int kLobbyResultMatch = 1;
constexpr int kResultDialogStop = 3;
constexpr int kAskYesNoNoDefault = 67;
constexpr int kAskQuestion = 3;
constexpr int kAskRematch = 12;
constexpr int kResignMatch = 1000;

bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > kPlayerNameMax) return false;
  // A ":" would shift the fields of any command the name is put into. The cast keeps accented
  // letters: with a signed char they would be negative and count as control characters.
  return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < ' ' || c == ':'; });
}

std::optional<int> Number(std::string_view text) {
  // Blanks around the figure are refused before parsing, so " 5" is no number.
  if (lobby::Trim(text) != text) return std::nullopt;
  return lobby::ParseInt(text);
}

// A match is being played (not watched) with a remote opponent.
bool PlayingRemoteMatch() {
  // MatchRunning is the same test without the spectator condition, so it can also hold for a
  // watched match.
  return !Game().Spectator && Game().RemoteSide != engine::kNoSide && !Game().OpponentName.empty();
}

// A new start while a match runs would carry the running match's game
// traffic to another opponent.
bool MatchRunning() { return Game().RemoteSide != engine::kNoSide && !Game().OpponentName.empty(); }

// Splits "head$text" at its first "$".
std::pair<std::string_view, std::string_view> SplitAtDollar(std::string_view fields) {
  // "Bob:7$Hello" gives "Bob:7" and "Hello"; without a "$" the text is empty. Both views point
  // into the caller's string and must not outlive it.
  const std::size_t dollar = fields.find('$');
  if (dollar == std::string_view::npos) return {fields, {}};
  return {fields.substr(0, dollar), fields.substr(dollar + 1)};
}

// A match length code of the service: n points, the unlimited series,
// HyperGammon, NackGammon, or an unrated n-point match.
bool ValidLength(int code) {
  return (code >= 1 && code <= engine::kUnlimitedMatch) || code == engine::kHyperGammon ||
         code == engine::kNackGammon || (code > engine::kUnratedBase && code <= engine::kUnratedMax);
}

bool ValidPosition(std::string_view position) { return engine::ParsePositionString(position).has_value(); }

// The notice of a match start: the first message for an n-point match, the
// others for the unlimited series, HyperGammon and NackGammon; none for the
// unrated codes.
void AnnounceMatch(int length, const std::string& opponent, int points, int unlimited, int hyper, int nack) {
  std::string text;
  if (length < engine::kUnlimitedMatch) text = lobby::FormatMessage(points, {static_cast<long long>(length), opponent});
  else if (length == engine::kUnlimitedMatch) text = lobby::FormatMessage(unlimited, {opponent});
  else if (length == engine::kHyperGammon) text = lobby::FormatMessage(hyper, {opponent});
  else if (length == engine::kNackGammon) text = lobby::FormatMessage(nack, {opponent});
  else return;
  ShowServerNotice(text, 4);
}

// The match set up: the lobby closes and the board window starts it. A
// start without an opponent starts nothing.
void StartOrPurge() {
  if (!Game().OpponentName.empty()) SocketOps.CloseLobby(kLobbyResultMatch);
  else PurgeGameMessages();
}

// A position the server gave for a match that cannot be set up.
void RefuseStart() {
  ShowServerNotice(lobby::MessageText(kMsgBadRemoteText), 4);
  PurgeGameMessages();
}

}  // namespace

void HandleInv(const std::string& fields) {
  const std::size_t colon = fields.find(':');
  if (colon == std::string::npos) return;
  const std::string name = fields.substr(0, colon);
  if (!ValidName(name)) return;
  InviterSummaryText.clear();
  // "name : " at the start of the line is also the key of the search for duplicates. The blank and
  // colon keep "Bob" from matching a line of "Bobby".
  const std::string line = name + " : " + fields.substr(colon + 1);
  // The lines are searched from the end, so a deletion does not shift those still to be looked at.
  auto& received = lobby::ReceivedInvitations;
  // One invitation per player: a repeated one replaces the earlier.
  for (int i = static_cast<int>(received.Lines.size()) - 1; i >= 0; --i)
    if (received.Lines[static_cast<std::size_t>(i)].starts_with(name + " : ")) received.Delete(i);
  // Tested after the player's old line is gone, so a repeated invitation still fits into a full
  // list.
  if (received.Lines.size() >= kReceivedInvitationsMax) return;
  // Read before the dialog can be closed below; the inviter's name is appended according to this
  // earlier state.
  const bool dialogOpen = Windows.InvitationDialogOpen();
  const std::string waitingFor = dialogOpen ? Windows.InvitationWaitingFor() : std::string();
  if (!waitingFor.empty() && lobby::UpperCase(name) == lobby::UpperCase(lobby::Trim(waitingFor))) {
    // The two invitations crossed.
    received.Lines.insert(received.Lines.begin(), line);
    if (received.Selected >= 0) ++received.Selected;
    Windows.CloseInvitationDialog(2);
  } else {
    received.Lines.push_back(line);
  }
  if (dialogOpen) Windows.AppendInviterName(" " + name);
  // With nothing selected, the first line becomes the selection.
  if (received.Selected < 0) received.Selected = 0;
  Windows.InvitationListsChanged();
  Windows.UpdateLobbyControls();
  Windows.InvitationBeep();
}

void HandleCancelInv(const std::string& name) {
  if (!ValidName(name)) return;
  lobby::RemoveInvitations(name);
  Windows.InvitationListsChanged();
}

// Finds the sent invitation in one of two ways. If the answer holds a "#", the part from there on
// must occur in the line. Otherwise the whole line must match, either as it stands or with the
// first ":" turned into a blank, so "Bob:7" finds "Bob 7".
void HandleRefuse(const std::string& fields) {
  const auto [invitation, text] = SplitAtDollar(fields);
  auto& sent = lobby::SentInvitations;
  int found = -1;
  const std::size_t hash = invitation.find('#');
  for (std::size_t i = 0; i < sent.Lines.size() && found < 0; ++i) {
    const std::string& line = sent.Lines[i];
    if (hash != std::string_view::npos) {
      if (line.find(invitation.substr(hash)) != std::string::npos) found = static_cast<int>(i);
      continue;
    }
    std::string blank(invitation);
    if (const std::size_t colon = blank.find(':'); colon != std::string::npos) blank[colon] = ' ';
    if (line == blank || line == invitation) found = static_cast<int>(i);
  }
  if (found >= 0) {
    sent.Delete(found);
    Windows.InvitationListsChanged();
  }
  // The refusal page appears even when no sent line matched.
  if (Windows.InvitationDialogOpen()) Windows.ShowInvitationPage(4, std::string(text));
}

void HandlePlay(const std::string& fields) {
  if (MatchRunning()) return;
  const auto [head, text] = SplitAtDollar(fields);
  const auto f = SplitFields(head, 4);
  if (f.size() != 4) return;
  const auto length = Number(f[1]);
  const auto matchId = Number(f[2]);
  if (!length || !matchId || !ValidName(f[0]) || !MatchAwaitedWith(f[0]) || !ValidLength(*length) || *matchId < 0)
    return;
  ForgetAwaitedMatches();
  engine::GameState& g = Game();
  g.OpponentName = std::string(f[0]);
  g.ServerMatchLength = *length;
  g.ServerMatchId = *matchId;
  g.SavedPosition.clear();
  g.OpponentStarts = f[3] == "0";
  g.ResumedMatch = 0;
  if (!Windows.InvitationDialogOpen()) AnnounceMatch(*length, g.OpponentName, 199, 297, 334, 332);
  else Windows.ShowInvitationPage(5, std::string(text));
  StartOrPurge();
}

void HandleReplay(const std::string& fields) {
  if (MatchRunning()) return;
  const auto [head, text] = SplitAtDollar(fields);
  const auto f = SplitFields(head, 8);
  if (f.size() != 8 || f[0].size() > kPlayerNameMax) return;
  const auto score1 = Number(f[2]);
  const auto score2 = Number(f[3]);
  const auto length = Number(f[4]);
  const auto matchId = Number(f[6]);
  if (!score1 || !score2 || !length || !matchId || *score1 < 0 || *score2 < 0) return;
  if (!ValidName(f[0]) || !MatchAwaitedWith(f[0]) || !ValidLength(std::abs(*length)) || *matchId < 0) return;
  if (!ValidPosition(f[7])) {
    RefuseStart();
    return;
  }
  ForgetAwaitedMatches();
  engine::GameState& g = Game();
  g.OpponentName = std::string(f[0]);
  g.OpponentStarts = f[1] == "0";
  g.ResumedScores = g.OpponentStarts ? std::array<int, 2>{*score1, *score2} : std::array<int, 2>{*score2, *score1};
  g.ResumedMatch = *length;
  g.ResumedCrawford = f[5] == "Y";
  g.ServerMatchId = *matchId;
  g.SavedPosition = std::string(f[7]);
  g.ServerMatchLength = g.ResumedMatch;
  if (!Windows.InvitationDialogOpen()) {
    AnnounceMatch(std::abs(*length), g.OpponentName, 200, 298, 335, 333);
  } else {
    Windows.ShowInvitationPage(5, text.starts_with('$') ? std::string() : std::string(text));
  }
  StartOrPurge();
}

void HandleWatch(const std::string& fields) {
  // A spectator may go on to another match; a player in a running one may not.
  if (MatchRunning() && !Game().Spectator) return;
  const auto f = SplitFields(fields, 8);
  if (f.size() != 8 || !ValidName(f[0]) || !ValidName(f[1])) return;
  const auto score1 = Number(f[2]);
  const auto score2 = Number(f[3]);
  const auto length = Number(f[4]);
  const auto matchId = Number(f[6]);
  if (!score1 || !score2 || !length || !matchId || *score1 < 0 || *score2 < 0 || !ValidPosition(f[7])) return;
  ShowServerNotice(lobby::MessageText(201), 0);
  engine::GameState& g = Game();
  g.OpponentName = std::string(f[0]);
  SecondWatchedPlayer = std::string(f[1]);
  // Fixed to false for a watched match, so the scores stay in the server's order without the swap
  // HandleReplay makes.
  g.OpponentStarts = false;
  g.ResumedScores = {*score1, *score2};
  g.ResumedMatch = *length;
  g.ResumedCrawford = f[5] == "Y";
  g.ServerMatchId = *matchId;
  g.SavedPosition = std::string(f[7]);
  g.ServerMatchLength = g.ResumedMatch;
}

void HandleWatchS(const std::string& position) {
  // Only the answer of a watch request, which named the match's players.
  if (Game().OpponentName.empty() || (MatchRunning() && !Game().Spectator)) return;
  if (!ValidPosition(position)) {
    RefuseStart();
    return;
  }
  Game().Spectator = true;
  // A watcher talks to nobody's session: the last opponent's must not stay.
  OpponentSessionId.clear();
  Game().SavedPosition = position;
  engine::StartServerMatch();
  SocketOps.CloseLobby(kLobbyResultMatch);
}

void HandleGetS(const std::string& id) {
  // The id goes into the routing of every game message: no field breaks.
  if (id.empty() || id.size() > kOpponentSessionIdMax || !ValidName(id)) return;
  OpponentSessionId = id;
}

void HandleGetElo(const std::string& text) { GetEloAnswer = text.substr(0, kGetEloAnswerMax); }

void HandleSetPos(const std::string& text) {
  Windows.PreviewAnswered();
  Windows.ShowPreviewPosition("0:" + text);
}

void HandleSeePos(const std::string& text) {
  Windows.PreviewAnswered();
  // A bare "2:" ends the wait for the preview but has no position to show.
  if (text != "2:") Windows.ShowPreviewPosition(text);
}

void HandleResign(const std::string& fields) {
  if (Game().Spectator || !PlayingRemoteMatch()) return;
  if (AskWhenNoticesClose([fields] { HandleResign(fields); })) return;
  const auto n = Number(fields);
  if (!n || !engine::IsResignKind(*n)) {
    // No resignation the rules know: refused, nothing changes.
    Outgoing.Command("#ResignOk:0");
    return;
  }
  engine::GameState& g = Game();
  const int k = *n == kResignMatch ? 4 : *n;
  std::string question = lobby::MessageText(197);
  question += '\0';
  question += lobby::MessageText(268 + k);
  if (k < 4) {
    const long long points = static_cast<long long>(g.CubeValue) * k;
    question += '\0';
    question += lobby::FormatMessage(305, {points});
    const engine::Side winner = engine::OtherSide(g.SideToMove);
    if (winner == engine::kWhite || winner == engine::kBlack) {
      if (g.MatchScore[static_cast<std::size_t>(engine::SideIndex(winner))] + points >= g.MatchLength) {
        question += '\0';
        question += lobby::MessageText(314);
      }
    }
  }
  if (ShowServerNotice(question, kAskYesNoNoDefault) == 1) {
    Outgoing.Command("#ResignOk:" + fields);
    g.PendingResign = *n;
    g.GameDropped = true;
    ServerMessageFlag = true;
  } else {
    Outgoing.Command("#ResignOk:0");
    g.PendingResign = 0;
  }
}

void HandleResignOk(const std::string& fields) {
  // Only the answer to the user's own resignation, "no" or a yes to the very
  // kind offered: a "yes" to more would hand the opponent more than the user
  // gave.
  if (Game().PendingResign != engine::kPendingResignWaiting || !PlayingRemoteMatch()) return;
  const auto n = Number(fields);
  if (!n) return;
  if (*n == 0) {
    ShowServerNotice(lobby::MessageText(50), 4);
    Game().PendingResign = 0;
    return;
  }
  if (*n != engine::OfferedResign || !engine::IsResignKind(*n)) return;
  ShowServerNotice(lobby::MessageText(196), 0);
  Game().PendingResign = -*n;
  Game().GameDropped = true;
  ServerMessageFlag = true;
}

void HandleAuto(const std::string& fields) {
  if (!PlayingRemoteMatch()) return;
  if (AskWhenNoticesClose([fields] { HandleAuto(fields); })) return;
  std::string question = "L'adversaire veut terminer";
  question += '\0';
  question += "la partie automatiquement ";
  if (ShowServerNotice(question, kAskQuestion) == 1) {
    Outgoing.Command("#AutoOk:1");
    Game().AutoFinish = true;
    ServerMessageFlag = true;
  } else {
    Outgoing.Command("#AutoOk:0");
  }
}

// It would answer the user's own request to finish the game by itself, and
// this program sends none: taken, it would let the program play the user's
// side, so it is dropped.
void HandleAutoOk(const std::string&) {}

void HandleRevanche(const std::string& fields) {
  if (Windows.ResultDialogOpen() && AskWhenNoticesClose([fields] { HandleRevanche(fields); })) return;
  const std::string prefix = "@SToSP:" + OpponentSessionId + ":#RevancheOk:";
  if (!Windows.ResultDialogOpen()) {
    Outgoing.Raw(prefix + "2|");
    return;
  }
  if (ShowServerNotice("L'adversaire vous propose une revanche", kAskRematch) == 1) {
    engine::RematchAsked = true;
    Outgoing.Raw(prefix + "1|@RevancheF:" + Game().OpponentName + ":" + std::to_string(Game().MatchLength) + "|");
  } else {
    Outgoing.Raw(prefix + "0|");
  }
}

void HandleRevancheOk(const std::string& answer) {
  if (answer == "0") {
    ShowServerNotice("L'adversaire refuse", 4);
    if (Windows.ResultDialogOpen()) Windows.CloseResultDialog(kResultDialogStop);
  } else if (answer == "1") {
    // The result dialog stays open here; HandleRevancheF closes it when the server starts the
    // rematch.
    ShowServerNotice("L'adversaire accepte", 4);
  } else if (answer == "2") {
    ShowServerNotice("L'adversaire est restortit", 4);
    Windows.CloseResultDialog(kResultDialogStop);
  }
}

void HandleRevancheF(const std::string& flag) {
  // Only the start of a rematch the user asked for or agreed to: any other
  // would wipe the score of the match being played.
  if (!engine::RematchAsked || Game().OpponentName.empty() || Game().Spectator) return;
  engine::RematchAsked = false;
  if (Windows.ResultDialogOpen()) Windows.CloseResultDialog(flag == "3" ? kResultDialogStop : 1);
  // "3": the server starts no rematch.
  if (flag == "3") return;
  engine::GameState& g = Game();
  g.MatchScore = {0, 0};
  g.ResumedScores = {0, 0};
  g.NextGame = true;
  g.OpponentStarts = flag == "0";
  engine::StartServerMatch();
}

// The fields are ignored: the arrival of the message is the signal, as in HandleX.
void HandlePurge(const std::string&) { PurgeDone = true; }

void HandleX(const std::string&) { Game().TurnAcknowledged = true; }

}  // namespace net
