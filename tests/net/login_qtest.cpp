// The login against the practice server's login desk, over a loopback
// socket: the bytes the client sends, the session's first requests, the
// answers that send the user back or end the program, and connections that
// end in the middle of the exchange.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>

#include "net/ConnectDlg.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Sockets.h"
#include "net/support/LoginFixture.h"
#include "net/support/PracticeServer.h"
#include "net/support/ServerProcess.h"
#include "support/Patience.h"

using namespace net;
using nettest::WaitUntil;

namespace {

using Strings = std::vector<std::string>;

// tests/server/login_desk.py on an accounts file, for one connection.
class LoginDesk {
 public:
  explicit LoginDesk(const std::string& config) {
    const std::string accounts = server_.Write("accounts.json", config);
    server_.Start("login_desk.py",
                  {"--accounts", QString::fromStdString(accounts), "--transcript",
                   QString::fromStdString(server_.Path("transcript.json")), "--max-seconds", testsupport::kServerSeconds},
                  "game");
  }
  int Port() const { return server_.Port(); }
  int Finish() { return server_.Finish(); }
  // The client's messages in order, as the desk wrote them down.
  std::string Transcript() const { return server_.Read("transcript.json"); }

 private:
  nettest::ServerProcess server_;
};

const char* kAccounts = R"("accounts": {"Me": {"password": "pw"}, "Pending": {"password": "pw", "id": "123456"},
                          "Again": {"password": "pw", "again": 1}, "Twice": {"password": "pw", "again": 5},
                          "Mail": {"password": "pw", "codes": [10, 0]}, "Gone": {"password": "pw", "codes": [9]},
                          "Odd": {"password": "pw", "codes": [-5]}, "Busy": {"password": "pw", "codes": [4, 0]}})";

std::string Config(const std::string& cut = "") {
  std::string out = std::string("{\"version\": 20, ") + kAccounts;
  if (!cut.empty()) out += ", \"cut\": " + cut;
  return out + "}";
}

}  // namespace

class LoginOverSocketTest : public testing_support::LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    closes = 0;
    errors = 0;
    Connected = 0;
    NetInitialization();
    Outgoing.Command = [this](const std::string& t) {
      rec.sent.push_back(t);
      SendCommand(t);
    };
    Outgoing.Raw = [this](const std::string& t) {
      rec.sent.push_back("raw " + t);
      SendRaw(t);
    };
    QueueOps = ServerQueueOps{};
    QueueOps.DispatchServerMessage = [](const std::string& m) { DispatchServerMessage(m); };
    LoginUi.ServerSocketOpen = [] { return ServerSocket && ServerSocket->SocketHandle != -1; };
    LoginUi.CloseServerSocket = [this] {
      rec.calls.push_back("CloseServerSocket");
      ServerSocket->SDisconnect();
    };
    LoginUi.TraceMessage = [](const std::string& line) { net::TraceMessage(line); };
    // The trace as an operator sees it, every line shown.
    trace = std::make_unique<TConnectDlg>();
    trace->CheckBox1->setChecked(true);
    trace->CheckBox2->setChecked(true);
    ConnectDlg = trace.get();
    OperatorLevel = 1;

    socket.IPAddr = "127.0.0.1";
    socket.OnSessionConnected = [](TSockets& s, int fd) {
      s.SocketHandle = fd;
      Connected = 1;
      LocalAddress = s.GetLocalAddress(fd).substr(0, kLocalAddressMax);
      ResetReceiveState();
      SendLogin();
      // A login starts without a level; the server grants it during the
      // session, and the trace shows from then on.
      OperatorLevel = 1;
    };
    socket.OnDataAvailable = [](TSockets&, int) { ServerDataAvailable(); };
    // As the board window's handler: a failed connection is not connected.
    socket.OnErrorOccurred = [this](TSockets&, int, const std::string&) {
      ++errors;
      Connected = 0;
    };
    socket.OnSessionClosed = [this](TSockets& s, int) {
      ++closes;
      Connected = 0;
      s.SDisconnect();
    };
    ServerSocket = &socket;
  }
  void TearDown() override {
    socket.SDisconnect();
    ServerSocket = nullptr;
    ConnectDlg = nullptr;
    trace.reset();
    OperatorLevel = 0;
    NetInitialization();
    QueueOps = ServerQueueOps{};
    LoginTest::TearDown();
  }
  void Connect(const LoginDesk& desk, const std::string& nickname) {
    LoginName = nickname;
    lobby::Nickname = nickname;
    socket.Port = std::to_string(desk.Port());
    socket.SConnect();
  }
  std::string Traced() const { return trace->Memo1->toPlainText().toStdString(); }

  TSockets socket;
  std::unique_ptr<TConnectDlg> trace;
  int closes = 0;
  int errors = 0;
};

