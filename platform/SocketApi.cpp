/*
 * Routes the socket calls through a replaceable table of function pointers and turns POSIX and
 * resolver failures into the WinSock numbers and texts the program shows. A failed call leaves its
 * reason in errno; WsaErrorOfErrno or WsaErrorOfResolver makes a number of it, and ErrorText a
 * message. InitSocketLayer prepares process-wide state and must run before the first real socket
 * is opened, because it ignores SIGPIPE and fills the low descriptors. Its outcome stays in
 * SocketLayerReady.
 */
#include "platform/SocketApi.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

namespace platform {

// Builds a fresh table on each call, so a test can restore the defaults by assigning the result to
// Sockets. The lambdas capture nothing, which is what lets them convert to plain function
// pointers; their order must match the member order of SocketApi.
SocketApi DefaultSocketApi() {
  return SocketApi{
      [](int d, int t, int p) { return ::socket(d, t, p); },
      [](int fd, const sockaddr* a, socklen_t l) { return ::connect(fd, a, l); },
      [](int fd, const void* b, size_t l, int f) { return ::send(fd, b, l, f); },
      [](int fd, void* b, size_t l, int f) { return ::recv(fd, b, l, f); },
      [](int fd) { return ::close(fd); },
      [](int fd, int how) { return ::shutdown(fd, how); },
      [](int fd, int lv, int n, void* v, socklen_t* l) { return ::getsockopt(fd, lv, n, v, l); },
      [](int fd, int lv, int n, const void* v, socklen_t l) { return ::setsockopt(fd, lv, n, v, l); },
      [](int fd, sockaddr* a, socklen_t* l) { return ::getsockname(fd, a, l); },
  };
}

SocketApi Sockets = DefaultSocketApi();
// False until InitSocketLayer has run, so "not started yet" and "probe failed" look the same to a
// reader.
bool SocketLayerReady = false;

// Call it only after a failure and before another call can overwrite errno: an err of 0 is not
// treated as success but gives 20000.
int WsaErrorOfErrno(int err) {
  switch (err) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES:
    case EPERM: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE:
    case ENFILE: return 10024;
    case EAGAIN: return 10035;  // EWOULDBLOCK is the same value on Linux
    // A non-blocking connect that has just started reports EINPROGRESS on POSIX, which becomes
    // 10036 here, where WinSock itself would report 10035. Code that waits for a connection has to
    // accept this number.
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET:
    // With SIGPIPE ignored, sending on a connection the peer has closed yields EPIPE; it is
    // reported like a reset.
    case EPIPE: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    // Keeps the errno recoverable: ENOENT, 2 on Linux, becomes 20002. The result lies outside the
    // numbers ErrorText knows.
    default: return 20000 + err;
  }
}

int WsaErrorOfResolver(int eaiError) {
  switch (eaiError) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
    case EAI_NODATA:
    case EAI_ADDRFAMILY: return 11004;
    // EAI_SYSTEM means the real reason is in errno, so this function must be called straight after
    // getaddrinfo, before anything else can change errno.
    case EAI_SYSTEM: return WsaErrorOfErrno(errno);
    default: return 11003;
  }
}

// The texts are string literals: the caller never frees them and may keep the pointer. Zero has no
// case of its own and also gets the default text.
const char* ErrorText(int code) {
  switch (code) {
    case 10004: return "Interrupted system call";
    case 10009: return "Bad file number";
    case 10013: return "Permission denied";
    case 10014: return "Bad address";
    case 10022: return "Invalid argument";
    case 10024: return "Too many open files";
    case 10035: return "Operation would block";
    case 10036: return "Operation now in progress";
    case 10037: return "Operation already in progress";
    case 10038: return "Socket operation on non-socket";
    case 10039: return "Destination address required";
    case 10040: return "Message too long";
    case 10041: return "Protocol wrong type for socket";
    case 10042: return "Protocol not available";
    case 10043: return "Protocol not supported";
    case 10044: return "Socket type not supported";
    case 10045: return "Operation not supported on socket";
    case 10046: return "Protocol family not supported";
    case 10047: return "Address family not supported by protocol family";
    case 10048: return "Address already in use";
    case 10049: return "Can't assign requested address";
    case 10050: return "Network is down";
    case 10051: return "Network is unreachable";
    case 10052: return "Network dropped connection on reset";
    case 10053: return "Software caused connection abort";
    case 10054: return "Connection reset by peer";
    case 10055: return "No buffer space available";
    case 10056: return "Socket is already connected";
    case 10057: return "Socket is not connected";
    case 10058: return "Can't send after socket shutdown";
    case 10059: return "Too many references: can't splice";
    case 10060: return "Connection timed out";
    case 10061: return "Connection refused";
    case 10062: return "Too many levels of symbolic links";
    case 10063: return "File name too long";
    case 10064: return "Host is down";
    case 10065: return "No route to host";
    case 10066: return "Directory not empty";
    case 10067: return "Too many processes";
    case 10068: return "Too many users";
    case 10069: return "Disc quota exceeded";
    case 10070: return "Stale NFS file handle";
    case 10071: return "Too many levels of remote in path";
    case 10091: return "Network sub-system is unusable";
    case 10092: return "WinSock DLL cannot support this application";
    case 10093: return "WinSock not initialized";
    case 11001: return "Host not found";
    case 11002: return "Non-authoritative host not found";
    case 11003: return "Non-recoverable error";
    case 11004: return "No Data";
    default: return "Not a WinSock error";
  }
}

bool InitSocketLayer() {
  // Applies to the whole process. Without it, a send to a closed peer would end the program
  // instead of returning EPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // A socket on descriptor 0, 1 or 2 would be written by stray output.
  for (int fd = 0; fd <= 2; ++fd) {
    // EBADF means that the descriptor is closed; one that is open is left as it is.
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // open returns the lowest free descriptor, and the loop climbs from 0, so the gap just found
      // is the one filled. If only 1 is closed, open returns 1. It is left open on purpose, since
      // closing it would reopen the gap.
      int null = ::open("/dev/null", O_RDWR);
      if (null > 2) ::close(null);
    }
  }
  // Goes through the table, so a replaced Socket entry can make the start-up fail.
  int probe = Sockets.Socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  SocketLayerReady = probe >= 0;
  if (probe >= 0) Sockets.Close(probe);
  return SocketLayerReady;
}

}  // namespace platform
