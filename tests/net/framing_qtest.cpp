// The framing of the protocol, byte for byte: the receive path's cutting and
// filing, and the send path against the practice server, with the trace.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>

#include "engine/GameState.h"
#include "net/ConnectDlg.h"
#include "net/Connection.h"
#include "net/ServerProtocol.h"
#include "net/support/PracticeServer.h"
#include "net/support/ServerLink.h"
#include "platform/Text.h"

namespace {

using Lines = std::vector<std::string>;

// Incoming text is observed in three places: control and chat messages in dispatched, game
// messages in net::GameRing, and the trace in the dialog's memos. The net state is global, so
// SetUp resets it for each test.
class Framing : public ::testing::Test {
 protected:
  void SetUp() override {
    net::NetInitialization();
    net::QueueOps = {};
    net::QueueOps.DispatchServerMessage = [this](const std::string& m) { dispatched.push_back(m); };
    // A clock fixed at 0 keeps the results independent of when the test runs.
    net::QueueOps.TickCount = [] { return std::int64_t{0}; };
    // Both counters are global and the tests expect exact values, so they have to start from 0.
    net::DroppedServerMessages = 0;
    net::GameRingOverflows = 0;
    net::OpponentSessionId.clear();
    net::OperatorLevel = 1;
    engine::Game = engine::GameState{};
    trace = std::make_unique<net::TConnectDlg>();
    trace->CheckBox1->setChecked(true);
    trace->CheckBox2->setChecked(true);
    trace->CheckBox3->setChecked(true);
    net::ConnectDlg = trace.get();
  }
  void TearDown() override {
    // The global pointer is cleared here because the fixture destroys the dialog it points to
    // after TearDown.
    net::ConnectDlg = nullptr;
    net::OperatorLevel = 0;
    engine::Game = engine::GameState{};
  }
  // Copies the entries by index and leaves the ring as it is.
  static Lines GameEntries() {
    Lines out;
    for (std::size_t i = 0; i < net::GameRing.Size(); ++i) out.push_back(net::GameRing[i]);
    return out;
  }
  Lines TraceLines() const {
    Lines out;
    // An empty memo still splits into one empty string; skipping it gives an empty list.
    for (const QString& line : trace->Memo1->toPlainText().split('\n'))
      if (!line.isEmpty()) out.push_back(platform::FromQString(line));
    return out;
  }