TEST_F(LoginOverSocketTest, AcceptedLoginSendsThePartsBytesAndStartsTheSessionOnce) {
  LoginDesk desk(Config(R"({"after": "session", "how": "close"})"));
  ASSERT_GT(desk.Port(), 0);
  Connect(desk, "Me");
  ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
  EXPECT_EQ(desk.Finish(), 0);
  const std::string info = ClientInformation();
  EXPECT_EQ(desk.Transcript(), "{\"received\": [\"@Ver:40032\", \"@New:Me:**:" + info +
                                   ":127.0.0.1\", \"@Ask\", \"@Dispo:\", \"@See:\", \"@Match:Me\", "
                                   "\"@GetInfo:Me\"]}");
  EXPECT_TRUE(SessionStarted());
  EXPECT_EQ(engine::Game.ProtocolVersion, 20);
  EXPECT_EQ(rec.Count("UpdateLobbyControls"), 1);
  // The lists the session asked for have arrived.
  EXPECT_EQ(lobby::AllPlayers.Size(), 8u);
  EXPECT_TRUE(lobby::LiveMatches.empty());
  EXPECT_TRUE(lobby::UnfinishedMatches.empty());
  EXPECT_EQ(CardInfoText, "Me:texte:M::1500:0:TTFFT:FR");
  // The trace never shows the password.
  const std::string traced = Traced();
  EXPECT_EQ(traced.find("@New:"), std::string::npos) << traced;
  EXPECT_EQ(traced.find(":pw:"), std::string::npos) << traced;
  EXPECT_NE(traced.find("S: @See:|"), std::string::npos);
}

TEST_F(LoginOverSocketTest, RefusedLoginsGoBackOrEndTheProgram) {
  struct Case {
    std::string Nickname;
    Strings Boxes;
    std::string LastCall;
  };
  const std::vector<Case> cases = {
      {"Nobody", {}, "ShowWelcome"},           // no account: the sign-up screens
      {"Gone", {}, "CloseBoardWindow"},        // 9: the program ends, no message
      {"Odd", {}, "CloseBoardWindow"},         // unknown code: the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Nickname);
    TearDown();
    SetUp();
    LoginDesk desk(Config());
    Connect(desk, c.Nickname);
    ASSERT_TRUE(WaitUntil([&] { return Connected == 0 && !rec.calls.empty(); }));
    // The desk sees "@Leave:" (sent without a bar), then the end.
    EXPECT_EQ(desk.Finish(), 0);
    EXPECT_NE(desk.Transcript().find("\"@Leave:\"]"), std::string::npos) << desk.Transcript();
    EXPECT_EQ(rec.calls.back(), c.LastCall);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(closes, 0);  // left by us: no loss of the connection
  }
}

TEST_F(LoginOverSocketTest, WrongPasswordShowsItsMessageAndGoesBack) {
  LoginDesk desk(Config());
  LoginPassword = "nope";
  Connect(desk, "Me");
  ASSERT_TRUE(WaitUntil([&] { return !rec.boxes.empty(); }));
  EXPECT_EQ(rec.boxes[0].Text, "m203");
  ASSERT_TRUE(WaitUntil([&] { return Connected == 0; }));
  EXPECT_EQ(desk.Finish(), 0);
  EXPECT_EQ(rec.calls, (Strings{"EnableCancelButton 1", "EnableConnectionPage", "CloseServerSocket"}));
}

