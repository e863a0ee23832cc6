/*
 * Turns a control message of the game server into changes of the shared client state.
 * DispatchServerMessage takes the first table entry whose prefix the message begins with and
 * passes the rest of the text to that entry's handler. The handlers defined here keep the lists of
 * players, matches, ranking lines and stored messages and the player-card texts, and tell the
 * windows through the Windows object. Long lists arrive as many messages of one kind and close
 * with the word Endall. Player records are shared between lists, so a changed state or rating is
 * written once; the old state is saved first, because updating the shown lists needs it.
 */
#include "lobby/base/MessageStore.h"
#include "net/ConnectDlg.h"
#include "net/Dispatcher.h"

#include <algorithm>
#include <optional>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/TextRoutines.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Commands.h"
#include "net/Connection.h"
#include "net/Login.h"
#include "net/MatchMessages.h"
#include "net/Notices.h"
#include "net/Outgoing.h"
#include "net/Windows.h"

namespace net {

std::string SecondWatchedPlayer;
std::string CardSummaryText;
std::string CardInfoText;
std::string CardInfo2Text;
std::string InviterSummaryText;
std::string InviterInfoText;
std::string InviterInfo2Text;

using lobby::Tclient;

namespace {

// Takes the place of the fields in the message that closes a block. Handlers of blocks compare the
// whole text with it before they split anything.
constexpr std::string_view kEndall = "Endall";
// Limits for the parts of a stored message. A longer part is cut to its limit, not refused.
constexpr std::size_t kStoredSenderMax = 20;
constexpr std::size_t kStoredDateMax = 10;
constexpr std::size_t kStoredTimeMax = 20;
constexpr std::size_t kStoredTextMax = 254;

engine::GameState& Game() { return engine::Game; }

// True for 1 to kPlayerNameMax characters without control characters. The cast matters where char
// is signed: the Windows-1252 letter 0xE9 would read as -23, compare below the blank and make an
// accented name invalid.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > kPlayerNameMax) return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

struct Rating {
  double Elo;
  int Experience;
};

// rating "/" experience
std::optional<Rating> ParseRating(std::string_view text) {
  // "1523.5/240" gives Elo 1523.5 and Experience 240. A missing slash, an unreadable half, a
  // negative number or an Elo above kRatingMax gives nullopt, and the callers then drop the whole
  // message.
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto elo = lobby::ParseDecimal(text.substr(0, slash));
  const auto experience = lobby::ParseInt(text.substr(slash + 1));
  if (!elo || *elo < 0 || *elo > kRatingMax || !experience || *experience < 0) return std::nullopt;
  return Rating{*elo, *experience};
}

// Any number: a state this client does not know keeps the player, who
// sorts after the known states.
std::optional<int> ParseState(std::string_view text) { return lobby::ParseInt(text); }

// Ignores case, unlike IsOpponent below, which compares the name exactly.
bool IsNickname(std::string_view name) { return engine::SameTextNoCase(name, lobby::Nickname); }

// While the user watches a match, both of its players count as the opponent, so either one leaving
// ends the watching. SecondWatchedPlayer keeps its text after that, hence the test of Spectator
// before it is compared.
bool IsOpponent(std::string_view name) {
  return name == Game().OpponentName || (Game().Spectator && name == SecondWatchedPlayer);
}

// Drops lines beyond kBlockLinesMax without a word, so an endless block cannot grow the list
// without limit. A pending line still in the list counts towards the limit.
template <typename List>
void AppendCapped(List& list, std::string line) {
  if (list.size() < lobby::kBlockLinesMax) list.push_back(std::move(line));
}

// The server ended the user's watching.
void EndWatching() {
  // Cleared before the game is ended, and also what keeps a caller's later opponent test from
  // matching SecondWatchedPlayer and ending the same game twice.
  Game().Spectator = false;
  Game().RemoteSide = engine::kNoSide;
  Windows.EndGameAndPurge();
  if (!Windows.LobbyVisible()) Game().BackToLobby = true;
}

// The notice of a broken match, unless the result dialog is open and its
// "Nouveau match" is already off.
void BrokenMatchNotice(int message) {
  if (!Windows.ResultDialogOpen()) {
    ShowServerNotice(lobby::MessageText(message), 4);
  } else if (Windows.NewMatchButtonEnabled()) {
    // Switching the button off also records that the user has been told: a second message about
    // the same broken match finds it disabled and shows nothing.
    Windows.DisableNewMatchButton();
    ShowServerNotice(lobby::MessageText(message), 4);
  }
}

// Requests a new sort only where the change can move a line under the order chosen in that window.
// It sets the flags and never clears them, so a request left by an earlier message survives;
// HandleAsk clears both once it has sorted at the end of the player block.
void ResortAfterChange(bool added, bool eloChanged) {
  const int lobbySort = Windows.LobbySortChoice();
  if (lobbySort == lobby::kSortState || added ||
      ((lobbySort == lobby::kSortElo || lobbySort == lobby::kSortExperience) && eloChanged))
    ResortPlayers = true;
  const int chatSort = Windows.ChatSortChoice();
  if (chatSort == lobby::kSortState ||
      ((chatSort == lobby::kSortElo || chatSort == lobby::kSortExperience) && eloChanged))
    ResortChatPlayers = true;
}

// ---------------------------------------------------------------- players

struct PlayerFields {
  std::string Name;
  int State;
  Rating Value;
  std::string Info;
};

// name ":" [state ":"] rating "/" experience ":" info
std::optional<PlayerFields> ParsePlayer(std::string_view fields, bool withState) {
  // The last field takes the rest, so the info may itself contain ":". With a state,
  // "Anna:2:1510.4/88:a:b" gives the name Anna, state 2, Elo 1510.4, Experience 88 and the info
  // "a:b". The info may be missing; the other fields may not.
  const auto f = SplitFields(fields, withState ? 4 : 3);
  if (f.size() < (withState ? 3u : 2u)) return std::nullopt;
  PlayerFields out;
  out.Name = std::string(f[0]);
  if (!ValidName(out.Name)) return std::nullopt;
  std::size_t next = 1;
  // "Add:" messages carry no state, so a player who has just logged in starts as waiting.
  out.State = lobby::kStateWaiting;
  if (withState) {
    const auto state = ParseState(f[next++]);
    if (!state) return std::nullopt;
    out.State = *state;
  }
  const auto rating = ParseRating(f[next++]);
  if (!rating) return std::nullopt;
  out.Value = *rating;
  if (next < f.size()) out.Info = std::string(f[next].substr(0, lobby::kPlayerInfoMax));
  return out;
}

// Creates the record, or renews the one the name already has (a player is
// listed once whatever the server repeats; the renewed line stays where it
// is, as AllPlayers is read only by name and moving it would shift
// thousands of lines). Null when the list is full.
std::shared_ptr<Tclient> StorePlayer(const PlayerFields& p, bool atTop) {
  // AllPlayers is keyed by the upper-case name, ChatPlayers by the name as the server wrote it.
  // Both hold the same shared record, so the renewal below shows in either list without a second
  // write.
  const std::string key = lobby::UpperCase(p.Name);
  const int index = lobby::AllPlayers.IndexOf(key);
  std::shared_ptr<Tclient> record;
  if (index >= 0) {
    record = lobby::AllPlayers[static_cast<std::size_t>(index)].Record;
  } else {
    // The limit stops only new names; a player already listed is still renewed when the list is
    // full.
    if (lobby::AllPlayers.Size() >= lobby::kPlayersMax) return nullptr;
    record = std::make_shared<Tclient>();
    if (atTop) lobby::AllPlayers.Insert(0, key, record);
    else lobby::AllPlayers.Append(key, record);
  }
  record->State = p.State;
  record->Elo = p.Value.Elo;
  record->Experience = p.Value.Experience;
  record->Info = p.Info;
  if (lobby::ChatPlayers.IndexOf(p.Name) < 0) lobby::ChatPlayers.Append(p.Name, record);
  return record;
}

// Handles a player's arrival. A malformed message or a full list ends it before any notice. The -1
// given to UpdatePlayerLists stands for "no earlier state".
void HandleAdd(const std::string& fields) {
  const auto p = ParsePlayer(fields, false);
  if (!p || !StorePlayer(*p, true)) return;
  ResortPlayers = true;
  ResortChatPlayers = true;
  lobby::UpdatePlayerLists(p->Name, -1);
  const std::string key = lobby::UpperCase(p->Name);
  // UnfinishedOpponents holds upper-case names, as HandleMatch stores them, so the key is compared
  // and not the name as written. The computer opponent is left out, or its arrival would bring a
  // notice.
  const bool unfinished = lobby::Prefs.NoticeUnfinishedOpponents && key != "QUILLMARBLE" &&
                          std::find(lobby::UnfinishedOpponents.begin(), lobby::UnfinishedOpponents.end(), key) !=
                              lobby::UnfinishedOpponents.end();
  if (lobby::IsFavouritePlayer(p->Name) || unfinished) ShowServerNotice(p->Name + lobby::MessageText(191), 4);
  if (Windows.UnfinishedDialogOpen()) Windows.RedrawPlayerRows(p->Name);
}

void HandleAsk(const std::string& fields) {
  if (fields == kEndall) {
    // The block is complete: both windows are sorted once here, which settles the sort requests
    // that messages during the block may have left, so the flags are cleared.
    lobby::RemovePendingLine(lobby::ShownPlayers);
    Windows.RefreshLobbyLists();
    Windows.RefreshChat();
    Windows.SortLobbyPlayers();
    Windows.SortChatPlayers();
    ResortPlayers = false;
    ResortChatPlayers = false;
    return;
  }
  const auto p = ParsePlayer(fields, true);
  if (!p) return;
  // The old state has to be copied before StorePlayer runs. For a known player `before` is the
  // very record that StorePlayer overwrites, so reading it afterwards would give the new state and
  // the shown lists would miss the change.
  const auto before = lobby::FindPlayer(p->Name);
  const int oldState = before ? before->State : -1;
  const auto record = StorePlayer(*p, false);
  if (!record) return;
  if (!before) {
    // A new name cannot be in the shown list yet, so it is appended directly; a known one goes
    // through UpdatePlayerLists, which compares with the old state.
    if (lobby::IsShownState(record->State)) lobby::ShownPlayers.Append(p->Name, record);
  } else {
    lobby::UpdatePlayerLists(p->Name, oldState);
  }
}

// Writes the new rating into the shared record. An unknown player or an unreadable rating changes
// nothing.
void HandleElo(const std::string& fields) {
  const auto f = SplitFields(fields, 2);
  if (f.size() < 2) return;
  const auto record = lobby::FindPlayer(f[0]);
  const auto rating = ParseRating(f[1]);
  if (!record || !rating) return;
  record->Elo = rating->Elo;
  record->Experience = rating->Experience;
}

// Handles a change of state. The optional third field depends on the new state: a rating such as
// "1523.5/241" for a free or waiting player, the number of the watched match for a spectator;
// other states ignore it. A rating field that is empty or "0" leaves the stored rating alone. The
// parsing is finished before the first change, so a bad third field drops the message whole.
void HandleState(const std::string& fields) {
  const auto f = SplitFields(fields, 3);
  if (f.size() < 2) return;
  const std::string name(f[0]);
  const auto record = lobby::FindPlayer(name);
  const auto state = ParseState(f[1]);
  if (!record || !state) return;
  const bool freeState = *state == lobby::kStateFree || *state == lobby::kStateWaiting;
  std::optional<Rating> rating;
  std::optional<int> watched;
  if (f.size() == 3 && !f[2].empty()) {
    if (freeState && f[2] != "0") {
      rating = ParseRating(f[2]);
      if (!rating) return;
    } else if (*state == lobby::kStateWatching) {
      watched = lobby::ParseInt(f[2]);
      if (!watched || *watched < 0) return;
    }
  }

  // Kept for the end of the function: the list update needs the state before the change, and the
  // sort by rating is requested only if the Elo differs.
  const int oldState = record->State;
  const double oldElo = record->Elo;
  if (freeState) {
    if (IsNickname(name) && Game().Spectator) EndWatching();
    // While the broken match is wound up the record reads as free, even if the message says
    // waiting; the reported state is written after the block.
    record->State = lobby::kStateFree;
    if (IsOpponent(name)) {
      // Runs while OpponentName is still set; the name is cleared only two steps later.
      Windows.SendMidMovePosition();
      engine::Ops.SetBoardCursor(0);
      Game().OpponentName.clear();
      BrokenMatchNotice(193);
      Windows.EndGameAndPurge();
      if (Windows.LobbyVisible()) AnnounceAvailable();
      else Game().BackToLobby = true;
    }
  }
  record->State = *state;
  if (rating) {
    record->Elo = rating->Elo;
    record->Experience = rating->Experience;
  }
  if (watched) record->WatchedMatch = *watched;
  const std::string key = lobby::UpperCase(name);
  // A player in any state but free loses his invitations, and that includes waiting.
  if (*state != lobby::kStateFree) lobby::RemoveInvitations(key);
  if (Windows.UnfinishedDialogOpen()) Windows.RedrawPlayerRows(key);
  const int added = lobby::UpdatePlayerLists(name, oldState);
  ResortAfterChange(added == 1, record->Elo != oldElo);
}

void HandleDispo(const std::string& name) {
  if (!ValidName(name)) return;
  // If this is the user's own name, EndWatching clears Spectator, so the block for a watched
  // player further down is skipped and the game is not ended a second time.
  if (IsNickname(name) && Game().Spectator) EndWatching();
  const auto record = lobby::FindPlayer(name);
  if (!record) return;
  record->State = lobby::kStateFree;
  if (Game().Spectator && IsOpponent(name)) {
    Game().OpponentName.clear();
    engine::Ops.SetBoardCursor(0);
    ShowServerNotice(lobby::MessageText(193), 4);
    if (Windows.LobbyVisible()) AnnounceAvailable();
    Windows.EndGameAndPurge();
    if (!Windows.LobbyVisible()) Game().BackToLobby = true;
  }
  lobby::UpdatePlayerLists(name, lobby::kStateWaiting);
  Windows.ChatPlayerListUpdated();
}

// Handles a player's departure. Invitations are removed even if the player was never listed, and
// the old state is read before the record is deleted, since the shown lists are updated from it.
// If the player was the opponent or a watched player, the game ends too.
void HandleLeave(const std::string& name) {
  if (!ValidName(name)) return;
  lobby::RemoveInvitations(name);
  const int index = lobby::IndexOfPlayer(name);
  int oldState = -1;
  if (index >= 0) {
    oldState = lobby::AllPlayers[static_cast<std::size_t>(index)].Record->State;
    lobby::AllPlayers.Delete(index);
  }
  lobby::UpdatePlayerLists(name, oldState);
  if (Windows.UnfinishedDialogOpen()) Windows.RedrawPlayerRows(name);
  if (IsOpponent(name)) {
    Windows.SendMidMovePosition();
    engine::Ops.SetBoardCursor(0);
    BrokenMatchNotice(195);
    Windows.EndGameAndPurge();
    Game().RemoteSide = engine::kNoSide;
    if (!Windows.LobbyVisible()) Game().BackToLobby = true;
  }
}

void HandleInvisible(const std::string& name) {
  const auto record = lobby::FindPlayer(name);
  if (!record) return;
  // The mark is the third character of the info, so a shorter text is padded with blanks first:
  // "A" becomes "A I".
  if (record->Info.size() < 3) record->Info.resize(3, ' ');
  record->Info[2] = 'I';
}

// ---------------------------------------------------------------- matches

// The match number of a live line: its text from character 3 to the first ":".
std::string_view LiveMatchNumber(std::string_view line) {
  // A line such as "xx17:..." gives "17". A line shorter than two characters gives an empty text,
  // as remove_prefix(2) on it would be undefined.
  if (line.size() < 2) return {};
  line.remove_prefix(2);
  return line.substr(0, line.find(':'));
}

// The number is compared with the lines as text, so blanks around it are refused: " 17" may parse
// but could never equal the "17" of a line.
bool ValidMatchNumber(std::string_view number) {
  const auto n = lobby::ParseInt(number);
  return n && *n >= 0 && lobby::Trim(number) == number;
}

// Adds one live match per message. The windows are refreshed, and the watch button enabled, only
// when the block closes, not for each line.
void HandleSee(const std::string& fields) {
  if (fields == kEndall) {
    lobby::RemovePendingLine(lobby::LiveMatches);
    Windows.EnableWatchButton();
    Windows.RefreshLobbyLists();
    Windows.RefreshChat();
    return;
  }
  AppendCapped(lobby::LiveMatches, lobby::FormatMatchRating(fields));
}

void HandleScore(const std::string& fields) {
  const auto f = SplitFields(fields, 2);
  if (f.size() < 2 || !ValidMatchNumber(f[0])) return;
  for (std::string& line : lobby::LiveMatches) {
    if (LiveMatchNumber(line) != f[0]) continue;
    const std::size_t gt = line.find('>');
    const std::size_t bracket = gt == std::string::npos ? gt : line.find(']', gt);
    if (bracket == std::string::npos) return;
    // Replaces what follows ">" up to and including "]". With ">" at 10 and "]" at 14, the four
    // characters 11 to 14 go. The new text therefore has to bring its own "]", or the next score
    // for this match finds no place to write.
    line.replace(gt + 1, bracket - gt, f[1]);
    return;
  }
}

// Moves a match from the live list to the front of the finished ones: the line is kept up to its
// ">" and the result is appended. At the limit the oldest finished line falls off the end. The
// loop returns right after the erase, so the shifted indexes are not used again.
void HandleEndMatch(const std::string& fields) {
  const auto f = SplitFields(fields, 2);
  if (f.size() < 2 || !ValidMatchNumber(f[0])) return;
  auto& live = lobby::LiveMatches;
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (LiveMatchNumber(live[i]) != f[0]) continue;
    const std::size_t gt = live[i].find('>');
    std::string finished = live[i].substr(0, gt == std::string::npos ? live[i].size() : gt + 1);
    finished += f[1];
    auto& list = lobby::FinishedMatches;
    list.insert(list.begin(), std::move(finished));
    if (list.size() > lobby::kFinishedMatchesMax) list.pop_back();
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    Windows.FinishedMatchesChanged();
    return;
  }
}

void HandleMatch(const std::string& fields) {
  if (fields == kEndall) {
    lobby::RemovePendingLine(lobby::UnfinishedMatches);
    if (Windows.UnfinishedDialogOpen()) Windows.UnfinishedListChanged();
    // The question about waiting messages is held back until the unfinished matches are complete.
    // The flag is cleared whatever the user answers, so he is asked once for each "Err:10" and not
    // after every refresh.
    if (MailPending && ShowServerNotice(lobby::MessageText(208), 3) == 1) {
      Outgoing.Command("@GetMess:");
      Windows.ShowMessagesPage();
    }
    MailPending = false;
    return;
  }
  const std::size_t colon = fields.find(':');
  if (colon == std::string::npos || !ValidMatchNumber(std::string_view(fields).substr(0, colon)) ||
      lobby::UnfinishedMatches.size() >= lobby::kBlockLinesMax)
    return;
  lobby::UnfinishedMatches.push_back(fields);
  if (Windows.UnfinishedDialogOpen()) Windows.UnfinishedListChanged();
  // The opponent: the word after the first blank, without a tournament.
  const std::size_t blank = fields.find(' ');
  if (blank == std::string::npos) return;
  // From "7: Anna%Cup 5" the word is "Anna%Cup", and the cut at "%" leaves "Anna", stored as
  // "ANNA". Where no blank or "%" follows, find gives npos and substr keeps the whole rest.
  std::string_view word = std::string_view(fields).substr(blank + 1);
  word = word.substr(0, word.find(' '));
  word = word.substr(0, word.find('%'));
  const std::string opponent = lobby::UpperCase(word);
  auto& opponents = lobby::UnfinishedOpponents;
  if (!opponent.empty() && opponent != "QUILLMARBLE" &&
      std::find(opponents.begin(), opponents.end(), opponent) == opponents.end())
    opponents.push_back(opponent);
}

// Starts the list afresh: the old opponents are forgotten and the pending line stands in the list
// until the "Match:" block closes. As the matches are asked for now, the request for the next
// login is withdrawn.
void HandleRefreshMatch(const std::string&) {
  lobby::UnfinishedOpponents.clear();
  Outgoing.Command("@Match:" + lobby::Nickname);
  lobby::UnfinishedMatches = {lobby::PendingListText};
  FetchUnfinished = false;
}

void HandleClass(const std::string& fields) {
  if (fields == kEndall) lobby::RemovePendingLine(lobby::RankingLines);
  else AppendCapped(lobby::RankingLines, fields);
  Windows.RankingChanged();
}

void HandleHistory(const std::string& fields) {
  if (fields == kEndall) Windows.HistoryEnded();
  else Windows.AddHistoryLine(fields);
}

// Stores one message the server kept for the user. The text comes last and may contain ":", so the
// split stops at four fields. The time uses that separator too and has to be put together again.
void HandleGetMess(const std::string& fields) {
  if (fields == kEndall) {
    Windows.StoredMessagesEnded();
    Windows.UpdateLobbyControls();
    return;
  }
  const auto f = SplitFields(fields, 4);
  if (f.size() < 3) return;
  const std::string sender(f[0].substr(0, kStoredSenderMax));
  const std::string date(f[1].substr(0, kStoredDateMax));
  std::string time(f[2]);
  std::string_view text = f.size() > 3 ? f[3] : std::string_view();
  // "Bob:12/03:14:05:Hello" splits into "Bob", "12/03", "14" and "05:Hello"; the minutes move
  // over, giving the time "14:05" and the text "Hello". A time that ends up without ":" becomes
  // "12:00" below.
  if (!time.empty() && time[0] >= '0' && time[0] <= '9' && f.size() > 3) {
    // The server wrote hours ":" minutes.
    const std::size_t colon = text.find(':');
    time += ':';
    time += text.substr(0, colon);
    text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
  }
  time.resize(std::min(time.size(), kStoredTimeMax));
  if (time.find(':') == std::string::npos) time = "12:00";
  // Tested before room is made, so a message without a sender cannot push an older one out of the
  // store.
  if (sender.empty()) return;
  // The server hands a message over once: a full store gives up its oldest
  // unprotected ones rather than this one.
  if (!lobby::MakeRoomForMessage()) {
    TraceError("Stored messages: all protected, a new one dropped");
    return;
  }
  std::string line = std::to_string(lobby::NextMessageNumber()) + ":F:" + sender + ":" +
                     lobby::FormatServerDate(":" + date + " " + time) + ":" +
                     std::string(text.substr(0, kStoredTextMax));
  lobby::StoredMessageLines.push_back(std::move(line));
}

// ---------------------------------------------------------------- cards

void HandleGetInfo(const std::string& f) { CardInfoText = f; }
void HandleGetInfo2(const std::string& f) { CardInfo2Text = f; }
void HandleSummary(const std::string& f) {
  CardSummaryText = f;
  Windows.ShowPlayerInfo();
}
// The inviter's texts are taken only while InviterSummaryText is empty. The summary comes last and
// completes the set, so later texts cannot mix with a card that already has its summary.
void HandleGetInfoI(const std::string& f) {
  if (InviterSummaryText.empty()) InviterInfoText = f;
}
void HandleGetInfo2I(const std::string& f) {
  if (InviterSummaryText.empty()) InviterInfo2Text = f;
}
void HandleSummaryI(const std::string& f) {
  // An invitation card on screen keeps its texts: a summary for another inviter is dropped while
  // it is shown.
  if (Windows.InvitationCardShown()) return;
  InviterSummaryText = f;
  Windows.ShowInvitationPlayerInfo();
}

// ---------------------------------------------------------------- chat

void HandleChatLine(const std::string& message) {
  // Removes the leading ">", which the dispatcher has already tested. A line without a label gets
  // the opponent's name: ">hello" becomes "(Anna)hello".
  std::string line = message.substr(1);
  if (line.empty() || line.front() != '(') line = "(" + Game().OpponentName + ")" + line;
  // The sending client writes the label: a "$" would pass it off as the
  // user's own line (no beep, no indicator, shown as sent).
  while (line.size() > 1 && line[1] == '$') line.erase(1, 1);
  Windows.AddChatMessage(2, line);
  if (!Windows.ChatVisible() && lobby::Prefs.AskOnPrivateMessage &&
      ShowServerNotice(lobby::MessageText(210), 3) == 1)
    Windows.ShowChat();
}

void Ignore(const std::string&) {}

// The table is built on first use and keeps its size; only handlers are exchanged. Each prefix
// ends with its only ":", so none is the beginning of another: "GetInfo:" does not catch
// "GetInfo2:", and a new kind written the same way can stand anywhere.
std::vector<MessageKind>& Kinds() {
  static std::vector<MessageKind> kinds = {
      {"V:", Ignore},
      {"Add:", HandleAdd},
      {"Sysop:", HandleSysop},
      {"SysopR:", HandleSysopR},
      {"Display:", HandleDisplay},
      {"Conect:", HandleConect},
      {"SMes:", HandleSMes},
      {"Elo:", HandleElo},
      {"ModalM:", HandleModalM},
      {"State:", HandleState},
      {"Refuse:", HandleRefuse},
      {"Dispo:", HandleDispo},
      {"Summary:", HandleSummary},
      {"SummaryI:", HandleSummaryI},
      {"Leave:", HandleLeave},
      {"ResignOk:", HandleResignOk},
      {"Score:", HandleScore},
      {"Resign:", HandleResign},
      {"SetPos:", HandleSetPos},
      {"SeePos:", HandleSeePos},
      {"AutoOk:", HandleAutoOk},
      {"Auto:", HandleAuto},
      {"CancelInv:", HandleCancelInv},
      {"Inv:", HandleInv},
      {"GetS:", HandleGetS},
      {"GetElo:", HandleGetElo},
      {"EndMatch:", HandleEndMatch},
      {"Ask:", HandleAsk},
      {"Purge:", HandlePurge},
      {"GetInfo:", HandleGetInfo},
      {"GetInfo2:", HandleGetInfo2},
      {"GetInfoI:", HandleGetInfoI},
      {"GetInfo2I:", HandleGetInfo2I},
      {"Class:", HandleClass},
      {"Image:", HandleImage},
      {"GetMess:", HandleGetMess},
      {"Ping:", HandlePing},
      {"PingR:", HandlePingR},
      {"See:", HandleSee},
      {"History:", HandleHistory},
      {"X:", HandleX},
      {"Invisible:", HandleInvisible},
      {"Match:", HandleMatch},
      {"Play:", HandlePlay},
      {"RevancheOk:", HandleRevancheOk},
      {"RevancheF:", HandleRevancheF},
      {"Revanche:", HandleRevanche},
      {"Replay:", HandleReplay},
      {"RenameP:", HandleRenameP},
      {"WatchS:", HandleWatchS},
      {"Watch:", HandleWatch},
      {"Ver:", HandleVer},
      {"WebImgSize:", HandleWebImgSize},
      {"CanSendPicture:", HandleCanSendPicture},
      {"WebImg:", HandleWebImg},
      {"ServPub:", HandleServPub},
      {"Rated:", HandleRated},
      {"RefreshMatch:", HandleRefreshMatch},
      {"Pub:", HandlePub},
      {"Upgrade:", HandleUpgrade},
      {"Upgrade2:", HandleUpgrade2},
      {"Err:", HandleErr},
  };
  return kinds;
}

}  // namespace

