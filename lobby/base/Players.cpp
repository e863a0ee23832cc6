/*
 * Keeps the lobby's global lists of players, matches and invitations in step as players change
 * state or leave. A PlayerList owns its lines through raw pointers and reports each change to its
 * NameIndex by position, so the two must be changed together. UpdatePlayerLists takes the
 * AllPlayers record as the truth: that list is changed first, the earlier state is passed in, and
 * the other lists are then corrected. FormatMatchRating looks players up in the same list to add
 * marks and an average rating to a match line.
 */
#include "lobby/base/Players.h"

#include <algorithm>
#include <cmath>

#include "engine/GameState.h"
#include "engine/TextRoutines.h"
#include "lobby/base/Hooks.h"
#include "lobby/base/Text.h"

namespace lobby {

std::string PendingListText;
PlayerList AllPlayers;
PlayerList ShownPlayers;
PlayerList ChatPlayers;
std::vector<std::string> UnfinishedMatches;
std::vector<std::string> UnfinishedOpponents;
std::vector<std::string> LiveMatches;
TextList ReceivedInvitations;
TextList SentInvitations;
std::vector<std::string> FinishedMatches;
std::vector<std::string> RankingLines;
std::vector<std::string> StoredMessageLines;

bool IsShownState(int state) {
  return state == kStateFree || state == kStateWatching || state == kStateWaiting;
}

// The index holds hashes and positions but no text, so it reads candidate names back through the
// callback; lines_ must be in the same order as the index.
int PlayerList::IndexOf(std::string_view name) const {
  return index_.Find(name, [this](std::size_t i) -> std::string_view { return lines_[i]->Text; });
}

PlayerList& PlayerList::operator=(PlayerList&& other) noexcept {
  // Without this test a self-move would delete its own lines. After the swaps the source holds the
  // emptied containers.
  if (this != &other) {
    Clear();
    std::swap(lines_, other.lines_);
    std::swap(index_, other.index_);
  }
  return *this;
}

void PlayerList::Clear() {
  for (PlayerLine* line : lines_) delete line;
  lines_.clear();
  index_.Clear();
}

void PlayerList::Insert(std::size_t at, std::string text, std::shared_ptr<Tclient> record) {
  // A position past the end appends.
  at = std::min(at, lines_.size());
  auto line = std::make_unique<PlayerLine>(PlayerLine{std::move(text), std::move(record)});
  index_.Inserted(at, line->Text);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line.get());
  // The unique_ptr lets go only once the vector holds the pointer, so a throwing insert does not
  // leak the line.
  line.release();
}

void PlayerList::Delete(int index) {
  // An index of -1 does nothing, so a result of IndexOf can be passed in unchecked, as
  // UpdatePlayerLists does.
  if (index < 0 || static_cast<std::size_t>(index) >= lines_.size()) return;
  index_.Erased(static_cast<std::size_t>(index));
  delete lines_[static_cast<std::size_t>(index)];
  lines_.erase(lines_.begin() + index);
}

void PlayerList::MoveToTop(std::size_t index) {
  if (index == 0 || index >= lines_.size()) return;
  index_.MovedToTop(index);
  const auto top = lines_.begin() + static_cast<std::ptrdiff_t>(index);
  // Rotating the range up to and including the line keeps the others in order: moving index 2 of A
  // B C D gives C A B D.
  std::rotate(lines_.begin(), top, top + 1);
}

void PlayerList::Swap(std::size_t a, std::size_t b) {
  // Neither position is checked here; both must be below Size().
  index_.Swapped(a, b);
  std::swap(lines_[a], lines_[b]);
}

void PlayerList::Rename(std::size_t index, std::string text) {
  if (index >= lines_.size()) return;
  // The index hashes the text before the next step moves it away.
  index_.Renamed(index, text);
  lines_[index]->Text = std::move(text);
}

std::vector<PlayerLine> PlayerList::Lines() const {
  std::vector<PlayerLine> out;
  out.reserve(lines_.size());
  for (const auto& line : lines_) out.push_back(*line);
  return out;
}

int TextList::IndexOf(std::string_view line) const {
  for (std::size_t i = 0; i < Lines.size(); ++i)
    if (Lines[i] == line) return static_cast<int>(i);
  return -1;
}

