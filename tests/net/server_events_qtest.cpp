// The server socket's events as the board window handles them: the
// connection, its data, and its loss by close, reset or failure.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>

#include "engine/GameState.h"
#include "engine/Messages.h"
#include "engine/Operations.h"
#include "lobby/base/Players.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "net/support/PracticeServer.h"

namespace {

using Lines = std::vector<std::string>;
using nettest::PracticeServer;
using nettest::Script;
using nettest::WaitUntil;

// Runs a real client socket against a scripted server on the local machine, while the hooks into
// the engine and the lobby only record their calls. The events arrive through the event loop, so
// tests wait with WaitUntil before they check anything.
class ServerEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    net::NetInitialization();
    net::QueueOps = {};
    net::QueueOps.DispatchServerMessage = [this](const std::string& m) { dispatched.push_back(m); };
    net::SocketOps = {};
    net::SocketOps.CloseLobby = [this](int result) { lobbyResults.push_back(result); };
    net::SocketOps.ResetConnectionPage = [this] { ++pageResets; };
    engine::Ops.RunMessageBox = [this](const std::string& text, int kind) {
      boxes.push_back(text + "/" + std::to_string(kind));
      return 1;
    };
    engine::Ops.LobbyVisible = [this] { return lobbyVisible; };
    engine::Ops.CloseBoardWindow = [this] { ++boardCloses; };
    engine::MsgTable[net::kMsgConnectionLost] = "Connexion perdue";
    engine::Game = engine::GameState{};
    net::Connected = 0;
    // Starts as if a connection attempt were under way, so that a test can see the flag drop on
    // success or failure.
    net::Connecting = true;
    trace.CheckBox3->setChecked(true);
    net::ConnectDlg = &trace;
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, the 0 would become part of the \xE0 escape. The lists are filled so that emptying
    // them can be seen.
    lobby::LiveMatches = {"1: Ann/Bob >0\xE0" "0[5]"};
    lobby::UnfinishedMatches = {"7: Bob >1\xE0" "2[5]"};
    lobby::RankingLines = {"1 Ann"};
  }
  // The hooks capture this fixture and ConnectDlg points to its member, so these globals are
  // cleared before the fixture is destroyed.
  void TearDown() override {
    net::ConnectDlg = nullptr;
    engine::Ops = engine::EngineOps{};
    net::SocketOps = {};
    net::ServerSocket = nullptr;
  }
  void Connect(int port) {
    net::BindServerSocket(socket);
    socket.IPAddr = "127.0.0.1";
    socket.Port = std::to_string(port);
    socket.SConnect();
  }

  net::TSockets socket;
  net::TConnectDlg trace;
  Lines dispatched, boxes;
  std::vector<int> lobbyResults;
  int pageResets = 0, boardCloses = 0;
  bool lobbyVisible = true;
};