lobby::Fields SplitFields(std::string_view text, std::size_t parts) {
  return lobby::SplitFields(text, parts);
}

const std::vector<MessageKind>& MessageKinds() { return Kinds(); }

bool SetMessageHandler(std::string_view prefix, MessageHandler handler) {
  for (MessageKind& kind : Kinds()) {
    if (kind.Prefix == prefix) {
      // An empty handler becomes Ignore, since calling an empty std::function throws.
      kind.Handler = handler ? std::move(handler) : MessageHandler(Ignore);
      return true;
    }
  }
  return false;
}

// Finds the handler and runs it. A message with an unknown prefix is dropped without a trace.
void DispatchServerMessage(const std::string& message) {
  try {
    if (!message.empty() && message.front() == '>') {
      HandleChatLine(message);
      return;
    }
    for (const MessageKind& kind : Kinds()) {
      if (message.starts_with(kind.Prefix)) {
        // A copy: a handler may replace the table's entry while it runs.
        const MessageHandler handler = kind.Handler;
        // The fields go into storage kept from earlier messages; a handler
        // that dispatches more messages meanwhile takes another one.
        static std::vector<std::string> spare;
        std::string fields;
        if (!spare.empty()) {
          fields = std::move(spare.back());
          spare.pop_back();
        }
        // Copies the message from behind the prefix to its end: "State:Bob:2" gives "Bob:2".
        // Reusing a spare string saves an allocation when its capacity is large enough.
        fields.assign(message, kind.Prefix.size());
        // The destructor returns the string even when the handler throws. At most eight are kept,
        // so deep nesting does not leave a growing store behind.
        struct GiveBack {
          std::string& s;
          ~GiveBack() {
            if (spare.size() < 8) spare.push_back(std::move(s));
          }
        } giveBack{fields};
        handler(fields);
        return;
      }
    }
  } catch (...) {
    // A handler that still fails ends only this message.
  }
}

}  // namespace net
