// The wire framing of the game-server protocol and the two program-wide
// queues between the server socket and the rest of the program.
//
// A message is 8-bit text ended by one "|". From the server, "#..." is a
// control message (filed without its "#") and ">..." an opponent chat line
// (filed whole): both go to ControlRing, which ProcessServerQueue hands to
// the dispatcher under a time budget. Everything else is a game message for
// the relay and goes to GameRing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Members.h"

namespace net {

class TSockets;

inline constexpr std::size_t kControlRingSize = 200;
inline constexpr std::size_t kGameRingSize = 80;
inline constexpr std::size_t kControlEntryMax = 255;
inline constexpr std::size_t kCommandMax = 254;
inline constexpr std::int64_t kDispatchBudgetMs = 250;
// A game message longer than this is no game message: it is dropped whole.
inline constexpr std::size_t kGameMessageMax = 65536;
// Past this many waiting control messages the server's data is left in the
// network until the queue has been worked down to half of it.
inline constexpr std::size_t kControlBacklogMax = 2000;

// A first-in first-out queue of messages. A fixed queue refuses a message
// when it holds `capacity` entries; a growing one takes it (the server's
// flow is held further up before it grows far, so a ring that overflows
// never overwrites what is still unread).
class MessageRing {
 public:
  MessageRing(std::size_t capacity, bool grows) : capacity_(capacity), grows_(grows) {}
  std::size_t Capacity() const { return capacity_; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  bool Full() const { return entries_.size() >= capacity_; }
  // False when the message was refused.
  bool Store(std::string message);
  // Stores a copy in the storage of an entry given back by Recycle, so that
  // a steady flow of messages allocates nothing.
  bool StoreCopy(std::string_view message);
  // The oldest entry; the ring must not be empty.
  std::string Take();
  // Keeps a taken entry's storage for a later StoreCopy.
  void Recycle(std::string entry);
  // Puts a taken entry back at the front, as if it had not been taken.
  void GiveBack(std::string message) { entries_.push_front(std::move(message)); }
  void DropOldest() {
    if (!entries_.empty()) entries_.pop_front();
  }
  const std::string& operator[](std::size_t i) const { return entries_[i]; }
  void Clear() { entries_.clear(); }

 private:
  // Enough for the messages of a whole read (at most about 256 kB kept).
  static constexpr std::size_t kSpareEntries = 1024;
  std::deque<std::string> entries_;
  std::vector<std::string> spare_;
  std::size_t capacity_;
  bool grows_;
};

extern MessageRing ControlRing;
extern MessageRing GameRing;
// The tail of the last read that no "|" has ended yet.
extern std::string PendingReceiveText;
// Messages the receive path had to drop (over-long game messages, a game
// ring full of unread messages); each one is also written to the trace's
// error list.
extern std::uint64_t DroppedServerMessages;
// Game messages refused because GameRing was full: the relay treats any as
// a broken match.
extern std::uint64_t GameRingOverflows;

// The board window's server socket (Sockets1), set when it is created.
extern TSockets* ServerSocket;

// What the queue calls outside the network code; set by whoever installs
// the dispatcher, the lobby and the chat window. Defaults do nothing.
struct ServerQueueOps {
  std::function<void(const std::string& message)> DispatchServerMessage = [](const std::string&) {};
  // TServDlg.UpdateControls and UpdateLobbyCounters, unless the lobby shows
  // its connection page.
  std::function<void()> RefreshLobbyControls = [] {};
  std::function<void()> SortPlayers = [] {};      // TServDlg.Button4Click
  std::function<void()> SortChatPlayers = [] {};  // TChatDlg.ComboBox2Click
  // The lobby's deferred refresh (Timer2) and the chat window's Timer1.
  std::function<void()> ArmRefreshTimers = [] {};
  // Milliseconds of a steady clock.
  std::function<std::int64_t()> TickCount;
};
// Every member by name (see platform/base/Members.h).
#define DICEBROOK_SERVERQUEUEOPS_MEMBERS(X) \
  X(DispatchServerMessage) X(RefreshLobbyControls) X(SortPlayers) X(SortChatPlayers) X(ArmRefreshTimers) \
  X(TickCount)
DICEBROOK_MEMBER_LIST(ServerQueueOps, DICEBROOK_SERVERQUEUEOPS_MEMBERS);

extern ServerQueueOps QueueOps;

// Start of the network unit: empty rings and partial text, flags at their
// start values. FreeMessageRings empties the rings at the end.
void NetInitialization();
void FreeMessageRings();
// Forgets the partial message of a connection that has ended, so that the
// next connection does not start with it.
void ResetReceiveState();

// Sends a text as it stands on the server socket, after filing what the
// server has already sent.
void SendRaw(std::string_view text);
// Sends one message with the protocol's rules: "|" sent as 0xA6, traced
// with secrets masked, cut to 254 characters, ended by "|", and, when it is
// a game message for the opponent, wrapped as "@STo:"/"@SToS:" (nothing
// while watching; into our own GameRing against "Quillmarble").
void SendCommand(std::string text);
// The server socket's data: cut into messages and filed.
void ReceiveServerData(std::string_view text);
// Dispatches queued control messages for at most 250 ms.
void ProcessServerQueue();
// Sockets1DataAvailable's work: reads what the server sent and files it.
void ServerDataAvailable();

void ResetGameQueue();
bool GameMessagePending();

// True when `text` begins with `prefix` (case matters); the prefix is then
// removed and the rest cut to 255 characters.
bool StripPrefix(std::string& text, std::string_view prefix);
// ":" and "|" as byte 0x81, for the free-text fields of "@SetInfo:".
std::string EscapeField(std::string_view text);
// Bytes 0x80 and 0x81 back to ":".
std::string UnescapeField(std::string_view text);
// The traced copy of a command: the password of "@New:" and "@SetInfo:" and
// the number of "@Id:" become asterisks.
std::string MaskSecrets(std::string_view command);

}  // namespace net
