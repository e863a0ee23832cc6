// What the lobby does with each result of the operator console, and when
// it opens the console at all.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "lobby/Actions.h"
#include "lobby/Dlgmast.h"
#include "lobby/base/Console.h"
#include "lobby/support/LobbyFixture.h"
#include "net/Connection.h"
#include "net/Outgoing.h"
#include "net/Windows.h"

using namespace lobby;

namespace {

// Every command the lobby would send is captured in `sent` instead of reaching a connection, so
// each test can compare the exact texts, or check that nothing went out.
class ConsoleTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    net::Outgoing.Command = [this](const std::string& t) { sent.push_back(t); };
    // A fixed tick makes the last field of the ping in the table below predictable: "18:Ann" gives
    // "#Ping:Warden:4242".
    net::Windows.TickCount = [] { return std::int64_t{4242}; };
    OperatorWatchedPlayer.clear();
    Nickname = "Warden";
  }
  void TearDown() override {
    // The Command handler holds `this`, so it has to go before the fixture does; a later call
    // would write to a destroyed `sent`.
    net::Outgoing = net::OutgoingPath{};
    net::Windows.TickCount = nullptr;
    net::OperatorLevel = 0;
    net::Connected = 0;
    LobbyTest::TearDown();
  }
  std::vector<std::string> sent;
};

TEST_F(ConsoleTest, EachResultIsSentOrActedOnAsItsNumberSays) {
  struct Case {
    std::string result, sent;
  };
  // The number before the first colon picks the command. 13, 11 and 2 go out whole behind
  // "@Master:", while the others lose their number, as "0:50" becomes "@Class:50". Colons inside a
  // message survive, as in "Bonjour: tous".
  const Case cases[] = {
      {"13:", "@Master:13:"},
      {"11:12:3:1", "@Master:11:12:3:1"},
      {"2:Ann:Bonjour: tous", "@Master:2:Ann:Bonjour: tous"},
      {"0:50", "@Class:50"},
      {"22:10", "@ClassE:10"},
      {"23:FR:10", "@ClassP:FR:10"},
      {"15:Ann", "@GetMess:Ann"},
      {"18:Ann", "@STo:Ann:#Ping:Warden:4242"},
      {"5:Ann", "@Match:Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    sent.clear();
    ActOnConsoleResult(c.result);
    EXPECT_EQ(sent, std::vector<std::string>{c.sent});
  }
  // "See match of a player" follows that player's matches from now on.
  EXPECT_EQ(OperatorWatchedPlayer, "Ann");
  EXPECT_EQ(UnfinishedMatches, std::vector<std::string>{PendingListText});
  EXPECT_FALSE(net::FetchUnfinished);
  // A watched name is cut to its first 20 characters, here from 30.
  ActOnConsoleResult("5:" + std::string(30, 'x'));
  EXPECT_EQ(OperatorWatchedPlayer, std::string(20, 'x'));

  // What the console gives for itself, and what it never gives, sends nothing.
  sent.clear();
  for (const char* result : {"16:", "50:abc", "", "13", "x:1"}) ActOnConsoleResult(result);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ConsoleTest, TheConsoleOpensOnlyForAGrantedLevelWhileConnected) {
  bool opened = false;
  // Has to be called before the click: an open console holds Master1Click until it is closed, and
  // this zero timer, firing inside the console's own event loop, is what closes it.
  const auto watch = [&opened] {
    QTimer::singleShot(0, [&opened] {
      if (auto* console = qobject_cast<TMasterDlg*>(QApplication::activeModalWidget())) {
        opened = true;
        console->SetModalResult(2);
      }
    });
  };
  struct Case {
    int level;
    bool connected, opens;
  };
  for (const Case c : {Case{0, true, false}, Case{10, true, false}, Case{1, false, false}, Case{1, true, true},
                       Case{2, true, true}}) {
    SCOPED_TRACE(c.level);
    net::OperatorLevel = c.level;
    net::Connected = c.connected ? 1 : 0;
    opened = false;
    watch();
    Master1Click(nullptr);
    // When no console opened, the timer is still waiting; it is run here so that it can't fire
    // during the next case.
    QApplication::processEvents();
    EXPECT_EQ(opened, c.opens);
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(ConsoleTest, ResultTextAndLevels) {
  EXPECT_EQ(ConsoleResult(13, {}), "13:");
  EXPECT_EQ(ConsoleResult(11, {"12", "3", "1"}), "11:12:3:1");
  // The sign and the hundreds are dropped: -111 and 150 give 11 and 50.
  EXPECT_EQ(CommandNumber(-111), 11);
  EXPECT_EQ(CommandNumber(150), 50);
  for (const ConsoleCommand& c : ConsoleCommands()) {
    EXPECT_TRUE(CommandOffered(c.Tag, 1)) << c.Caption;
    // Level 2 gets only the commands whose tag lies between -99 and 99; level 1 gets them all.
    EXPECT_EQ(CommandOffered(c.Tag, 2), std::abs(c.Tag) < 100) << c.Caption;
    EXPECT_FALSE(CommandOffered(c.Tag, 0)) << c.Caption;
    EXPECT_FALSE(CommandOffered(c.Tag, 10)) << c.Caption;
  }
}

}  // namespace
