/*
 * Runs TCP connections on the Qt event loop without blocking it. Each connection is a Link that
 * timers and socket callbacks name by id and look up again, because an owner's event handler may
 * have retired it in the meantime. SConnect opens a link, its first writable notification leads to
 * ConnectDone, and a queued WriteReady then sends what has gathered in Pending. Incoming data is
 * announced by Readable and fetched by the owner through GetText or SReceive, which also discover
 * the end of the stream. SetText and GetText work on SocketHandle, so the owner must store the
 * descriptor from OnSessionConnected first.
 */
#include "net/Sockets.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "engine/Operations.h"
#include "platform/Socket.h"
#include "platform/SocketApi.h"

namespace net {

std::string ResolvedAddressText;

namespace {
constexpr std::size_t kResolvedAddressMax = 16;
}

// State of one connection from SConnect until Retire. Connecting is cleared once by ConnectDone;
// after that the link carries data until Ended or Closing is set, and neither flag is ever reset.
struct TSockets::Link {
  std::uint64_t Id = 0;
  platform::StreamSocket Socket;
  std::string Pending;
  bool Connecting = true;
  // Writes go to Pending until the socket says it is writable.
  bool Writable = false;
  // End of stream or a fatal error seen: nothing more will come.
  bool Ended = false;
  // Set by PostClosed before it queues the event, so an error and an end of stream on the same
  // link still give one close event.
  bool CloseRaised = false;
  // SDisconnect was called: the link only finishes its sends.
  bool Closing = false;
  // May be set while the link is still connecting; ConnectDone then starts with reading off.
  bool ReadHeld = false;
  int Fd() const { return Socket.Fd(); }
};

TSockets::TSockets(QObject* owner) : QObject(owner) {}

TSockets::~TSockets() = default;

// Skips closing links, so the owner can no longer send or read on a connection it has given up.
// FindId does return them, since their remaining sends and timers must go on.
TSockets::Link* TSockets::Find(int socket) const {
  if (socket < 0) return nullptr;
  for (const auto& link : links_)
    if (link->Fd() == socket && !link->Closing) return link.get();
  return nullptr;
}

TSockets::Link* TSockets::FindId(std::uint64_t id) const {
  for (const auto& link : links_)
    if (link->Id == id) return link.get();
  return nullptr;
}

TSockets::Link* TSockets::NewLink() {
  auto link = std::make_unique<Link>();
  link->Id = nextId_++;
  const std::uint64_t id = link->Id;
  link->Socket.OnReadable = [this, id] { Readable(id); };
  link->Socket.OnWritable = [this, id] { Writable(id); };
  links_.push_back(std::move(link));
  return links_.back().get();
}

// The link may be in the middle of one of its own callbacks: it is closed at
// once but freed only once the loop is back.
void TSockets::Retire(Link* link, bool abortive) {
  auto it = std::find_if(links_.begin(), links_.end(), [link](const auto& l) { return l.get() == link; });
  if (it == links_.end()) return;
  link->Socket.Close(abortive);
  retired_.push_back(std::move(*it));
  links_.erase(it);
  // Only the first retirement queues the clean-up. If a second link is retired before it runs, the
  // size is 2, nothing more is queued, and one call frees both.
  if (retired_.size() == 1) QMetaObject::invokeMethod(this, [this] { retired_.clear(); }, Qt::QueuedConnection);
}

int TSockets::OpenConnections() const { return static_cast<int>(links_.size()); }

void TSockets::ReportError(int error, const std::string& text) {
  if (OnErrorOccurred) {
    OnErrorOccurred(*this, error, text);
  } else {
    // No owner to tell: the error goes to the console, the program goes on.
    std::fprintf(stderr, "WINSOCK ERROR: %s\n", text.c_str());
  }
}

// Only an aborted or reset connection ends the link: its watches go off, and the close event
// follows the error event. After other errors the link stays as it was, and the caller decides
// whether to retire it.
void TSockets::SocketError(int error, const std::string& where, int socket, Link* link) {
  if (error == platform::kWsaNotSocket) return;
  const bool fatal = error == platform::kWsaConnectionAborted || error == platform::kWsaConnectionReset;
  const std::uint64_t id = link ? link->Id : 0;
  if (fatal && link) {
    link->Ended = true;
    link->Socket.WatchRead(false);
    link->Socket.WatchWrite(false);
  }
  const std::string text = std::string(platform::ErrorText(error)) + " in " + where + " Socket:" + std::to_string(socket);
  if (!OnErrorOccurred) {
    // Nobody owns this socket's errors: the user is told and the program ends.
    QMessageBox::critical(nullptr, "WINSOCK ERROR", QString::fromLocal8Bit(text.c_str()));
    engine::Ops.ExitProgram(1);
    return;
  }
  ReportError(error, text);
  // Looked up again by id because the error handler may have called SDisconnect, which retires an
  // ended link at once; then no close event follows.
  if (fatal && socket != -1 && (link = FindId(id)) != nullptr) PostClosed(link);
}

void TSockets::SConnect() {
  if (Port.empty()) {
    ReportError(-1, " Sconnnect No Port Specified");
    return;
  }
  if (IPAddr.empty()) {
    ReportError(-2, "Sconnect No IP Address");
    return;
  }
  ResolvedAddressText.clear();
  SocketHandle = -1;
  const int port = platform::ParsePort(Port);
  if (port == 0) {
    SocketError(platform::kWsaAddressNotAvailable, "SConnect", -1);
    return;
  }
  std::uint32_t address = 0;
  bool wasName = false;
  if (platform::ResolveHost(IPAddr, address, wasName) != 0) {
    ReportError(-3, "Sconnect Cannot convert host address");
    return;
  }
  // Stays empty when IPAddr was already a dotted address.
  if (wasName) ResolvedAddressText = platform::DottedAddress(address).substr(0, kResolvedAddressMax);

  Link* link = NewLink();
  if (int error = link->Socket.Open(address, port); error != 0) {
    // Retired before the error is reported, so the handler finds no trace of the failed attempt
    // and can call SConnect again.
    Retire(link, true);
    SocketError(error, "SConnect", -1);
    return;
  }
  // The socket turns writable once the connection is made or has failed.
  link->Socket.WatchWrite(true);
  const std::uint64_t id = link->Id;
  // The timer is not cancelled when the connection succeeds. It then finds Connecting false, or no
  // link at all, and does nothing; ids are not reused, so it cannot hit a later connection.
  QTimer::singleShot(ConnectTimeoutMs, this, [this, id] {
    Link* l = FindId(id);
    if (!l || !l->Connecting) return;
    // Read before Retire, which closes the socket, so the error text can still name the
    // descriptor.
    const int fd = l->Fd();
    Retire(l, true);
    SocketError(platform::kWsaTimedOut, "SConnect", fd);
  });
}

void TSockets::Writable(std::uint64_t id) {
  Link* link = FindId(id);
  if (!link) return;
  if (link->Connecting) {
    ConnectDone(id);
  } else if (link->Closing) {
    FinishClosing(link);
  } else {
    WriteReady(id);
  }
}

void TSockets::ConnectDone(std::uint64_t id) {
  Link* link = FindId(id);
  link->Connecting = false;
  link->Socket.WatchWrite(false);
  const int fd = link->Fd();
  if (int error = link->Socket.ConnectResult(); error != 0) {
    Retire(link, true);
    SocketError(error, "SConnect", fd);
    return;
  }
  // In buffered mode, text sent from within OnSessionConnected is queued in Pending until
  // WriteReady runs. Without buffering it goes straight to the socket.
  link->Writable = !Buffered;
  link->Socket.WatchRead(!link->ReadHeld);
  if (OnSessionConnected) OnSessionConnected(*this, fd);
  // As after a connect notification, the first write notification comes
  // as a message of its own: what the owner sent meanwhile waits for it.
  QMetaObject::invokeMethod(this, [this, id] { WriteReady(id); }, Qt::QueuedConnection);
}

void TSockets::WriteReady(std::uint64_t id) {
  Link* link = FindId(id);
  if (!link || link->Closing || link->Ended) return;
  const int fd = link->Fd();
  // Must be set before SetText2 below, which would otherwise put the text back in Pending instead
  // of sending it.
  link->Writable = true;
  // A connected socket is writable nearly all the time, so the watch is on only while something
  // waits to be sent.
  link->Socket.WatchWrite(false);
  if (!link->Pending.empty()) {
    // Pending is emptied first because SetText2 queues behind anything still there. If the network
    // takes 600 of 1,000 bytes, SetText2 puts the other 400 back and watches for writability
    // again.
    std::string text = std::move(link->Pending);
    link->Pending.clear();
    SetText2(fd, text);
  }
  if (FindId(id) && OnDataSend) OnDataSend(*this, fd);
}

void TSockets::Readable(std::uint64_t id) {
  Link* link = FindId(id);
  if (!link) return;
  if (link->Closing || !OnDataAvailable) {
    // Nobody reads this connection any more: take what comes and drop it.
    char sink[4096];
    int error = 0;
    long n = link->Socket.Receive(sink, sizeof sink, error);
    // For a closing link, the peer's end of stream or a hard error completes the close. For an
    // open link without a reader, it only marks the end and raises the close event.
    if (n == 0 || (n < 0 && error != platform::kWsaWouldBlock)) {
      if (link->Closing) {
        Retire(link, false);
      } else {
        StreamEnded(link);
      }
    }
    return;
  }
  OnDataAvailable(*this, link->Fd());
}

void TSockets::StreamEnded(Link* link) {
  link->Ended = true;
  link->Socket.WatchRead(false);
  PostClosed(link);
}

// The close event comes once per connection, after what is already queued
// on the loop, and never for a connection the owner has closed itself.
void TSockets::PostClosed(Link* link) {
  if (link->CloseRaised) return;
  link->CloseRaised = true;
  const std::uint64_t id = link->Id;
  QMetaObject::invokeMethod(this, [this, id] {
    Link* l = FindId(id);
    if (l && !l->Closing && OnSessionClosed) OnSessionClosed(*this, l->Fd());
  }, Qt::QueuedConnection);
}

void TSockets::SDisconnect() {
  // Collected first because Retire erases from links_, which must not happen while looping over
  // it.
  std::vector<Link*> ending;
  for (const auto& link : links_)
    if (!link->Closing && (link->Fd() == SocketHandle || link->Connecting)) ending.push_back(link.get());
  SocketHandle = -1;
  for (Link* link : ending) {
    if (link->Connecting || link->Ended) {
      Retire(link, link->Connecting);
      continue;
    }
    link->Closing = true;
    // Turned on even if reading was held: the peer's end of stream is what lets Readable retire
    // the link before the linger time ends.
    link->Socket.WatchRead(true);
    const std::uint64_t id = link->Id;
    QTimer::singleShot(kCloseLingerMs, this, [this, id] {
      if (Link* l = FindId(id)) Retire(l, true);
    });
    FinishClosing(link);
  }
}

// Sends what waits, then the orderly end of our side; the descriptor is
// closed once the peer has closed its side too (or the linger time ends).
void TSockets::FinishClosing(Link* link) {
  while (!link->Pending.empty()) {
    int error = 0;
    long n = link->Socket.Send(link->Pending.data(), link->Pending.size(), error);
    if (n < 0) {
      if (error == platform::kWsaWouldBlock) {
        // Writable calls this method again once there is room, and the loop continues with what is
        // left in Pending.
        link->Socket.WatchWrite(true);
        return;
      }
      Retire(link, true);
      return;
    }
    link->Pending.erase(0, static_cast<std::size_t>(n));
  }
  link->Socket.WatchWrite(false);
  link->Socket.ShutdownWrite();
  if (link->Ended) Retire(link, false);
}

int TSockets::SetText(std::string_view text) { return SetText2(SocketHandle, text); }

// Returns the bytes handed to the network now, not those accepted: if 600 of 1,000 go out and 400
// are queued, the result is 600.
int TSockets::SetText2(int socket, std::string_view text) {
  if (socket < 0) return -1;
  Link* link = Find(socket);
  if (!link || link->Ended) return -1;
  // New text must queue behind waiting text even if the socket could take it now, or messages
  // would overtake each other.
  if (Buffered && (!link->Writable || !link->Pending.empty())) {
    // A text that does not fit is refused whole, never cut. With 4,194,000 bytes waiting, 304 more
    // fit and 305 do not. The result is 0 as for queued text; only the error event tells them
    // apart.
    if (link->Pending.size() + text.size() > kPendingSendMax) {
      SocketError(platform::kWsaNoBufferSpace, "SetText ", socket, link);
      return 0;
    }
    link->Pending.append(text);
    return 0;
  }
  std::size_t sent = 0;
  while (sent < text.size()) {
    int error = 0;
    long n = link->Socket.Send(text.data() + sent, text.size() - sent, error);
    if (n >= 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if ((error == platform::kWsaWouldBlock || error == platform::kWsaInProgress) && Buffered) {
      link->Writable = false;
      // Nothing can be lost by assigning: in buffered mode this point is reached only with Pending
      // empty.
      link->Pending.assign(text.substr(sent));
      link->Socket.WatchWrite(true);
    } else {
      SocketError(error, "SetText ", socket, link);
    }
    break;
  }
  return static_cast<int>(sent);
}

// An empty result can mean no data yet, an ended stream, an error or a read of nothing but NUL
// bytes; the events tell the end and the errors apart.
std::string TSockets::GetText() {
  Link* link = Find(SocketHandle);
  if (!link || link->Ended) return {};
  std::string text(kGetTextMax, '\0');
  int error = 0;
  long n = link->Socket.Receive(text.data(), text.size(), error);
  if (n == 0) {
    StreamEnded(link);
    return {};
  }
  if (n < 0) {
    if (error != platform::kWsaWouldBlock && error != platform::kWsaInProgress) SocketError(error, "GetText (Recv)", SocketHandle, link);
    return {};
  }
  text.resize(static_cast<std::size_t>(n));
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// Gives the byte count, 0 at the end of the stream or when no room is offered on a known
// connection, and a negative value otherwise. Finding no data yet is also negative but raises no
// error.
int TSockets::SReceive(int socket, char* buffer, int& length) {
  if (SocketHandle == -1) return -1;
  Link* link = Find(socket);
  if (!link || link->Ended || length <= 0) return link && length <= 0 ? 0 : -1;
  int error = 0;
  long n = link->Socket.Receive(buffer, static_cast<std::size_t>(length), error);
  if (n == 0) {
    StreamEnded(link);
  } else if (n < 0 && error != platform::kWsaWouldBlock) {
    SocketError(error, "SReceive", SocketHandle, link);
  }
  return static_cast<int>(n);
}

int TSockets::SSend(int socket, const char* buffer, int& length) {
  std::string_view text(buffer, static_cast<std::size_t>(std::max(length, 0)));
  // The text ends at its first NUL: a buffer of "ab", NUL, "cd" with length 5 sends 2 bytes.
  text = text.substr(0, text.find('\0'));
  length = SetText2(socket, text);
  if (length < 0) SocketError(platform::kWsaNotSocket, "SSend", socket);
  return length;
}

std::string TSockets::GetLocalAddress(int socket) const { return platform::LocalAddressOf(socket); }

std::string TSockets::HostNameOfAddress(const std::string& dotted) { return platform::HostNameOfAddress(dotted); }

void TSockets::HoldReading(int socket, bool hold) {
  if (Link* link = Find(socket)) {
    link->ReadHeld = hold;
    // While connecting, the wish is only recorded; ConnectDone applies it.
    if (!link->Connecting && !link->Ended) link->Socket.WatchRead(!hold);
  }
}

bool TSockets::ReadingHeld(int socket) const {
  const Link* link = Find(socket);
  return link && link->ReadHeld;
}

std::size_t TSockets::PendingBytes(int socket) const {
  const Link* link = Find(socket);
  return link ? link->Pending.size() : 0;
}

}  // namespace net
