// The socket binding's start-up probe, error numbers and texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <netdb.h>

#include "platform/Socket.h"
#include "platform/SocketApi.h"

namespace {

TEST(SocketApi, ProbeFailsWhenNoSocketCanBeOpened) {
  EXPECT_TRUE(platform::InitSocketLayer());
  EXPECT_TRUE(platform::SocketLayerReady);
  // The function table is shared by the whole program, so it is copied here and must be put back
  // before the final probe; otherwise later tests would still get the failing Socket.
  const platform::SocketApi saved = platform::Sockets;
  platform::Sockets.Socket = [](int, int, int) {
    errno = EACCES;
    return -1;
  };
  EXPECT_FALSE(platform::InitSocketLayer());
  EXPECT_FALSE(platform::SocketLayerReady);
  platform::Sockets = saved;
  EXPECT_TRUE(platform::InitSocketLayer());
}

// Several errno values may share one number: EPIPE and ECONNRESET both give 10054. An errno
// without a counterpart is offset by 20000, so ENOENT (2) becomes 20002 and gets the fallback
// text.
TEST(SocketApi, ErrnoBecomesTheWinSockNumberAndItsText) {
  struct Case {
    int err;
    int wsa;
    const char* text;
  };
  const Case cases[] = {
      {EAGAIN, 10035, "Operation would block"},
      {EINPROGRESS, 10036, "Operation now in progress"},
      {ENOTSOCK, 10038, "Socket operation on non-socket"},
      {ECONNABORTED, 10053, "Software caused connection abort"},
      {ECONNRESET, 10054, "Connection reset by peer"},
      {EPIPE, 10054, "Connection reset by peer"},
      {ETIMEDOUT, 10060, "Connection timed out"},
      {ECONNREFUSED, 10061, "Connection refused"},
      {EHOSTUNREACH, 10065, "No route to host"},
      {EMFILE, 10024, "Too many open files"},
      {ENOENT, 20000 + ENOENT, "Not a WinSock error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::WsaErrorOfErrno(c.err), c.wsa) << c.text;
    EXPECT_STREQ(platform::ErrorText(c.wsa), c.text);
  }
  // Resolver codes are numbered separately from errno, hence their own conversion function.
  EXPECT_EQ(platform::WsaErrorOfResolver(EAI_NONAME), 11001);
  EXPECT_STREQ(platform::ErrorText(11004), "No Data");
  EXPECT_STREQ(platform::ErrorText(0), "Not a WinSock error");
}

TEST(SocketApi, PortsAndAddresses) {
  EXPECT_EQ(platform::ParsePort("5000"), 5000);
  EXPECT_EQ(platform::ParsePort("65535"), 65535);
  // Zero means an unusable port: 65536 is one past the 16-bit range, and "50a" is rejected whole
  // instead of being read as 50.
  EXPECT_EQ(platform::ParsePort("65536"), 0);
  EXPECT_EQ(platform::ParsePort("50a"), 0);
  EXPECT_EQ(platform::ParsePort(""), 0);
  std::uint32_t address = 0;
  // Starts as true so that the check below proves ResolveHost cleared it for a numeric address.
  bool wasName = true;
  EXPECT_EQ(platform::ResolveHost("127.0.0.1", address, wasName), 0);
  EXPECT_FALSE(wasName);
  EXPECT_EQ(platform::DottedAddress(address), "127.0.0.1");
  EXPECT_EQ(platform::HostNameOfAddress("not an address"), "not an address");
}

}  // namespace