TEST_F(LoginOverSocketTest, LoginAgainAndIdentificationOverTheWire) {
  {
    LoginDesk desk(Config(R"({"after": "session", "how": "close"})"));
    Connect(desk, "Again");
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    EXPECT_TRUE(SessionStarted());
    const std::string t = desk.Transcript();
    const std::string login = "\"@New:Again:**:" + ClientInformation() + ":127.0.0.1\"";
    EXPECT_NE(t.find(login + ", " + login + ", \"@Ask\""), std::string::npos) << t;
    // The login asked again is traced with its password masked.
    const std::string traced = Traced();
    EXPECT_NE(traced.find("S: @New:Again:**:"), std::string::npos) << traced;
    EXPECT_EQ(traced.find(":pw:"), std::string::npos) << traced;
  }
  TearDown();
  SetUp();
  {
    // A server that keeps asking gets the password twice, no more.
    LoginDesk desk(Config());
    Connect(desk, "Twice");
    ASSERT_TRUE(WaitUntil([&] { return Connected == 0 && !rec.calls.empty(); }));
    EXPECT_EQ(desk.Finish(), 0);
    const std::string t = desk.Transcript();
    std::size_t logins = 0;
    for (std::size_t at = t.find("@New:"); at != std::string::npos; at = t.find("@New:", at + 1)) ++logins;
    EXPECT_EQ(logins, 2u) << t;
  }
  TearDown();
  SetUp();
  {
    verification = "123456";
    LoginDesk desk(Config(R"({"after": "session", "how": "close"})"));
    Connect(desk, "Pending");
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
    EXPECT_TRUE(SessionStarted()) << desk.Transcript() << " " << ::testing::PrintToString(rec.calls);
    EXPECT_NE(desk.Transcript().find("\"@Id:Pending:******\""), std::string::npos) << desk.Transcript();
    EXPECT_EQ(Traced().find("123456"), std::string::npos);
  }
}

TEST_F(LoginOverSocketTest, MailAndMessageCodesKeepTheConnection) {
  LoginDesk desk(Config(R"({"after": "session", "how": "close"})"));
  rec.answers = {2};
  Connect(desk, "Mail");
  ASSERT_TRUE(WaitUntil([&] { return closes == 1; }));
  // "Err:10" is asked about only once the unfinished matches are in.
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0], (testing_support::Box{"m208", 3}));
  EXPECT_TRUE(SessionStarted());
}

TEST_F(LoginOverSocketTest, AConnectionEndingAtAnyStageLeavesNoHalfLogin) {
  const Strings stages = {"accept", "ver", "new"};
  const Strings hows = {"close", "reset", "partial"};
  for (const std::string& stage : stages) {
    for (const std::string& how : hows) {
      SCOPED_TRACE(stage + " " + how);
      TearDown();
      SetUp();
      LoginDesk desk(Config(R"({"after": ")" + stage + R"(", "how": ")" + how + R"("})"));
      Connect(desk, "Busy");
      // A reset that comes with the connection may fail the connect instead.
      ASSERT_TRUE(WaitUntil([&] { return closes + errors > 0 && Connected == 0 && ControlRing.Empty(); }));
      EXPECT_LE(closes, 1);
      EXPECT_EQ(Connected, 0);
      // "new" here is the desk's "#Err:4|#Err:0|": the session started
      // before the end; earlier ends leave it unstarted, and nothing of a
      // half message is dispatched.
      EXPECT_EQ(SessionStarted(), stage == "new");
      EXPECT_EQ(lobby::AllPlayers.Size(), 0u);
      EXPECT_TRUE(ControlRing.Empty());
      ResetLogin();
      EXPECT_FALSE(SessionStarted());
    }
  }
}

TEST_F(LoginOverSocketTest, ALostConnectionForgetsTheSessionSoTheNextStartsClean) {
  // The board window's own handlers this time.
  BindServerSocket(socket);
  LoginDesk desk(Config(R"({"after": "session", "how": "reset"})"));
  LoginName = lobby::Nickname = "Me";
  socket.Port = std::to_string(desk.Port());
  socket.SConnect();
  ASSERT_TRUE(WaitUntil([] { return Connected == 1; }));
  SendLogin();
  ASSERT_TRUE(WaitUntil([] { return Connected == 0 && ControlRing.Empty(); }));
  EXPECT_EQ(desk.Finish(), 0);
  EXPECT_NE(desk.Transcript().find("\"@GetInfo:Me\""), std::string::npos);  // the session did start
  EXPECT_EQ(rec.Count("UpdateLobbyControls"), 1);
  EXPECT_FALSE(SessionStarted());
  EXPECT_EQ(lobby::AllPlayers.Size(), 0u);
  // A timer of that login finds nothing to give up.
  rec.calls.clear();
  for (auto& due : timers) due();
  EXPECT_TRUE(rec.calls.empty());
}