void TextList::Delete(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Lines.size()) return;
  Lines.erase(Lines.begin() + index);
  if (Selected > index) --Selected;
  if (Selected >= static_cast<int>(Lines.size())) Selected = static_cast<int>(Lines.size()) - 1;
}

void LoadPendingListText() { PendingListText = MessageText(185); }

void ClearLobbyLists() {
  AllPlayers.Clear();
  ShownPlayers.Clear();
  ChatPlayers.Clear();
  UnfinishedMatches.clear();
  UnfinishedOpponents.clear();
  LiveMatches.clear();
  ReceivedInvitations.Clear();
  SentInvitations.Clear();
  FinishedMatches.clear();
  RankingLines.clear();
  StoredMessageLines.clear();
}

bool RemovePendingLine(std::vector<std::string>& list) {
  const auto it = std::find(list.begin(), list.end(), PendingListText);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool RemovePendingLine(PlayerList& list) {
  for (std::size_t i = 0; i < list.Size(); ++i) {
    // The missing record is required too, so a player whose name happens to equal the pending text
    // is not removed.
    if (list[i].Text == PendingListText && !list[i].Record) {
      list.Delete(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool IsPlaceholderLine(std::string_view line) { return line.empty() || line == PendingListText; }

int IndexOfPlayer(std::string_view name) { return AllPlayers.IndexOf(name); }

std::shared_ptr<Tclient> FindPlayer(std::string_view name) {
  const int i = IndexOfPlayer(name);
  return i < 0 ? nullptr : AllPlayers[static_cast<std::size_t>(i)].Record;
}

int FindMatchLine(std::string_view name) {
  // The name stands as " NAME/" or "/NAME " in the upper-cased line. No
  // other byte upper-cases to "/" or a blank, so only the few slashes of a
  // line are tried, and only a name of the length between a slash and a
  // blank is compared (a state change looks through hundreds of lines).
  const std::string upper = UpperCase(name);
  const std::size_t n = upper.size();
  // With BOB, n is 3: in " BOB/ANN " the slash is at 4 and the blank before the name at 0. ANN
  // matches by the blank at 8. A name touching either end of the line without a blank does not
  // match.
  const auto holds = [&](std::string_view line) {
    for (std::size_t k = line.find('/'); k != std::string_view::npos; k = line.find('/', k + 1))
      if ((k > n && line[k - n - 1] == ' ' && UpperCaseEquals(line.substr(k - n, n), upper)) ||
          (k + n + 1 < line.size() && line[k + n + 1] == ' ' && UpperCaseEquals(line.substr(k + 1, n), upper)))
        return true;
    return false;
  };
  for (std::size_t i = 0; i < LiveMatches.size(); ++i)
    if (holds(LiveMatches[i])) return static_cast<int>(i);
  return -1;
}

static void DeleteLiveMatch(int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < LiveMatches.size())
    LiveMatches.erase(LiveMatches.begin() + index);
}

int UpdatePlayerLists(std::string_view name, int previousState) {
  const int a = AllPlayers.IndexOf(name);
  const int b = ShownPlayers.IndexOf(name);
  if (a < 0) {
    // The record is gone, so the earlier state alone tells whether a match line has to be looked
    // for.
    const int d = previousState == kStateBusy ? FindMatchLine(name) : -1;
    ShownPlayers.Delete(b);
    DeleteLiveMatch(d);
    ChatPlayers.Delete(ChatPlayers.IndexOf(name));
    return 0;
  }
  // The reference stays valid because AllPlayers is not changed below. The line found must carry a
  // record.
  const std::shared_ptr<Tclient>& record = AllPlayers[static_cast<std::size_t>(a)].Record;
  int added = 0;
  if (IsShownState(record->State)) {
    if (b < 0) {
      ShownPlayers.Append(std::string(name), record);
      added = 1;
    }
    // A player who was busy and is now in a shown state has left the match, so its line goes.
    if (previousState == kStateBusy) DeleteLiveMatch(FindMatchLine(name));
  } else {
    ShownPlayers.Delete(b);
  }
  return added;
}

// Key of an invitation line: its name before ":" (or before the first blank),
// without a tournament's "%..." part.
static std::string InvitationKey(std::string_view line) {
  const std::size_t colon = line.find(':');
  // Both "Bob : 5$hi" and "Bob%7:2" give "BOB". A line with neither colon nor blank is taken
  // whole.
  std::string_view key = line.substr(0, colon != std::string_view::npos ? colon : line.find(' '));
  key = key.substr(0, key.find('%'));
  return UpperCase(Trim(key));
}

void RemoveInvitations(std::string_view name) {
  const std::string upper = UpperCase(name);
  const bool noOpponent = engine::Game.OpponentName.empty();

  TextList& received = ReceivedInvitations;
  if (received.Selected < 0 && !received.Lines.empty()) received.Selected = 0;
  // The selection is kept by text because the deletions below shift indexes.
  const std::string remembered =
      received.Selected >= 0 ? received.Lines[static_cast<std::size_t>(received.Selected)] : std::string();
  // Going from the end keeps the positions still to be visited unchanged by a deletion.
  for (int i = static_cast<int>(received.Lines.size()) - 1; i >= 0; --i) {
    if (InvitationKey(received.Lines[static_cast<std::size_t>(i)]) != upper) continue;
    // Only the first line can turn the dialog to its cancelled page, and only while there is no
    // opponent and the page is not the accepted one.
    if (i == 0 && noOpponent && Hooks.InvitationDialogOpen() &&
        Hooks.InvitationDialogPage() != kInvitationPageAccepted)
      Hooks.TurnInvitationDialog(kInvitationPageCancelled);
    received.Delete(i);
  }
  // If the remembered line was deleted, the selection falls back to the first line, or to -1 when
  // the list is empty.
  received.Selected = received.IndexOf(remembered);
  if (received.Selected < 0 && !received.Lines.empty()) received.Selected = 0;

  TextList& sent = SentInvitations;
  for (int i = static_cast<int>(sent.Lines.size()) - 1; i >= 0; --i) {
    if (InvitationKey(sent.Lines[static_cast<std::size_t>(i)]) != upper) continue;
    // For a sent invitation the dialog turns only from its waiting page.
    if (i == 0 && noOpponent && Hooks.InvitationDialogOpen() &&
        Hooks.InvitationDialogPage() == kInvitationPageWaiting)
      Hooks.TurnInvitationDialog(kInvitationPageCancelled);
    sent.Delete(i);
  }
}

// A line without a record, such as the pending line, does not count as hidden.
bool IsHiddenLine(const PlayerLine& line) { return line.Record && line.Record->State == kStateHidden; }

void DropHiddenPlayers() {
  ShownPlayers.DeleteIf(IsHiddenLine);
}

std::string FormatMatchRating(std::string_view serverLine) {
  // This string must outlive the views cut from it below. The result is built from the untouched
  // server line, so its case is kept.
  const std::string work = UpperCase(Trim(serverLine));
  if (work.empty() || work.back() != ']') return {};
  std::string_view rest = work;
  const std::size_t colon = rest.find(':');
  rest = Trim(colon == std::string_view::npos ? rest : rest.substr(colon + 1));
  // For "5:Ann/Bob>x]" the pair is "ANN/BOB". Without ">" at most 80 bytes are taken.
  const std::string_view pair = rest.substr(0, std::min<std::size_t>(rest.find('>'), 80));
  const std::size_t slash = pair.find('/');
  const std::string_view names[2] = {pair.substr(0, slash),
                                     slash == std::string_view::npos ? std::string_view() : Trim(pair.substr(slash + 1))};
  double ratings[2] = {0, 0};
  std::string marks;
  for (int i = 0; i < 2; ++i) {
    bool member = false;
    // This name is not looked up, so its mark is "-" and its rating 0, which makes the line end in
    // "----".
    if (names[i] != "QUILLMARBLE") {
      if (const auto record = FindPlayer(names[i])) {
        ratings[i] = record->Elo;
        member = record->Info.size() >= 3 && record->Info[2] == 'T';
      }
    }
    marks += member ? '*' : '-';
  }
  std::string out = marks + std::string(serverLine);
  // Both ratings must be known: 1500 and 1600 append "1550", while 1500 and 0 append "----".
  if (ratings[0] != 0 && ratings[1] != 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint((ratings[0] + ratings[1]) / 2));
    out += buffer;
  } else {
    out += "----";
  }
  return out;
}

}  // namespace lobby
