// One non-blocking TCP connection over POSIX sockets, with its readiness
// delivered on the Qt event loop, and the name and address look-ups the
// socket component needs. Errors are WinSock numbers (SocketApi.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class QSocketNotifier;

namespace platform {

// Host to IPv4 address (network order): a dotted address is taken as it
// stands, anything else is looked up. Returns 0 or the WinSock error.
int ResolveHost(const std::string& host, std::uint32_t& address, bool& wasName);
std::string DottedAddress(std::uint32_t address);
// A "tcp" service name or a decimal number from 1 to 65535, in host order;
// 0 when it is neither.
int ParsePort(const std::string& text);
// The host name of a dotted address, or the address unchanged.
std::string HostNameOfAddress(const std::string& dotted);
// The dotted local address of a connected socket; empty when unknown.
std::string LocalAddressOf(int fd);

class StreamSocket {
 public:
  StreamSocket() = default;
  ~StreamSocket();
  StreamSocket(const StreamSocket&) = delete;
  StreamSocket& operator=(const StreamSocket&) = delete;

  // Starts a connection. 0: started (connected will follow through
  // OnWritable and ConnectResult) ; otherwise the WinSock error, with
  // nothing left open.
  int Open(std::uint32_t address, int port);
  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Outcome of a connection in progress once the socket became writable:
  // 0 or the WinSock error.
  int ConnectResult() const;

  // Readiness, raised from the event loop while watched. The write watch
  // must be on only while something waits to go out: the socket is
  // writable nearly always and a watch left on would spin.
  std::function<void()> OnReadable;
  std::function<void()> OnWritable;
  void WatchRead(bool on);
  void WatchWrite(bool on);

  // Bytes sent or received, or -1 with the WinSock error in `error`.
  // Receive returns 0 at the end of the stream.
  long Send(const char* data, std::size_t size, int& error);
  long Receive(char* data, std::size_t size, int& error);

  void ShutdownWrite();
  // Closes the socket; an abortive close resets the connection and drops
  // what is still unsent.
  void Close(bool abortive = false);

 private:
  int fd_ = -1;
  QSocketNotifier* read_ = nullptr;
  QSocketNotifier* write_ = nullptr;
};

}  // namespace platform
