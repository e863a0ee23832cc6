// TSockets: the program's asynchronous TCP client component. An owner sets
// a host and a port, calls SConnect, and from then on gets events on the
// message loop for data, writability, connection, errors and closing; text
// the network cannot take at once waits in the connection's pending buffer
// and goes out, in order, when the socket is writable again.
#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// The dotted address that the last SConnect found for a host name (at most
// 16 characters); emptied at the start of every SConnect.
extern std::string ResolvedAddressText;

// What one connection may keep waiting to be sent: far more than any
// command, photo included; past it a send is refused with an error.
inline constexpr std::size_t kPendingSendMax = 4u << 20;
// Most bytes one GetText takes from the socket.
inline constexpr std::size_t kGetTextMax = 20480;
// How long a closed connection may take to hand its last bytes over.
inline constexpr int kCloseLingerMs = 5000;

class TSockets : public QObject {
 public:
  using SocketEvent = std::function<void(TSockets& sender, int socket)>;
  using ErrorEvent = std::function<void(TSockets& sender, int error, const std::string& text)>;

  explicit TSockets(QObject* owner = nullptr);
  ~TSockets() override;

  bool Buffered = true;
  std::string IPAddr;
  std::string Port;
  // Only the asynchronous mode exists; the two blocking-mode properties are
  // kept for the owners that set them.
  bool NonBlocking = true;
  int Timeout = 30;
  // A connection that is not made in this time fails with 10060.
  int ConnectTimeoutMs = 20000;

  SocketEvent OnDataAvailable;
  SocketEvent OnDataSend;
  SocketEvent OnSessionClosed;
  SocketEvent OnSessionAvailable;
  SocketEvent OnSessionConnected;
  ErrorEvent OnErrorOccurred;

  // -1 when there is none. SConnect leaves it at -1: the owner stores the
  // socket that OnSessionConnected hands over.
  int SocketHandle = -1;
  int SecondSocket = -1;

  void SConnect();
  // Closes SocketHandle, and any connection still being made. What waits to
  // be sent still goes out first, then the connection ends with an orderly
  // close; no event comes for it afterwards.
  void SDisconnect();
  int SetText(std::string_view text);
  // Characters sent now (0 when the text was queued), -1 for no socket.
  int SetText2(int socket, std::string_view text);
  // At most 20,480 bytes from SocketHandle; empty when there is nothing.
  // NUL bytes are dropped, the rest of the read is kept.
  std::string GetText();
  int SReceive(int socket, char* buffer, int& length);
  int SSend(int socket, const char* buffer, int& length);
  std::string GetLocalAddress(int socket) const;
  static std::string HostNameOfAddress(const std::string& dotted);

  // Holds or resumes the read events of a connection, so that a reader
  // that is behind leaves the rest in the network.
  void HoldReading(int socket, bool hold);
  bool ReadingHeld(int socket) const;
  // Bytes waiting to be sent on a connection.
  std::size_t PendingBytes(int socket) const;
  // Connections still open, also those finishing their sends.
  int OpenConnections() const;

 private:
  struct Link;
  Link* Find(int socket) const;
  Link* FindId(std::uint64_t id) const;
  Link* NewLink();
  void Retire(Link* link, bool abortive);
  void Readable(std::uint64_t id);
  void Writable(std::uint64_t id);
  void ConnectDone(std::uint64_t id);
  void WriteReady(std::uint64_t id);
  void StreamEnded(Link* link);
  void PostClosed(Link* link);
  void FinishClosing(Link* link);
  void SocketError(int error, const std::string& where, int socket, Link* link = nullptr);
  void ReportError(int error, const std::string& text);

  std::vector<std::unique_ptr<Link>> links_;
  std::vector<std::unique_ptr<Link>> retired_;
  std::uint64_t nextId_ = 1;
};

}  // namespace net
