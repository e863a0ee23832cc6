// The lobby's picture of the server's population: one record per connected
// player and the lists the dispatcher fills and the lobby draws. Plain data on
// the message-loop thread; the windows only read it and are told to refresh.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lobby/base/NameIndex.h"

namespace lobby {

enum PlayerState : int {
  kStateFree = 0,      // the only state that can be invited
  kStateBusy = 1,      // playing
  kStateWatching = 2,  // watching match WatchedMatch
  kStateWaiting = 3,   // just arrived
  kStateHidden = 4,
};

inline constexpr std::size_t kPlayerInfoMax = 10;
// Caps on what a server can make us hold.
inline constexpr std::size_t kPlayersMax = 10000;
inline constexpr std::size_t kBlockLinesMax = 1000;

struct Tclient {
  int State = kStateWaiting;
  int WatchedMatch = 0;
  double Elo = 0;  // 0: none given, shown as "????"
  int Experience = 0;
  // 1 sex ("F", "M", "O" computer, "-"), 2 unused, 3 membership ("T", "F",
  // "I" invisible), 4.. country code. At most 10 characters.
  std::string Info;
};

// States listed in ShownPlayers.
bool IsShownState(int state);

// A string list with an object per line. Records are shared: a line dropped
// here may still be drawn by a window until its next refresh.
struct PlayerLine {
  std::string Text;
  std::shared_ptr<Tclient> Record;
};

class PlayerList {
 public:
  PlayerList() = default;
  PlayerList(PlayerList&& other) noexcept { *this = std::move(other); }
  PlayerList& operator=(PlayerList&& other) noexcept;
  ~PlayerList() { Clear(); }
  // Index of the line whose text equals `name` regardless of case; -1.
  int IndexOf(std::string_view name) const;
  void Insert(std::size_t at, std::string text, std::shared_ptr<Tclient> record);
  void Append(std::string text, std::shared_ptr<Tclient> record) {
    Insert(lines_.size(), std::move(text), std::move(record));
  }
  void Delete(int index);
  // Moves a line to the top, the lines above it down one.
  void MoveToTop(std::size_t index);
  void Swap(std::size_t a, std::size_t b);
  void Rename(std::size_t index, std::string text);
  // Deletes every line `drop` is true of, keeping the others' order.
  template <typename Pred>
  void DeleteIf(const Pred& drop);
  void Clear();
  std::size_t Size() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  // The lines are changed only through the calls above, which keep the
  // index by name in step.
  const PlayerLine& operator[](std::size_t i) const { return *lines_[i]; }
  // A copy of the lines, as a window keeps them between refreshes.
  std::vector<PlayerLine> Lines() const;

 private:
  // Lines held apart and owned here, so that moving them within the list
  // moves plain pointers: a move to the top of thousands is one memmove.
  std::vector<PlayerLine*> lines_;
  NameIndex index_;
};

template <typename Pred>
void PlayerList::DeleteIf(const Pred& drop) {
  for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i)
    if (drop(*lines_[static_cast<std::size_t>(i)])) Delete(i);
}

// A list box used as a data store: lines and one selected line (-1 none).
struct TextList {
  std::vector<std::string> Lines;
  int Selected = -1;

  int IndexOf(std::string_view line) const;
  // Deletes a line and keeps the selection on the line it was on, or on the
  // line now in its place.
  void Delete(int index);
  void Clear() {
    Lines.clear();
    Selected = -1;
  }
};

// The text of message 185: a list being fetched holds only this line until
// the server's "Endall" for it.
extern std::string PendingListText;
void LoadPendingListText();

// The lobby's lists (the AllPlayers line owns the record, the others refer
// to it).
extern PlayerList AllPlayers;           // upper-case name, unsorted
extern PlayerList ShownPlayers;         // name as written; states 0, 2, 3
extern PlayerList ChatPlayers;          // the chat window's mirror
extern std::vector<std::string> UnfinishedMatches;
extern std::vector<std::string> UnfinishedOpponents;  // upper case, once each
extern std::vector<std::string> LiveMatches;          // LiveMatchLine
// Invitations received: name + " : " + proposal + "$" + text.
extern TextList ReceivedInvitations;
// Invitations sent: name + ":" + code, or a resume request.
extern TextList SentInvitations;
// Matches that ended while the user was online, newest first (at most 100).
extern std::vector<std::string> FinishedMatches;
inline constexpr std::size_t kFinishedMatchesMax = 100;
// The ranking block and the stored messages fetched from the server.
extern std::vector<std::string> RankingLines;
extern std::vector<std::string> StoredMessageLines;

// Empties every list (connection start, connection loss).
void ClearLobbyLists();

// Removes the pending line from a list when it is there.
bool RemovePendingLine(std::vector<std::string>& list);
bool RemovePendingLine(PlayerList& list);
// True for a line no action may take: the pending line or an empty line.
bool IsPlaceholderLine(std::string_view line);

int IndexOfPlayer(std::string_view name);
// The record of a connected player, null when absent.
std::shared_ptr<Tclient> FindPlayer(std::string_view name);

// First live-match line with the whole name on either side of the pair.
int FindMatchLine(std::string_view name);

// Brings ShownPlayers, LiveMatches and ChatPlayers in line with the record
// (or its absence) after a change; 1 when the player was added to
// ShownPlayers.
int UpdatePlayerLists(std::string_view name, int previousState);

// Removes the player's lines from both invitation lists.
void RemoveInvitations(std::string_view name);

bool IsHiddenLine(const PlayerLine& line);
// Drops the ShownPlayers lines of hidden players.
void DropHiddenPlayers();

// The stored form of a live match as the server sent it: two membership
// marks, the line, the average rating or "----". Empty when the line does
// not end with "]".
std::string FormatMatchRating(std::string_view serverLine);

}  // namespace lobby
