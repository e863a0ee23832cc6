#include "net/ServerProtocol.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/GameState.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Sockets.h"

namespace net {

MessageRing ControlRing(kControlRingSize, true);
MessageRing GameRing(kGameRingSize, false);
std::string PendingReceiveText;
std::uint64_t DroppedServerMessages = 0;
std::uint64_t GameRingOverflows = 0;
TSockets* ServerSocket = nullptr;
ServerQueueOps QueueOps;

namespace {

constexpr char kComputerOpponent[] = "Quillmarble";

// The partial message is longer than a game message may be: the rest of it,
// up to its "|", is dropped.
bool partialTooLong = false;
// Depth of running dispatches; a send from inside one files what it reads
// but leaves the dispatching to the queue's own turn.
int dispatchDepth = 0;
bool filingOnly = false;
bool drainPosted = false;

std::int64_t Now() {
  if (QueueOps.TickCount) return QueueOps.TickCount();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Lets the loop run what is left of the control queue at its next turn,
// also inside a nested loop.
void PostDrain() {
  if (drainPosted || !QCoreApplication::instance()) return;
  drainPosted = true;
  QTimer::singleShot(0, [] {
    drainPosted = false;
    ProcessServerQueue();
  });
}

// Control entries keep at most 255 characters, so of a control or chat line
// only that much is ever collected.
void AppendPartial(std::string_view piece) {
  if (piece.empty() || partialTooLong) return;
  const char first = PendingReceiveText.empty() ? piece.front() : PendingReceiveText.front();
  const std::size_t limit = first == '#' ? kControlEntryMax + 1 : first == '>' ? kControlEntryMax : kGameMessageMax;
  const std::size_t room = limit > PendingReceiveText.size() ? limit - PendingReceiveText.size() : 0;
  if (piece.size() > room) {
    PendingReceiveText.append(piece.substr(0, room));
    partialTooLong = first != '#' && first != '>';
  } else {
    PendingReceiveText.append(piece);
  }
}

void FileMessage(std::string message) {
  if (message.front() == '>') {
    ControlRing.Store(std::move(message));
  } else if (message.front() == '#') {
    ControlRing.Store(message.substr(1));
  } else {
    if (TracingMessages()) TraceMessage("R:    " + message);
    if (!GameRing.Store(std::move(message))) {
      ++GameRingOverflows;
      ++DroppedServerMessages;
      TraceError("Game queue full: message dropped");
    }
  }
}

void ResumeServerReading() {
  if (ServerSocket && ServerSocket->ReadingHeld(ServerSocket->SocketHandle) && ControlRing.Size() <= kControlBacklogMax / 2)
    ServerSocket->HoldReading(ServerSocket->SocketHandle, false);
}

}  // namespace

bool MessageRing::Store(std::string message) {
  if (!grows_ && Full()) return false;
  entries_.push_back(std::move(message));
  return true;
}

bool MessageRing::StoreCopy(std::string_view message) {
  if (!grows_ && Full()) return false;
  if (spare_.empty()) {
    entries_.emplace_back(message);
  } else {
    entries_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    entries_.back().assign(message);
  }
  return true;
}

void MessageRing::Recycle(std::string entry) {
  if (spare_.size() < kSpareEntries && entry.capacity() <= kControlEntryMax + 1) spare_.push_back(std::move(entry));
}

std::string MessageRing::Take() {
  std::string entry = std::move(entries_.front());
  entries_.pop_front();
  return entry;
}

void NetInitialization() {
  ControlRing.Clear();
  GameRing.Clear();
  ResetReceiveState();
  PurgeDone = true;
  FetchUnfinished = true;
  MailPending = false;
  ResortPlayers = false;
  ResortChatPlayers = false;
}

void FreeMessageRings() {
  ControlRing.Clear();
  GameRing.Clear();
}

void ResetReceiveState() {
  PendingReceiveText.clear();
  partialTooLong = false;
}

void ResetGameQueue() {
  GameRing.Clear();
  GameRingOverflows = 0;
}

bool GameMessagePending() { return !GameRing.Empty(); }

// The whole read is cut and filed before anything is dispatched: a dispatch
// may wait on a nested loop, which must find the rest of the read queued.
void ReceiveServerData(std::string_view text) {
  if (text.empty()) return;
  while (!text.empty()) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos) {
      AppendPartial(text);
      break;
    }
    const std::string_view piece = text.substr(0, bar);
    text.remove_prefix(bar + 1);
    if (PendingReceiveText.empty() && !piece.empty() && piece.size() <= kControlEntryMax &&
        (piece.front() == '#' || piece.front() == '>')) {
      // The common case, a whole short control message in one read: filed
      // into a recycled entry without going through the partial text.
      ControlRing.StoreCopy(piece.front() == '#' ? piece.substr(1) : piece);
      continue;
    }
    AppendPartial(piece);
    std::string message = std::move(PendingReceiveText);
    PendingReceiveText.clear();
    if (partialTooLong) {
      partialTooLong = false;
      ++DroppedServerMessages;
      TraceError("Message too long: dropped");
      continue;
    }
    if (!message.empty()) FileMessage(std::move(message));
  }
  if (filingOnly) {
    PostDrain();
  } else {
    ProcessServerQueue();
  }
}