TEST_F(ServerEvents, LossAfterAPartialMessageShowsMessage70OnceAndEmptiesEverything) {
  struct Case {
    const char* name;
    bool reset;
    Lines errors;
  };
  const Case cases[] = {
      {"closed by the server", false, {}},
      {"reset by the server", true, {"Master Socket :Connection reset by peer in GetText (Recv) Socket:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // SetUp does not touch the recorders, so the second case would otherwise still see the first
    // one's results.
    dispatched.clear();
    boxes.clear();
    lobbyResults.clear();
    pageResets = 0;
    trace.Memo2->clear();
    Script script;
    // One complete message, then one without its closing '|'. The pause lets the client read both
    // first, since a reset can discard data that is still unread.
    script.Accept().Send("#Ver:20|#Add:Jo").Sleep(100);
    if (c.reset) {
      script.Reset();
    } else {
      script.Close();
    }
    PracticeServer server(script);
    Connect(server.Port());
    ASSERT_TRUE(WaitUntil([&] { return net::Connected == 1; }));
    EXPECT_EQ(socket.SocketHandle >= 0, true);
    EXPECT_EQ(net::LocalAddress, "127.0.0.1");
    ASSERT_TRUE(WaitUntil([&] { return !lobbyResults.empty(); }));
    // Keeps the loop running after the first notice, so that a second one would have time to show
    // up and fail the checks.
    nettest::RunLoopFor(200);
    EXPECT_EQ(server.Finish(), 0) << server.Errors();

    EXPECT_EQ(dispatched, Lines{"Ver:20"}) << "the partial message is never dispatched";
    EXPECT_EQ(boxes, Lines{"Connexion perdue/4"});
    EXPECT_EQ(lobbyResults, std::vector<int>{net::kLobbyResultConnectionLost});
    EXPECT_EQ(pageResets, 1);
    EXPECT_EQ(net::Connected, 0);
    EXPECT_FALSE(net::Connecting);
    EXPECT_EQ(socket.SocketHandle, -1);
    EXPECT_EQ(socket.OpenConnections(), 0);
    EXPECT_TRUE(lobby::LiveMatches.empty());
    EXPECT_TRUE(lobby::UnfinishedMatches.empty());
    EXPECT_TRUE(lobby::RankingLines.empty());
    EXPECT_TRUE(net::PendingReceiveText.empty());
    Lines errors;
    for (const QString& line : trace.Memo2->toPlainText().split('\n'))
      if (!line.isEmpty()) errors.push_back(line.left(line.lastIndexOf(':') + 1).toStdString());
    EXPECT_EQ(errors, c.errors);
  }
}

TEST_F(ServerEvents, LossWithoutTheLobbyClosesTheBoardWindowAndEndsMatchMode) {
  // With the lobby hidden the loss must take the other branch: the board window closes and
  // CloseLobby is not called. Side and spectator flag are set first so that their reset is
  // visible.
  lobbyVisible = false;
  engine::Game.RemoteSide = engine::kBlack;
  engine::Game.Spectator = true;
  PracticeServer server(Script().Accept().Close());
  Connect(server.Port());
  ASSERT_TRUE(WaitUntil([&] { return boardCloses == 1; }));
  EXPECT_TRUE(lobbyResults.empty());
  EXPECT_EQ(engine::Game.RemoteSide, engine::kNoSide);
  EXPECT_FALSE(engine::Game.Spectator);
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
}

TEST_F(ServerEvents, FailedConnectionEndsTheWaitWithoutTheLossNotice) {
  Connect(nettest::UnusedPort());
  ASSERT_TRUE(WaitUntil([&] { return !net::Connecting; }));
  // Allows time for a late loss notice; a connection that never stood must not report one.
  nettest::RunLoopFor(100);
  EXPECT_EQ(net::Connected, 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(lobbyResults.empty());
  EXPECT_NE(trace.Memo2->toPlainText().indexOf("Master Socket :Connection refused in SConnect"), -1);
}

TEST_F(ServerEvents, NextConnectionStartsClean) {
  // The first connection ends inside "#Add:Jo". If that remainder were kept, the next data would
  // complete it to "#Add:Jon:Ann|", and "n:Ann" would never reach the game ring.
  PracticeServer server(Script().Accept().Send("#Add:Jo").Close().Accept().Send("n:Ann|#Ver:20|").Close());
  Connect(server.Port());
  ASSERT_TRUE(WaitUntil([&] { return lobbyResults.size() == 1; }));
  socket.SConnect();
  ASSERT_TRUE(WaitUntil([&] { return lobbyResults.size() == 2; }));
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(dispatched, Lines{"Ver:20"});
  // The text without '#' goes to the game ring, while "#Ver:20|" goes to the dispatcher with its
  // '#' removed.
  ASSERT_EQ(net::GameRing.Size(), 1u);
  EXPECT_EQ(net::GameRing[0], "n:Ann");
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ServerEvents, InstalledClientJoinsTheDispatcherAndTheBuildersToTheTransport) {
  net::InstallNetworkClient();
  engine::Game.OpponentName = "Quillmarble";
  net::Outgoing.Command("double");
  // No server is connected here, and the command turns up in this side's own game ring.
  ASSERT_EQ(net::GameRing.Size(), 1u);
  EXPECT_EQ(net::GameRing[0], "double");
  net::ReceiveServerData("#V:|");  // ignored by the dispatcher, traced nowhere
  EXPECT_TRUE(net::ControlRing.Empty());
  // TearDown leaves these two alone, so the installed client is taken out here.
  net::QueueOps = {};
  net::Outgoing = {};
}

}  // namespace
