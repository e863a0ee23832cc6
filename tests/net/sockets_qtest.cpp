// The socket component against the practice server on loopback.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Operations.h"
#include "net/Sockets.h"
#include "net/support/Client.h"
#include "net/support/PracticeServer.h"
#include "platform/SocketApi.h"

using nettest::PracticeServer;
using nettest::RecordedClient;
using nettest::Script;
using nettest::WaitUntil;

namespace {

// SetText returns 0 when the text is queued and the number of bytes when it goes out at once.
// Until the first write event both texts wait, and they must leave before "@Ask|", which is sent
// from inside that event. The test's own connect handler replaces the recorder's, so it has to
// store the handle and count the connection itself.
TEST(Sockets, TextSentBeforeTheFirstWriteEventIsQueuedThenSentInOrder) {
  PracticeServer server(Script().Accept().Expect("@Ver:1|@New:Ann|").Expect("@Ask|").Close());
  ASSERT_NE(server.Port(), 0);
  RecordedClient client(server.Port());
  int queuedResult = -2;
  client.socket.OnSessionConnected = [&](net::TSockets& s, int fd) {
    EXPECT_EQ(s.SocketHandle, -1) << "SConnect leaves the handle to the owner";
    s.SocketHandle = fd;
    ++client.connects;
    // Not writable yet: both wait, in order.
    queuedResult = s.SetText("@Ver:1|");
    s.SetText("@New:Ann|");
  };
  int sends = 0;
  client.socket.OnDataSend = [&](net::TSockets& s, int) {
    // Later write events must not send "@Ask|" again, since the server expects it once.
    if (++sends == 1) {
      EXPECT_EQ(s.SetText("@Ask|"), 5) << "writable now: sent at once";
    }
  };
  client.Connect();
  ASSERT_TRUE(client.WaitConnected());
  EXPECT_EQ(queuedResult, 0);
  ASSERT_TRUE(client.WaitClosed());
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

// The same stream in every chunking reads back the same; NUL bytes are
// dropped without cutting what follows them.
TEST(Sockets, ReadsTheSameStreamInEveryChunking) {
  std::string stream;
  for (int i = 0; i < 40; ++i) stream += "#Add:Player" + std::to_string(i) + ":1500/10:M TFR|";
  // The zero is added as a single char because a string literal would end at it. The bytes above
  // 0x7F check that text is passed on without regard to its encoding.
  stream += std::string("R:") + '\0' + "after the zero|" + "\xE0\xA6\xFF|";
  std::string expected = stream;
  expected.erase(expected.find('\0'), 1);

  struct Case {
    const char* name;
    int chunk;
    std::vector<int> sizes;
    int delayMs;
  };
  const Case cases[] = {
      {"whole", 0, {}, 0},
      {"bytes", 1, {}, 0},
      {"threes", 3, {}, 0},
      {"slow pieces", 97, {}, 20},
      {"ragged", 0, {1, 2, 5, 13, 1, 400, 2, 7, 1000}, 10},
      {"split at the zero", 0, {static_cast<int>(stream.find('\0')), 1}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script;
    script.Accept();
    if (c.sizes.empty()) {
      script.Send(stream, c.chunk, c.delayMs);
    } else {
      script.SendChunks(stream, c.sizes, c.delayMs);
    }
    PracticeServer server(script.Close());
    RecordedClient client(server.Port());
    client.Connect();
    // Waiting for the close, not for a length, also catches bytes that are surplus or repeated.
    ASSERT_TRUE(client.WaitClosed());
    EXPECT_EQ(client.received, expected);
    EXPECT_EQ(server.Finish(), 0) << server.Errors();
  }
}

TEST(Sockets, ServerCloseGivesOneCloseEventAfterAllItsData) {
  PracticeServer server(Script().Accept().Send("#Ver:20|#Err:0|").Close());
  RecordedClient client(server.Port());
  client.Connect();
  ASSERT_TRUE(client.WaitClosed());
  // The loop runs on after the close so that a second close event would have time to show up.
  nettest::RunLoopFor(300);
  EXPECT_EQ(client.received, "#Ver:20|#Err:0|");
  EXPECT_EQ(client.closes, 1);
  EXPECT_TRUE(client.errors.empty());
  EXPECT_EQ(client.events, (std::vector<std::string>{"connect", "data", "close"}));
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

TEST(Sockets, ServerResetGivesAnErrorThenOneCloseEvent) {
  PracticeServer server(Script().Accept().Expect("ping|").Sleep(100).Reset());
  RecordedClient client(server.Port());
  client.socket.OnDataSend = [](net::TSockets& s, int) { s.SetText("ping|"); };
  client.Connect();
  ASSERT_TRUE(client.WaitClosed());
  nettest::RunLoopFor(300);
  // Errors are reported under their Winsock numbers, here 10054 for a reset, whatever number the
  // platform itself uses.
  ASSERT_EQ(client.errors, std::vector<int>{10054});
  // rfind with position 0 tests for a prefix; the text goes on with a socket number that differs
  // from run to run.
  EXPECT_EQ(client.errorTexts[0].rfind("Connection reset by peer in GetText (Recv) Socket:", 0), 0u) << client.errorTexts[0];
  EXPECT_EQ(client.closes, 1);
  EXPECT_EQ(client.events.back(), "close");
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

// The refusal comes through the event loop after SConnect has returned. An attempt that never
// connected ends with the error alone: there is no close event, and its socket is already
// released.
TEST(Sockets, RefusedPortEndsTheAttemptWithAnError) {
  RecordedClient client(nettest::UnusedPort());
  client.Connect();
  ASSERT_TRUE(WaitUntil([&] { return !client.errors.empty(); }));
  nettest::RunLoopFor(100);
  EXPECT_EQ(client.errors, std::vector<int>{10061});
  EXPECT_NE(client.errorTexts[0].find("Connection refused in SConnect"), std::string::npos) << client.errorTexts[0];
  EXPECT_EQ(client.connects, 0);
  EXPECT_EQ(client.closes, 0);
  EXPECT_EQ(client.socket.OpenConnections(), 0);
}

TEST(Sockets, AnErrorWithoutAnErrorHandlerIsShownAndEndsTheProgram) {
  const engine::EngineOps saved = engine::Ops;
  int exitCode = -1;
  // ExitProgram is replaced so that the test process survives and the exit code can be checked.
  engine::Ops.ExitProgram = [&](int code) { exitCode = code; };
  std::string boxTitle, boxText;
  QTimer closer;
  closer.setInterval(10);
  // The message box is modal and runs its own event loop, so code after it waits until it is
  // dismissed. The timer keeps firing inside that loop, notes title and text and accepts the box;
  // it is started before the connect for that reason.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxTitle = box->windowTitle().toStdString();
      boxText = box->text().toStdString();
      box->accept();
    }
  });
  closer.start();
  net::TSockets socket;
  socket.IPAddr = "127.0.0.1";
  socket.Port = std::to_string(nettest::UnusedPort());
  socket.SConnect();
  // EXPECT and not ASSERT, because an early return would leave engine::Ops holding a lambda that
  // refers to locals of this test.
  EXPECT_TRUE(WaitUntil([&] { return exitCode != -1; }));
  engine::Ops = saved;
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(boxTitle, "WINSOCK ERROR");
  EXPECT_NE(boxText.find("Connection refused in SConnect"), std::string::npos) << boxText;
}

// A peer whose accept queue is full never completes the handshake.
TEST(Sockets, ConnectionThatIsNeverMadeTimesOut) {
  // A bare listener is used because nothing may accept: each accept would free a place in the
  // queue.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  // The address was bound with port 0, so the system picked the port, and getsockname reads it
  // back for the fillers and the client.
  socklen_t len = sizeof sa;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    // The fillers are non-blocking because those that find the queue full would otherwise hang in
    // connect.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    fillers.push_back(fd);
  }
  // The queue is full once a filler has been taken into it.
  ASSERT_TRUE(WaitUntil([&] {
    for (int fd : fillers) {
      pollfd p{fd, POLLOUT, 0};
      int error = -1;
      socklen_t size = sizeof error;
      // A failed connect also makes a socket writable, so POLLOUT alone proves nothing; only
      // SO_ERROR 0 along with it means that the filler is connected.
      if (::poll(&p, 1, 0) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return true;
    }
    return false;
  })) << "a filler connection to fill the accept queue";

  RecordedClient client(ntohs(sa.sin_port));
  // A short limit keeps the test quick; the attempt has to end through this timer, as the peer
  // neither refuses nor answers.
  client.socket.ConnectTimeoutMs = 1500;
  client.Connect();
  // The wait also ends on a connection, so an unexpected success fails at once and not after the
  // full patience.
  ASSERT_TRUE(WaitUntil([&] { return !client.errors.empty() || client.connects > 0; }));
  EXPECT_EQ(client.connects, 0);
  EXPECT_EQ(client.errors, std::vector<int>{10060});
  EXPECT_EQ(client.socket.OpenConnections(), 0);
  for (int fd : fillers) ::close(fd);
  ::close(listener);
}

// These errors are reported from inside SConnect, so no event loop runs here. The port is checked
// first, then the address, then the name is looked up; each call gets one step further than the
// last. Names under ".invalid" are reserved and do not resolve.
TEST(Sockets, SetUpErrorsOfTheConnect) {
  net::TSockets socket;
  std::vector<std::pair<int, std::string>> errors;
  socket.OnErrorOccurred = [&](net::TSockets&, int error, const std::string& text) { errors.emplace_back(error, text); };
  socket.IPAddr = "127.0.0.1";
  socket.SConnect();
  socket.Port = "5000";
  socket.IPAddr = "";
  socket.SConnect();
  socket.IPAddr = "no-such-host.invalid";
  socket.SConnect();
  EXPECT_EQ(errors, (std::vector<std::pair<int, std::string>>{{-1, " Sconnnect No Port Specified"},
                                                             {-2, "Sconnect No IP Address"},
                                                             {-3, "Sconnect Cannot convert host address"}}));
}

TEST(Sockets, HostNameIsResolvedAndItsAddressKept) {
  PracticeServer server(Script().Accept().ExpectEof());
  RecordedClient client(server.Port(), "localhost");
  client.Connect();
  // The address is known as soon as Connect returns, before the connection itself is made.
  EXPECT_EQ(net::ResolvedAddressText, "127.0.0.1");
  ASSERT_TRUE(client.WaitConnected());
  EXPECT_EQ(client.socket.GetLocalAddress(client.socket.SocketHandle), "127.0.0.1");
  client.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

// "@Leave:" and whatever else waits goes out before the connection ends,
// also when the server has stopped reading for a while.
TEST(Sockets, DataQueuedBeforeDisconnectIsSentToAServerThatStoppedReading) {
  std::string big;
  // Three million bytes are more than the socket buffers take while the server sleeps, so a large
  // part has to wait in the component's own queue. With "@Leave:" added, that makes 301 pieces of
  // up to 10000 bytes.
  for (int i = 0; big.size() < 3'000'000; ++i) big += "@Mess:Bob:line " + std::to_string(i) + "|";
  big += "@Leave:";
  PracticeServer server(Script().Accept().Sleep(1500).ExpectEof(big, 20), 4096);
  RecordedClient client(server.Port());
  client.socket.OnDataSend = [&](net::TSockets& s, int fd) {
    // The connect count doubles as a latch: it is 1 at the first write event and is raised to 2
    // there, so later write events do not queue the data again.
    if (client.connects != 1) return;
    ++client.connects;
    // Pieces of at most 10 KB, as commands and photo uploads go.
    for (std::size_t at = 0; at < big.size(); at += 10000) s.SetText2(fd, big.substr(at, 10000));
    EXPECT_GT(s.PendingBytes(fd), 0u) << "the server does not read: the rest waits";
    // The disconnect comes while bytes are still pending. The connection must therefore stay open
    // inside the component until the queue is empty, and only then does OpenConnections fall to 0.
    s.SDisconnect();
  };
  client.Connect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_TRUE(WaitUntil([&] { return client.socket.OpenConnections() == 0; }));
  EXPECT_EQ(client.closes, 0) << "no event for a connection the owner closed";
}

TEST(Sockets, FiftyConnectCloseCyclesLeaveNoDescriptorOpen) {
  PracticeServer server(Script().Repeat(50, Script().Accept().ExpectEof("@Leave:").Close()));
  RecordedClient client(server.Port());
  // Counted once server and client exist, so that only sockets left over from the cycles can raise
  // it.
  const int before = nettest::OpenSocketCount();
  for (int i = 0; i < 50; ++i) {
    // Reset so that the previous cycle's connection cannot pass for this one's.
    client.connects = 0;
    client.Connect();
    ASSERT_TRUE(client.WaitConnected()) << "cycle " << i;
    client.socket.SetText("@Leave:");
    client.socket.SDisconnect();
    // SDisconnect may return before "@Leave:" has left. The next cycle reuses the same object, so
    // it waits until the old connection is really gone.
    ASSERT_TRUE(WaitUntil([&] { return client.socket.OpenConnections() == 0; })) << "cycle " << i;
  }
  EXPECT_TRUE(WaitUntil([&] { return nettest::OpenSocketCount() <= before; }));
  EXPECT_EQ(nettest::OpenSocketCount(), before);
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(client.closes, 0);
  EXPECT_TRUE(client.errors.empty());
}

// Cancelling a connection still being made closes it; no late event comes.
TEST(Sockets, DisconnectWhileConnectingCancelsTheAttempt) {
  PracticeServer server(Script().Accept().ExpectEof());
  RecordedClient client(server.Port());
  client.Connect();
  // No event loop has run since Connect, so the owner has not yet been told of any connection.
  // With nothing queued there is nothing to wait for, and the count is 0 straight away.
  client.socket.SDisconnect();
  EXPECT_EQ(client.socket.OpenConnections(), 0);
  nettest::RunLoopFor(200);
  EXPECT_EQ(client.connects, 0);
  EXPECT_EQ(client.closes, 0);
  // The system may complete the handshake on its own, so the server still sees a connection, which
  // ends without data.
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

// Connected and idle, after a send that had to wait: the loop sleeps
// instead of being woken by a socket that is always writable.
TEST(Sockets, IdleConnectionDoesNotWakeTheLoop) {
  PracticeServer server(Script().Accept().Sleep(300).Expect("x|").ExpectEof());
  RecordedClient client(server.Port());
  client.Connect();
  ASSERT_TRUE(client.WaitConnected());
  client.socket.SetText("x|");
  // Watching for writability is needed only while bytes are pending, so the count of wake-ups
  // starts after the queue has emptied.
  ASSERT_TRUE(WaitUntil([&] { return client.socket.PendingBytes(client.socket.SocketHandle) == 0; }))
      << "the send to leave";
  int wakeUps = 0;
  auto* dispatcher = QAbstractEventDispatcher::instance();
  auto counter = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
  nettest::RunLoopFor(300);
  QObject::disconnect(counter);
  // A few wake-ups come from the test's own timers. A write watch left on would wake the loop
  // without pause, far beyond 20 times in 300 ms.
  EXPECT_LT(wakeUps, 20);
  client.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

TEST(Sockets, NoSocketMeansNothingSentOrRead) {
  net::TSockets socket;
  // The -1 differs from 0, which would mean that the text is queued and will go out later.
  EXPECT_EQ(socket.SetText("x|"), -1);
  EXPECT_EQ(socket.GetText(), "");
  char buffer[4];
  int length = 4;
  // Descriptor 3 may well be open in this process, but this object did not open it, so the call is
  // refused.
  EXPECT_EQ(socket.SReceive(3, buffer, length), -1);
}

}  // namespace
