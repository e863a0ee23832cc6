// A flood of arrivals, state changes, departures and live matches through
// the program's own queue, lobby and chat window: what the lists hold after
// the whole flood in one read equals what they hold after the same messages
// read one at a time, each drained and sorted on its own.
#include <gtest/gtest.h>

#include <QTest>

#include <random>
#include <string>
#include <vector>

#include "lobby/Dlgchat.h"
#include "lobby/Dlgserv.h"
#include "lobby/Install.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/support/LobbyFixture.h"
#include "net/Connection.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/Windows.h"
#include "ui_Dlgchat.h"
#include "ui_Dlgserv.h"
#include "support/Patience.h"

using namespace lobby;

namespace {

using Lines = std::vector<std::string>;

Lines Texts(const PlayerList& list) {
  Lines out;
  for (const PlayerLine& line : list.Lines()) out.push_back(line.Text);
  return out;
}

struct Picture {
  Lines all, shown, chat, live;
  std::vector<int> states;
  bool operator==(const Picture&) const = default;
};

Picture Take() {
  Picture p{Texts(AllPlayers), Texts(ShownPlayers), Texts(ChatPlayers), LiveMatches, {}};
  for (std::size_t i = 0; i < AllPlayers.Size(); ++i) p.states.push_back(AllPlayers[i].Record->State);
  return p;
}

// Players P00..P59 (every third written in small letters), the first twenty
// playing ten live matches, then a seeded flood over them and ten newcomers.
std::string World() {
  std::string text;
  const auto name = [](int i) { return (i % 3 ? "P" : "p") + std::to_string(10 + i); };
  for (int i = 0; i < 60; ++i)
    text += "#Ask:" + name(i) + ":" + std::to_string(i < 20 ? 1 : i % 4) + ":" + std::to_string(1400 + i * 7) +
            "/" + std::to_string(i) + ":" + (i % 2 ? "M TFR" : "F FDE") + "|";
  text += "#Ask:Endall|";
  for (int k = 0; k < 10; ++k)
    text += "#See:" + std::to_string(k + 1) + ": " + name(2 * k) + "/" + name(2 * k + 1) + " >0\xE0" "0[5]|";
  text += "#See:Endall|";
  return text;
}

Lines Flood() {
  std::mt19937 random(25);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Lines out;
  for (int i = 0; i < 1500; ++i) {
    const int who = pick(70);  // 60 and up: newcomers
    const std::string name = (who % 3 ? "P" : "p") + std::to_string(10 + who);
    switch (pick(10)) {
      case 0: case 1: case 2:
        out.push_back("Add:" + name + ":" + std::to_string(1300 + pick(700)) + "/" + std::to_string(pick(90)) + ":M TFR");
        break;
      case 3:
        out.push_back("Leave:" + name);
        break;
      case 4:
        out.push_back("See:" + std::to_string(100 + i) + ": " + name + "/P" + std::to_string(10 + pick(60)) +
                      " >1\xE0" "0[3]");
        break;
      default: {
        // No hidden state: a sort drops the hidden from the chat's list, so
        // there the list depends on when the sorts ran.
        const int state = pick(4);
        std::string tail;
        if (state == kStateWatching) tail = ":" + std::to_string(pick(20));
        if (state == kStateFree && pick(2)) tail = ":" + std::to_string(1500 + pick(300)) + "/7";
        out.push_back("State:" + name + ":" + std::to_string(state) + tail);
      }
    }
  }
  return out;
}

class FloodTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    lobby = CreateLobby(nullptr, {"dicebrook"});
    net::InstallNetworkClient();
    net::NetInitialization();
    net::Connected = 1;
  }
  void TearDown() override {
    delete lobby;
    net::Connected = 0;
    net::Windows = net::ClientWindows{};
    net::QueueOps = net::ServerQueueOps{};
    LobbyTest::TearDown();
  }
  // The world read, then the flood as `reads` (each one "#...|" messages).
  Picture Run(int lobbySort, bool ascending, int chatSort, const std::vector<std::string>& reads) {
    ClearLobbyLists();
    net::ResortPlayers = net::ResortChatPlayers = false;
    lobby->ui->ComboBox2->setCurrentIndex(lobbySort);
    lobby->ui->Header8->setSorted(ascending ? 1 : -1);
    ChatDlg->ui->ComboBox2->setCurrentIndex(chatSort);
    ChatDlg->ui->Header1->setSorted(ascending ? 1 : -1);
    net::ReceiveServerData(World());
    for (const std::string& read : reads) {
      net::ReceiveServerData(read);
      // A batch over the budget goes on at the loop's next turn.
      EXPECT_TRUE(QTest::qWaitFor([] { return net::ControlRing.Empty(); }, testsupport::kPatienceMs))
          << "the read's messages to be dispatched";
    }
    return Take();
  }

  TServDlg* lobby = nullptr;
};

}  // namespace

TEST_F(FloodTest, OneReadLeavesTheListsAsTheSameMessagesOneByOne) {
  const Lines flood = Flood();
  std::string whole;
  std::vector<std::string> single;
  for (const std::string& m : flood) {
    whole += "#" + m + "|";
    single.push_back("#" + m + "|");
  }
  // Sorts by name, whose order does not depend on where a line stood.
  for (const bool ascending : {true, false}) {
    const Picture once = Run(kSortName, ascending, kSortName, {whole});
    const Picture each = Run(kSortName, ascending, kSortName, single);
    EXPECT_EQ(once.all, each.all);
    EXPECT_EQ(once.states, each.states);
    EXPECT_EQ(once.shown, each.shown) << "ascending " << ascending;
    EXPECT_EQ(once.chat, each.chat) << "ascending " << ascending;
    EXPECT_EQ(once.live, each.live);
    // The flood did change the lists: departures, newcomers, ended matches.
    EXPECT_NE(once.all.size(), 60u);
    EXPECT_LT(once.live.size(), 10u + 150u);
    EXPECT_FALSE(once.shown.empty());
  }
}
