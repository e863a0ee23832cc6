/*
 * Looks up IPv4 addresses and ports, and runs a non-blocking TCP stream whose readiness arrives
 * through Qt's event loop. Open starts a connection and makes two disabled notifiers, which
 * WatchRead and WatchWrite switch; ConnectResult tells how the attempt ended. Send and Receive
 * share Transfer, and system errors are converted to the Wsa codes before they reach the caller.
 * The descriptor and both notifiers are set together in Open and cleared together in Close.
 * Addresses stay in network byte order.
 */
#include "platform/Socket.h"

#include <QObject>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/SocketApi.h"

namespace platform {

int ResolveHost(const std::string& host, std::uint32_t& address, bool& wasName) {
  wasName = false;
  in_addr parsed{};
  // A dotted address is taken as it is, without asking the resolver. `address` is written only on
  // success.
  if (::inet_pton(AF_INET, host.c_str(), &parsed) == 1) {
    address = parsed.s_addr;
    return 0;
  }
  wasName = true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // Blocks the calling thread until the resolver answers; the first IPv4 result is used.
  int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || !found) return WsaErrorOfResolver(rc != 0 ? rc : EAI_NONAME);
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return 0;
}

std::string DottedAddress(std::uint32_t address) {
  in_addr a{};
  a.s_addr = address;
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

int ParsePort(const std::string& text) {
  if (text.empty()) return 0;
  // Service names are tried before digits, and the port arrives in network order.
  if (const servent* service = ::getservbyname(text.c_str(), "tcp")) return ntohs(static_cast<std::uint16_t>(service->s_port));
  int port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
    // Tested after each digit, so a long number cannot overflow the int. "80x" and "70000" both
    // give 0.
    if (port > 65535) return 0;
  }
  return port;
}

std::string HostNameOfAddress(const std::string& dotted) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  if (::inet_pton(AF_INET, dotted.c_str(), &sa.sin_addr) != 1) return dotted;
  char host[NI_MAXHOST] = {};
  // NI_NAMEREQD makes a missing name an error, and the dotted text then comes back unchanged.
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0) return dotted;
  return host;
}

std::string LocalAddressOf(int fd) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  if (fd < 0 || Sockets.GetSockName(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET) return {};
  return DottedAddress(sa.sin_addr.s_addr);
}

StreamSocket::~StreamSocket() { Close(); }

int StreamSocket::Open(std::uint32_t address, int port) {
  // An earlier connection is reset before the new one starts.
  Close(true);
  int fd = Sockets.Socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return WsaErrorOfErrno(errno);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<std::uint16_t>(port));
  sa.sin_addr.s_addr = address;
  int rc;
  do {
    rc = Sockets.Connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  } while (rc != 0 && errno == EINTR);
  // EINPROGRESS is the normal answer of a non-blocking connect, so a return of 0 means started,
  // not connected.
  if (rc != 0 && errno != EINPROGRESS) {
    // Converted before Close, which may change errno.
    int error = WsaErrorOfErrno(errno);
    Sockets.Close(fd);
    return error;
  }
  fd_ = fd;
  // Qt delivers the notifications; the callbacks can be replaced at any time.
  read_ = new QSocketNotifier(fd, QSocketNotifier::Read);
  write_ = new QSocketNotifier(fd, QSocketNotifier::Write);
  // A new notifier is enabled by default, and a writable socket would keep firing while there is
  // nothing to send.
  read_->setEnabled(false);
  write_->setEnabled(false);
  QObject::connect(read_, &QSocketNotifier::activated, [this] {
    if (OnReadable) OnReadable();
  });
  QObject::connect(write_, &QSocketNotifier::activated, [this] {
    if (OnWritable) OnWritable();
  });
  return 0;
}

int StreamSocket::ConnectResult() const {
  int error = 0;
  socklen_t len = sizeof error;
  // Reading SO_ERROR also clears it, so a second call may report 0 for a failed connection.
  if (Sockets.GetSockOpt(fd_, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return WsaErrorOfErrno(errno);
  return error == 0 ? 0 : WsaErrorOfErrno(error);
}

void StreamSocket::WatchRead(bool on) {
  if (read_) read_->setEnabled(on);
}

void StreamSocket::WatchWrite(bool on) {
  if (write_) write_->setEnabled(on);
}

namespace {

// One send or receive, tried again when a signal cut it short.
template <typename Call>
long Transfer(int fd, int& error, Call call) {
  error = 0;
  if (fd < 0) {
    error = kWsaNotSocket;
    return -1;
  }
  ssize_t n;
  do {
    n = call();
  } while (n < 0 && errno == EINTR);
  // A socket that is merely not ready also comes out as -1 with an error code; 0 from Receive
  // means the peer has ended its stream.
  if (n < 0) error = WsaErrorOfErrno(errno);
  return static_cast<long>(n);
}

}  // namespace

long StreamSocket::Send(const char* data, std::size_t size, int& error) {
  // MSG_NOSIGNAL turns a broken connection into an error code instead of a SIGPIPE signal.
  return Transfer(fd_, error, [&] { return Sockets.Send(fd_, data, size, MSG_NOSIGNAL); });
}

long StreamSocket::Receive(char* data, std::size_t size, int& error) {
  return Transfer(fd_, error, [&] { return Sockets.Recv(fd_, data, size, 0); });
}

void StreamSocket::ShutdownWrite() {
  // The peer sees the end of the stream, while Receive can still read what it sends.
  if (fd_ >= 0) Sockets.Shutdown(fd_, SHUT_WR);
}

void StreamSocket::Close(bool abortive) {
  // Makes a second Close, or the destructor after one, do nothing.
  if (fd_ < 0) return;
  // The notifiers go first (they may be emitting right now, hence later
  // deletion), then the descriptor.
  for (QSocketNotifier* n : {read_, write_}) {
    n->setEnabled(false);
    // The lambdas capture `this`, so they must be cut off before the delayed deletion.
    QObject::disconnect(n, nullptr, nullptr, nullptr);
    n->deleteLater();
  }
  read_ = write_ = nullptr;
  if (abortive) {
    // Lingering with a zero timeout makes closing reset the connection and drop unsent data.
    linger hard{1, 0};
    Sockets.SetSockOpt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }
  Sockets.Close(fd_);
  fd_ = -1;
}

}  // namespace platform
