// Our binding over POSIX sockets in place of the WinSock library: the table
// of system calls the socket code goes through (a seam for tests), the
// error numbers it reports and their texts, and the start-up probe.
#pragma once

#include <string>
#include <sys/socket.h>
#include <sys/types.h>

namespace platform {

// The system calls of the socket code. Defaults are the POSIX calls; a test
// replaces one to make it fail and restores the table afterwards.
struct SocketApi {
  int (*Socket)(int domain, int type, int protocol);
  int (*Connect)(int fd, const sockaddr* addr, socklen_t len);
  ssize_t (*Send)(int fd, const void* buf, size_t len, int flags);
  ssize_t (*Recv)(int fd, void* buf, size_t len, int flags);
  int (*Close)(int fd);
  int (*Shutdown)(int fd, int how);
  int (*GetSockOpt)(int fd, int level, int name, void* value, socklen_t* len);
  int (*SetSockOpt)(int fd, int level, int name, const void* value, socklen_t len);
  int (*GetSockName)(int fd, sockaddr* addr, socklen_t* len);
};

extern SocketApi Sockets;
SocketApi DefaultSocketApi();

// WinSock error numbers, which the program's messages and traces show.
inline constexpr int kWsaInterrupted = 10004;
inline constexpr int kWsaWouldBlock = 10035;
inline constexpr int kWsaInProgress = 10036;
inline constexpr int kWsaNotSocket = 10038;
inline constexpr int kWsaAddressNotAvailable = 10049;
inline constexpr int kWsaConnectionAborted = 10053;
inline constexpr int kWsaConnectionReset = 10054;
inline constexpr int kWsaNoBufferSpace = 10055;
inline constexpr int kWsaTimedOut = 10060;
inline constexpr int kWsaConnectionRefused = 10061;
inline constexpr int kWsaHostNotFound = 11001;

// The WinSock number of a POSIX errno; an errno without one gives
// 20000 + errno, which reads as "Not a WinSock error".
int WsaErrorOfErrno(int err);
// The WinSock number of a getaddrinfo error.
int WsaErrorOfResolver(int eaiError);
// The text of a WinSock error number; "Not a WinSock error" for any other.
const char* ErrorText(int code);

// Start-up probe standing for loading the socket library: ignores SIGPIPE,
// keeps descriptors 0 to 2 taken so that no socket gets one of them, and
// opens and closes one socket. The result is kept in SocketLayerReady.
bool InitSocketLayer();
extern bool SocketLayerReady;

}  // namespace platform