  Lines dispatched;
  std::unique_ptr<net::TConnectDlg> trace;
};

TEST_F(Framing, ReadsAreCutAtTheBarAndFiledByTheirFirstCharacter) {
  const std::string long300(300, 'x');
  struct Case {
    const char* name;
    Lines reads;
    Lines control;
    Lines game;
  };
  // In "#A:1||>x|y|" the first piece loses its # and is dispatched as "A:1", the empty piece
  // vanishes, ">x" is dispatched with its mark, and "y" goes to the game ring. The limit of 255
  // does not count the # of a control message but does count the > of a chat line, which leaves
  // 254 characters of text.
  const Case cases[] = {
      {"control split over two reads", {"#Ad", "d:Joe:1500/10:M TFR|"}, {"Add:Joe:1500/10:M TFR"}, {}},
      {"game message split over two reads", {"Ad", "d:Joe:1500/10:M TFR|"}, {}, {"Add:Joe:1500/10:M TFR"}},
      {"empty piece skipped, chat kept whole", {"#A:1||>x|y|"}, {"A:1", ">x"}, {"y"}},
      {"control cut to 255 after the #", {"#" + long300 + "|"}, {long300.substr(0, 255)}, {}},
      {"chat line cut to 255", {">" + long300 + "|"}, {">" + long300.substr(0, 254)}, {}},
      {"cut also when split", {"#" + long300.substr(0, 200), long300.substr(200) + "|#B|"}, {long300.substr(0, 255), "B"}, {}},
      {"game payload kept byte for byte", {"2 (%1|", "accept|\xE0\x81\xA6|"}, {}, {"2 (%1", "accept", "\xE0\x81\xA6"}},
      {"a bare # is an empty control entry", {"#|"}, {""}, {}},
      {"only bars", {"||||"}, {}, {}},
      {"tail without bar waits", {"#Ver:20|#Err:"}, {"Ver:20"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the ring and any unfinished message of the case before; dispatched belongs to the
    // fixture and is emptied separately.
    net::NetInitialization();
    dispatched.clear();
    for (const std::string& read : c.reads) net::ReceiveServerData(read);
    EXPECT_EQ(dispatched, c.control);
    EXPECT_EQ(GameEntries(), c.game);
  }
}

TEST_F(Framing, PartialMessageIsBoundedAndDroppedWhenTooLong) {
  // A game "message" that never ends: memory stays bounded, and once its bar
  // comes it is dropped (and said so), the next message is whole.
  const std::string mebibyte(1 << 20, 'z');
  for (int i = 0; i < 4; ++i) {
    net::ReceiveServerData(mebibyte);
    // Checked after each read, so the limit has to hold while the message is still growing, not
    // just once it ends.
    EXPECT_LE(net::PendingReceiveText.size(), net::kGameMessageMax);
  }
  // The first bar ends the overlong message, which is dropped whole; what follows it in the same
  // read must still arrive.
  net::ReceiveServerData("|#Ver:20|");
  EXPECT_EQ(dispatched, Lines{"Ver:20"});
  EXPECT_TRUE(net::GameRing.Empty());
  EXPECT_EQ(net::DroppedServerMessages, 1u);
  EXPECT_NE(trace->Memo2->toPlainText().indexOf("dropped"), -1);

  // A control message without end only keeps what its entry can hold.
  net::ReceiveServerData("#Pub:");
  for (int i = 0; i < 4; ++i) net::ReceiveServerData(mebibyte);
  // The # and the 255 characters an entry can hold. Unlike the game message above, this one is cut
  // and still delivered: "Pub:" takes 4 of the 255, so 251 of the z follow.
  EXPECT_EQ(net::PendingReceiveText.size(), 256u);
  net::ReceiveServerData("|");
  ASSERT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(dispatched[1], "Pub:" + mebibyte.substr(0, 251));
}

TEST_F(Framing, NewConnectionDoesNotStartWithTheOldPartial) {
  net::ReceiveServerData("#Add:Jo");
  // Without the reset the two reads would join into one control message, "Add:Jo#Ver:20".
  net::ResetReceiveState();
  net::ReceiveServerData("#Ver:20|");
  EXPECT_EQ(dispatched, Lines{"Ver:20"});
}

TEST_F(Framing, FullGameRingRefusesAndCountsInsteadOfLosingSilently) {
  std::string reads;
  // m0 to m80 are one more than the ring's 80 places: the newest, m80, is refused and the waiting
  // entries stay.
  for (int i = 0; i < 81; ++i) reads += "m" + std::to_string(i) + "|";
  net::ReceiveServerData(reads);
  ASSERT_EQ(net::GameRing.Size(), 80u);
  EXPECT_EQ(net::GameRing[0], "m0");
  EXPECT_EQ(net::GameRing[79], "m79");
  EXPECT_EQ(net::GameRingOverflows, 1u);
  EXPECT_NE(trace->Memo2->toPlainText().indexOf("Game queue full"), -1);
}

TEST_F(Framing, StripPrefixAndFieldEscapes) {
  std::string text = "Add:Joe";
  // A failed match, here by case and then by a prefix longer than the text, leaves the text alone,
  // so the third call still finds "Add:".
  EXPECT_FALSE(net::StripPrefix(text, "add:"));
  EXPECT_FALSE(net::StripPrefix(text, "Add:Joe:"));
  EXPECT_TRUE(net::StripPrefix(text, "Add:"));
  EXPECT_EQ(text, "Joe");
  text = "X:" + std::string(300, 'y');
  EXPECT_TRUE(net::StripPrefix(text, "X:"));
  EXPECT_EQ(text.size(), 255u);
  // Colon and bar both become \x81, and unescaping gives a colon for it, so a bar does not survive
  // the round trip. The literals are split because a following b or c would be read as part of the
  // hex escape.
  EXPECT_EQ(net::EscapeField("a:b|c\x81"), "a\x81" "b\x81" "c\x81");
  EXPECT_EQ(net::UnescapeField("a\x80" "b\x81" "c|"), "a:b:c|");
}

// Each case's text goes out (or not) as the protocol says; the trace shows
// what was handed over, secrets masked.
TEST_F(Framing, SendCommandFramesWrapsAndMasks) {
  struct Case {
    const char* name;
    std::string opponent;
    std::string sessionId;
    bool spectator;
    std::string text;
    std::string wire;  // empty: nothing goes to the server
    std::string traced;
  };
  const std::string long300 = std::string(300, 'a');
  // Text is cut to 254 characters, then wrapped, then closed with a bar, so with the 9 characters
  // of "@STo:Bob:" the wire carries 264. The trace shows the text uncut and unwrapped, with one
  // star for each masked character. A session id, where there is one, is used instead of the name.
  const Case cases[] = {
      {"bar escaped", "", "", false, "hello|world", "hello\xA6world|", "S: hello\xA6world"},
      {"to the opponent by name", "Bob", "", false, "36", "@STo:Bob:36|", "S: 36"},
      {"to the opponent's session", "Bob", "17", false, "36", "@SToS:17:36|", "S: 36"},
      {"commands are never wrapped", "Bob", "17", false, "@Save:abc", "@Save:abc|", "S: @Save:abc"},
      {"watching sends no game text", "Bob", "17", true, "36", "", "S: 36"},
      {"computer opponent: into our ring", "Quillmarble", "-1", false, "you:1234:128:N:Y", "", "S: you:1234:128:N:Y"},
      {"computer opponent: commands still go", "Quillmarble", "-1", false, "@Save:xyz", "@Save:xyz|", "S: @Save:xyz"},
      {"cut to 254", "", "", false, long300, long300.substr(0, 254) + "|", "S: " + long300},
      {"cut before wrapping", "Bob", "", false, long300, "@STo:Bob:" + long300.substr(0, 254) + "|", "S: " + long300},
      {"password masked in the trace only", "", "", false, "@New:Ann:secret:40_32-1024-1-4.0-:127.0.0.1",
       "@New:Ann:secret:40_32-1024-1-4.0-:127.0.0.1|", "S: @New:Ann:******:40_32-1024-1-4.0-:127.0.0.1"},
      {"identification number masked", "", "", false, "@Id:Ann:123456", "@Id:Ann:123456|", "S: @Id:Ann:******"},
      {"card password masked", "", "", false, "@SetInfo:Ann:pw:Ann\x81 B:t1: :t2:TFTFT",
       "@SetInfo:Ann:pw:Ann\x81 B:t1: :t2:TFTFT|", "S: @SetInfo:Ann:**:Ann\x81 B:t1: :t2:TFTFT"},
      {"invitation with a bar in its text", "", "", false, "@Inv:Bob:5$a|b", "@Inv:Bob:5$a\xA6" "b|", "S: @Inv:Bob:5$a\xA6" "b"},
  };
  nettest::Script script;
  script.Accept();
  // Cases that send nothing add no expectation, so text sent for one of them would turn up ahead
  // of the next expected one.
  for (const Case& c : cases)
    if (!c.wire.empty()) script.Expect(c.wire);
  script.Expect("end|").ExpectEof();
  nettest::PracticeServer server(script);
  nettest::ServerLink link(server.Port());
  ASSERT_TRUE(link.WaitReady());

  Lines traced;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Game.OpponentName = c.opponent;
    engine::Game.Spectator = c.spectator;
    net::OpponentSessionId = c.sessionId;
    // The computer opponent's case leaves an entry behind, which would fail the check for an empty
    // ring in the next case.
    net::GameRing.Clear();
    net::SendCommand(c.text);
    traced.push_back(c.traced);
    if (c.opponent == "Quillmarble" && c.text[0] != '@') {
      ASSERT_EQ(net::GameRing.Size(), 1u);
      EXPECT_EQ(net::GameRing[0], c.text);
    } else {
      EXPECT_TRUE(net::GameRing.Empty());
    }
  }
  engine::Game = engine::GameState{};
  // SendRaw gets its bar from the caller, and "end|" must leave no line in the trace compared
  // below. The script then waits for the end of the connection, so the socket is closed before
  // Finish.
  net::SendRaw("end|");
  link.socket.SDisconnect();
  EXPECT_EQ(server.Finish(), 0) << server.Errors();
  EXPECT_EQ(TraceLines(), traced);
}

TEST_F(Framing, ComputerOpponentLoopBackNeverFillsTheRing) {
  engine::Game.OpponentName = "Quillmarble";
  for (int i = 0; i < 200; ++i) net::SendCommand("t" + std::to_string(i));
  ASSERT_EQ(net::GameRing.Size(), net::kGameRingSize);
  // Here the oldest entries give way, unlike on the receive path: of 200 sent, t0 to t119 are
  // gone, the last 80 remain, and no overflow is counted.
  EXPECT_EQ(net::GameRing[0], "t120");
  EXPECT_EQ(net::GameRing[79], "t199");
  EXPECT_EQ(net::GameRingOverflows, 0u);
}

TEST_F(Framing, ReceivedGameMessagesAreTraced) {
  net::ReceiveServerData("36|#Add:Joe|");
  // The trace keeps the # that the dispatched message loses, and drops the bar.
  EXPECT_EQ(TraceLines(), (Lines{"R:    36", "R:    0 #Add:Joe"}));
}

}  // namespace
