/*
 * Drives the lobby's actions for watching a match, sending a position in mid-move, opening a web
 * page and counting players and matches. The fixture replaces the hooks through which they reach
 * the server and the screen with recorders, so a test compares what was sent or shown. State such
 * as PreviewPending is shared by the actions and must be cleared by hand before a second request
 * in the same test.
 */
#include <gtest/gtest.h>

#include "engine/Operations.h"
#include "lobby/Actions.h"
#include "lobby/support/LobbyFixture.h"
#include "net/Connection.h"
#include "net/Outgoing.h"

using namespace lobby;

class ActionsTest : public testing_support::LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    PreviewPending = false;
    OperatorWatchedPlayer.clear();
    net::OperatorLevel = 0;
    // Hooks set by an earlier test are dropped first, as they may refer to its local variables.
    Actions = ActionOps{};
    Actions.ShowPreview = [this](const std::string& line, const PreviewHeader& h) {
      shownLine = line;
      header = h;
    };
    net::Outgoing.Command = [this](const std::string& t) { sent.push_back(t); };
  }
  std::vector<std::string> sent;
  std::string shownLine;
  PreviewHeader header;
};

TEST_F(ActionsTest, WatchMatchAsksForThePositionOnce) {
  // The literal is split after \xE0 because a hex escape would otherwise take the following 0 as
  // another digit.
  WatchMatch("*-123: Ann/Bob >1\xE0" "0[5]1550");
  EXPECT_EQ(sent, (std::vector<std::string>{"@SeePos:123"}));
  EXPECT_EQ(header, (PreviewHeader{"Ann", "Bob", "1", "0", "5"}));
  WatchMatch("--124: Cy/Dee >0\xE0" "0[3]----");
  EXPECT_EQ(sent.size(), 1u);  // a request is pending

  PreviewPending = false;
  Nickname = "Me";
  messages[295] = "illimit\xE9";
  // Without a slash there is one name in the line, so the player's own nickname comes first. The
  // length -9999 is shown as message 295.
  WatchMatch("7: Bob%Open > 2 \xE0 1 [-9999]");
  EXPECT_EQ(sent.back(), "@SeePos:7");
  EXPECT_EQ(header, (PreviewHeader{"Me", "Bob%Open", "2", "1", "illimit\xE9"}));

  PreviewPending = false;
  net::OperatorLevel = 1;
  OperatorWatchedPlayer = "zed";
  // An operator's request also names the watched player, in capitals. The length 10001 is shown as
  // NackGammon.
  WatchMatch("-*9: Zed/Cy >0\xE0" "0[10001]----");
  EXPECT_EQ(sent.back(), "@SeePos:9:ZED");
  EXPECT_EQ(header.Length, "NackGammon");

  PreviewPending = false;
  for (const std::string& placeholder : {std::string(), PendingListText}) WatchMatch(placeholder);
  EXPECT_EQ(sent.size(), 3u);
}

TEST_F(ActionsTest, MidMovePositionOnlyWhileMovingInAPlayedMatch) {
  int sentPositions = 0;
  Actions.SendMidMovePosition = [&] { ++sentPositions; };
  engine::Game.GamePhase = engine::kPhaseMoving;
  engine::Game.ProtocolVersion = 18;
  SendMidMovePosition();
  EXPECT_EQ(sentPositions, 1);
  // Each further call breaks one condition while the others hold: an older protocol, a spectator,
  // then another phase.
  engine::Game.ProtocolVersion = 17;
  SendMidMovePosition();
  engine::Game.ProtocolVersion = 20;
  engine::Game.Spectator = true;
  SendMidMovePosition();
  engine::Game.Spectator = false;
  engine::Game.GamePhase = engine::kPhaseStartOfTurn;
  SendMidMovePosition();
  EXPECT_EQ(sentPositions, 1);
}

TEST_F(ActionsTest, WebPagesOpenOnlyForHttpAfterAsking) {
  std::vector<std::pair<std::string, int>> boxes;
  std::vector<std::string> opened;
  int answer = 1;
  engine::Ops.ShowMessage = [&](const std::string& t, int kind) {
    boxes.emplace_back(t, kind);
    // Kind 9 is the question before opening: 1 agrees, and the 2 used at the end declines.
    return kind == 9 ? answer : 0;
  };
  bool browserWorks = true;
  Actions.OpenUrlInBrowser = [&](const std::string& a) {
    opened.push_back(a);
    return browserWorks;
  };
  // These are refused before the question, so no box appears.
  for (const char* bad : {"file:///etc/passwd", "javascript:x", "http://a b", "-http://x", "http://x\n"})
    OpenWebPage(bad);
  EXPECT_TRUE(boxes.empty());
  OpenWebPage("http://www.example.org/faq");
  EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.org/faq"}));
  browserWorks = false;
  OpenWebPage("HTTPS://example.org");
  EXPECT_EQ(boxes.back(), (std::pair<std::string, int>{"m317", 4}));
  answer = 2;
  OpenWebPage("http://example.org");
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(ActionsTest, CountersCountThePendingLine) {
  messages[186] = "%d joueurs, %d matchs";
  LiveMatches = {PendingListText};
  // The waiting text is one entry of the list and counts as one match.
  AllPlayers.Append("ANN", std::make_shared<Tclient>());
  EXPECT_EQ(LobbyCounterText(), "1 joueurs, 1 matchs");
}
