// The control queue: batches under the time budget, the drain of what is
// left, nested loops, re-entrant sends and a server faster than us.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>

#include <thread>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "net/Commands.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/ServerProtocol.h"
#include "net/support/PracticeServer.h"
#include "net/support/ServerLink.h"
#include "platform/Text.h"

namespace {

using Lines = std::vector<std::string>;
using nettest::WaitUntil;

class ServerQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    net::NetInitialization();
    net::QueueOps = {};
    net::OperatorLevel = 1;
    engine::Game = engine::GameState{};
    trace.CheckBox1->setChecked(true);
    trace.CheckBox2->setChecked(true);
    net::ConnectDlg = &trace;
  }
  void TearDown() override {
    net::ConnectDlg = nullptr;
    net::OperatorLevel = 0;
    net::QueueOps = {};
  }
  // Dispatches recorded in order; each one takes `ms` on a clock of our own.
  void SlowFakeDispatcher(int ms) {
    net::QueueOps.TickCount = [this] { return clock; };
    net::QueueOps.DispatchServerMessage = [this, ms](const std::string& m) {
      dispatched.push_back(m);
      clock += ms;
    };
  }
  static std::string Messages(int count, std::vector<std::string>* expected = nullptr) {
    std::string stream;
    for (int i = 0; i < count; ++i) {
      stream += "#N:" + std::to_string(i) + "|";
      if (expected) expected->push_back("N:" + std::to_string(i));
    }
    return stream;
  }
  // The number of dispatches between two "-" lines of the trace.
  std::vector<int> Batches() const {
    std::vector<int> sizes{0};
    for (const QString& line : trace.Memo1->toPlainText().split('\n')) {
      if (line == "-") {
        sizes.push_back(0);
      } else if (line.contains(" #")) {
        ++sizes.back();
      }
    }
    return sizes;
  }

  net::TConnectDlg trace;
  Lines dispatched;
  std::int64_t clock = 0;
};

TEST_F(ServerQueue, FiveHundredMessagesInOneReadGoInBudgetBatchesAndAllOnce) {
  SlowFakeDispatcher(10);
  trace.CheckBox2->setChecked(false);  // only the "-" lines
  std::vector<std::size_t> batchEnds;
  net::QueueOps.RefreshLobbyControls = [&] { batchEnds.push_back(dispatched.size()); };
  Lines expected;
  net::ReceiveServerData(Messages(500, &expected));
  // 26 at a time (the 26th passes 250 ms); the loop drains the rest.
  EXPECT_EQ(dispatched.size(), 26u);
  ASSERT_TRUE(WaitUntil([&] { return dispatched.size() >= 500 && !batchEnds.empty() && batchEnds.back() >= 500; }))
      << "the batch with the last message to end";
  EXPECT_EQ(dispatched, expected);
  ASSERT_EQ(batchEnds.size(), 20u);
  for (std::size_t i = 0; i < batchEnds.size(); ++i) EXPECT_EQ(batchEnds[i], std::min<std::size_t>(26 * (i + 1), 500));
  EXPECT_EQ(trace.Memo1->toPlainText().count('-'), 19);
}

TEST_F(ServerQueue, DrainGoesOnInsideANestedLoopWithoutRunningAnEntryTwice) {
  SlowFakeDispatcher(10);
  int depth = 0;
  int deepest = 0;
  net::QueueOps.DispatchServerMessage = [&](const std::string& m) {
    dispatched.push_back(m);
    clock += 10;
    ++depth;
    deepest = std::max(deepest, depth);
    if (m == "N:3") {
      // A handler that waits on the loop, as a modal box or a relay wait does.
      QEventLoop loop;
      QTimer poll;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dispatched.size() == 500) loop.quit();
      });
      poll.start(5);
      QTimer::singleShot(testsupport::kPatienceMs, &loop, [&] {
        ADD_FAILURE() << "the nested loop waited " << testsupport::kPatienceMs / 1000 << " s for the drain";
        loop.quit();
      });
      loop.exec();
    }
    --depth;
  };
  Lines expected;
  net::ReceiveServerData(Messages(500, &expected));
  ASSERT_TRUE(WaitUntil([&] { return dispatched.size() == 500; }));
  EXPECT_EQ(dispatched, expected);
  EXPECT_EQ(deepest, 2);
}