void ProcessServerQueue() {
  const std::int64_t start = Now();
  const bool hadAny = !ControlRing.Empty();
  bool budgetEnded = false;
  while (!ControlRing.Empty()) {
    // Taken before it runs: a nested call goes on with the next entry.
    std::string entry = ControlRing.Take();
    // Should this dispatch wait on a nested loop, the rest goes on there.
    if (!ControlRing.Empty()) PostDrain();
    const std::int64_t begun = Now();
    ++dispatchDepth;
    try {
      QueueOps.DispatchServerMessage(entry);
    } catch (const std::exception& e) {
      TraceError(std::string("##Except :") + e.what());
    } catch (...) {
      TraceError("##Except :");
    }
    --dispatchDepth;
    const std::int64_t now = Now();
    if (TracingMessages()) TraceMessage("R:    " + std::to_string(now - begun) + " #" + entry);
    ControlRing.Recycle(std::move(entry));
    if (now - start > kDispatchBudgetMs) {
      TraceMessage("-");
      budgetEnded = true;
      break;
    }
  }
  ResumeServerReading();
  if (!budgetEnded && !hadAny) return;
  QueueOps.RefreshLobbyControls();
  if (budgetEnded && !ControlRing.Empty()) {
    PostDrain();
    return;
  }
  if (ResortPlayers) QueueOps.SortPlayers();
  if (ResortChatPlayers) QueueOps.SortChatPlayers();
  ResortPlayers = false;
  ResortChatPlayers = false;
  if (!budgetEnded) QueueOps.ArmRefreshTimers();
}

void ServerDataAvailable() {
  if (!ServerSocket || ServerSocket->SocketHandle < 0) return;
  const int socket = ServerSocket->SocketHandle;
  if (ControlRing.Size() >= kControlBacklogMax) {
    ServerSocket->HoldReading(socket, true);
    PostDrain();
    return;
  }
  if (ServerSocket->ReadingHeld(socket)) return;
  try {
    ReceiveServerData(ServerSocket->GetText());
  } catch (...) {
  }
}

void SendRaw(std::string_view text) {
  if (!ServerSocket) return;
  const bool wasFilingOnly = filingOnly;
  filingOnly = dispatchDepth > 0;
  ServerDataAvailable();
  filingOnly = wasFilingOnly;
  ServerSocket->SetText(text);
}

void SendCommand(std::string text) {
  std::replace(text.begin(), text.end(), '|', '\xA6');
  TraceMessage("S: " + MaskSecrets(text));
  if (text.size() > kCommandMax) text.resize(kCommandMax);
  const std::string& opponent = engine::Game.OpponentName;
  if (opponent.empty() || text.starts_with('@')) {
    SendRaw(text + "|");
    return;
  }
  if (engine::Game.Spectator) return;
  if (opponent == kComputerOpponent) {
    // Nothing reads these until the purge: when the ring is full the oldest
    // goes, so that a long match never fills it.
    if (GameRing.Full()) GameRing.DropOldest();
    GameRing.Store(std::move(text));
    return;
  }
  if (OpponentSessionId.empty()) {
    SendRaw("@STo:" + opponent + ":" + text + "|");
  } else {
    SendRaw("@SToS:" + OpponentSessionId + ":" + text + "|");
  }
}

bool StripPrefix(std::string& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text = text.substr(prefix.size(), kControlEntryMax);
  return true;
}

std::string EscapeField(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ':' || c == '|') c = '\x81';
  return out;
}

std::string UnescapeField(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\x80' || c == '\x81') c = ':';
  return out;
}

std::string MaskSecrets(std::string_view command) {
  std::string out(command);
  // The second field of each; an operator's new account ("@Master:10:")
  // carries the player and then the password.
  for (std::string_view prefix : {"@New:", "@SetInfo:", "@Id:", "@Master:10:"}) {
    if (!command.starts_with(prefix)) continue;
    const std::size_t first = out.find(':', prefix.size());
    if (first == std::string::npos) break;
    const std::size_t begin = first + 1;
    const std::size_t end = std::min(out.find(':', begin), out.size());
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + static_cast<std::ptrdiff_t>(end), '*');
    break;
  }
  return out;
}

}  // namespace net