// A handler that waits on the loop for a later message (as the match start
// waits for "GetS:") gets it, also when it was dispatched in the middle of a
// long read.
TEST_F(ServerQueue, HandlerWaitingOnTheLoopSeesTheMessagesThatFollow) {
  std::string burst = "#Play:Bob:5:12:1$|";
  for (int i = 0; i < 300; ++i) burst += "#Add:P" + std::to_string(i) + ":1500/1:M TFR|";
  nettest::PracticeServer server(
      nettest::Script().Accept().Send(burst).Sleep(200).Send("#GetS:17|").Expect("done|").ExpectEof());
  nettest::ServerLink link(server.Port());
  bool sessionCame = false;
  bool waitEndedBySession = false;
  net::QueueOps.DispatchServerMessage = [&](const std::string& m) {
    dispatched.push_back(m);
    if (m.starts_with("GetS:")) sessionCame = true;
    if (m.starts_with("Play:")) waitEndedBySession = WaitUntil([&] { return sessionCame; });
  };
  ASSERT_TRUE(WaitUntil([&] { return dispatched.size() == 302; }));
  EXPECT_TRUE(waitEndedBySession);
  EXPECT_EQ(dispatched.back(), "GetS:17");
  net::SendRaw("done|");
  link.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

TEST_F(ServerQueue, RefreshSortsAndTimersFollowHowTheBatchEnded) {
  struct Case {
    const char* name;
    int messages;
    int msEach;
    bool resort;
    int refreshes, sorts, timers;
    bool resortAfter;
  };
  const Case cases[] = {
      {"emptied within the budget", 3, 1, true, 1, 1, 1, false},
      {"no re-sort asked", 3, 1, false, 1, 0, 1, false},
      {"budget ends with entries left", 30, 10, true, 1, 0, 0, true},
      {"last entry ends the budget", 26, 10, true, 1, 1, 0, false},
      {"nothing queued", 0, 1, true, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net::NetInitialization();
    int refreshes = 0, sorts = 0, timers = 0;
    SlowFakeDispatcher(c.msEach);
    net::QueueOps.RefreshLobbyControls = [&] { ++refreshes; };
    net::QueueOps.SortPlayers = [&] { ++sorts; };
    net::QueueOps.SortChatPlayers = [&] { ++sorts; };
    net::QueueOps.ArmRefreshTimers = [&] { ++timers; };
    for (int i = 0; i < c.messages; ++i) net::ControlRing.Store("N:" + std::to_string(i));
    net::ResortPlayers = c.resort;
    net::ProcessServerQueue();
    EXPECT_EQ(refreshes, c.refreshes);
    EXPECT_EQ(sorts, c.sorts);
    EXPECT_EQ(timers, c.timers);
    EXPECT_EQ(net::ResortPlayers, c.resortAfter);
    net::QueueOps.RefreshLobbyControls = [] {};
    net::ControlRing.Clear();
  }
}

TEST_F(ServerQueue, ExceptionInADispatchDoesNotStopTheQueue) {
  trace.CheckBox3->setChecked(true);
  net::QueueOps.DispatchServerMessage = [this](const std::string& m) {
    if (m == "bad") throw std::runtime_error("boom");
    dispatched.push_back(m);
  };
  net::ReceiveServerData("#a|#bad|#c|");
  EXPECT_EQ(dispatched, (Lines{"a", "c"}));
  EXPECT_NE(trace.Memo2->toPlainText().indexOf("##Except :boom"), -1);
}

// Against the practice server, in real time: a slow dispatcher, a flood of
// answers sent from inside dispatches, and a server that outruns us.
TEST_F(ServerQueue, SlowDispatcherGetsEveryMessageOnceInOrderFromTheSocket) {
  Lines expected;
  const std::string stream = Messages(500, &expected);
  nettest::PracticeServer server(nettest::Script().Accept().Send(stream, 700, 5).Expect("done|").ExpectEof());
  nettest::ServerLink link(server.Port());
  net::QueueOps.DispatchServerMessage = [this](const std::string& m) {
    dispatched.push_back(m);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  };
  ASSERT_TRUE(WaitUntil([&] { return dispatched.size() >= 500; }));
  net::SendRaw("done|");
  link.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(dispatched, expected);
}

TEST_F(ServerQueue, AnswersSentFromDispatchesKeepTheirOrderAndDoNotNest) {
  std::string answers;
  std::string stream;
  for (int i = 0; i < 500; ++i) {
    stream += "#Ping:X:" + std::to_string(i) + "|";
    answers += "@STo:X:#PingR:Ann:" + std::to_string(i) + "|";
  }
  nettest::PracticeServer server(nettest::Script().Accept().Send(stream, 1000).Expect(answers).ExpectEof());
  nettest::ServerLink link(server.Port());
  int depth = 0, deepest = 0, count = 0;
  net::QueueOps.DispatchServerMessage = [&](const std::string& m) {
    ++depth;
    deepest = std::max(deepest, depth);
    // Each answer reads what waits on the socket before it writes.
    net::SendRaw("@STo:X:#PingR:Ann:" + m.substr(7) + "|");
    ++count;
    --depth;
  };
  ASSERT_TRUE(WaitUntil([&] { return count == 500; }));
  link.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(deepest, 1);
}

// The server answers "@GetS:" after a pause. The wait for that answer sleeps
// on the loop until the answer's read wakes it: it never turns the loop
// without waiting (which would keep a processor busy for up to 15 s).
TEST_F(ServerQueue, TheWaitForTheOpponentsSessionSleepsUntilTheAnswer) {
  nettest::PracticeServer server(nettest::Script().Accept().Sleep(600).Send("#GetS:77|").ExpectEof());
  nettest::ServerLink link(server.Port());
  ASSERT_TRUE(link.WaitReady());
  net::QueueOps.DispatchServerMessage = [](const std::string& m) {
    if (m.starts_with("GetS:")) net::OpponentSessionId = m.substr(5);
  };
  const engine::EngineOps saved = engine::Ops;
  int busyTurns = 0;
  engine::Ops.PumpMessages = [&] {
    ++busyTurns;
    QCoreApplication::processEvents();
  };
  engine::Game.OpponentName = "Bob";
  engine::Game.RemoteSide = engine::kBlack;
  net::PurgeDone = true;
  net::RequestOpponentSession();
  engine::Ops = saved;
  EXPECT_EQ(net::OpponentSessionId, "77");
  EXPECT_EQ(busyTurns, 0);
  link.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

// Every dispatch answers, and every answer first files what waits on the
// socket: the queue would grow a read at a time. Past its limit the rest is
// left in the network until the queue is worked down.
TEST_F(ServerQueue, ServerFasterThanTheDispatcherIsHeldInTheNetwork) {
  Lines expected;
  const std::string stream = Messages(20000, &expected);
  std::string answers;
  for (int i = 0; i < 20000; ++i) answers += "a|";
  nettest::PracticeServer server(nettest::Script().Accept().Send(stream).Expect(answers, 30).ExpectEof());
  nettest::ServerLink link(server.Port());
  std::size_t largest = 0;
  bool held = false;
  net::QueueOps.DispatchServerMessage = [&](const std::string& m) {
    dispatched.push_back(m);
    net::SendRaw("a|");
    largest = std::max(largest, net::ControlRing.Size());
    held = held || link.socket.ReadingHeld(link.socket.SocketHandle);
  };
  ASSERT_TRUE(WaitUntil([&] { return dispatched.size() >= 20000; })) << dispatched.size();
  link.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(dispatched, expected);
  EXPECT_TRUE(held);
  EXPECT_LE(largest, net::kControlBacklogMax + net::kGetTextMax / 3);
}

}  // namespace
