// The server's messages of invitations and matches, dispatched as the
// control queue hands them over, with the windows recorded.
#include <gtest/gtest.h>

#include "engine/GameState.h"
#include "engine/TurnDriver.h"
#include "net/MatchMessages.h"
#include "net/Relay.h"
#include "net/ServerEvents.h"
#include "net/support/NetFixture.h"

using namespace net;
using testing_support::Box;

namespace {

// Feeds server messages as text through Dispatch and checks what they leave behind: the fields of
// engine::Game, the lobby's invitation lists, and the calls, boxes and answers kept in rec. SetUp
// puts recorders in place of the outgoing commands and the windows, so a handler runs to its end
// without a socket or a dialog. The match state is global, so tests that go through several
// messages run SetUp again before each scenario. Tests of messages that need a running match call
// Playing() after SetUp and before Dispatch.
class MatchMessagesTest : public testing_support::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    InstallGameRelay();
    Outgoing.Command = [this](const std::string& t) { rec.sent.push_back(t); };
    // The "raw " prefix lets a test tell which of the two ways a message left by, since both land
    // in rec.sent.
    Outgoing.Raw = [this](const std::string& t) { rec.sent.push_back("raw " + t); };
    // Each wait reports the purge as done, so code that loops until PurgeDone is set leaves the
    // loop after one wait.
    WaitForEvents = [] { PurgeDone = true; };
    SocketOps.CloseLobby = [this](int r) { rec.calls.push_back("CloseLobby " + std::to_string(r)); };
    Windows.InvitationDialogOpen = [this] { return dialogOpen; };
    Windows.InvitationWaitingFor = [this] { return waitingFor; };
    Windows.CloseInvitationDialog = [this](int r) { rec.calls.push_back("CloseInvitationDialog " + std::to_string(r)); };
    Windows.ShowInvitationPage = [this](int page, const std::string& text) {
      rec.calls.push_back("ShowInvitationPage " + std::to_string(page) + " " + text);
    };
    Windows.CloseResultDialog = [this](int r) { rec.calls.push_back("CloseResultDialog " + std::to_string(r)); };
    Windows.ShowPreviewPosition = [this](const std::string& p) { rec.calls.push_back("ShowPreviewPosition " + p); };
    Windows.PreviewAnswered = [this] { rec.calls.push_back("PreviewAnswered"); };
    ServerMessageFlag = false;
    // The user invited Bob, or accepted his invitation.
    ForgetAwaitedMatches();
    // Bob is the one awaited opponent, which is why a Play or Replay naming Eve is ignored in the
    // tests below.
    AwaitMatchWith("Bob");
    // Both are globals that outlive a test; the offer of 2 made in the ResignOk test would
    // otherwise still stand in the next one.
    engine::OfferedResign = 0;
    engine::RematchAsked = false;
    // The expected boxes are these texts filled in: 199 with 5 and Bob gives "Match en 5 contre
    // Bob". A message without a text here comes out as "m" and its number, such as "m50".
    rec.messages[199] = "Match en %d contre %s";
    rec.messages[200] = "Reprise en %d contre %s";
    rec.messages[297] = "Partie libre contre %s";
    rec.messages[305] = "%d points";
    rec.messages[197] = "Abandon";
    rec.messages[269] = "simple";
    rec.messages[272] = "match";
    rec.messages[314] = "fin du match";
  }
  void TearDown() override {
    WaitForEvents = [] {};
    NetTest::TearDown();
  }
  // A match being played against Bob.
  void Playing() {
    engine::Game.OpponentName = "Bob";
    engine::Game.RemoteSide = engine::kBlack;
    engine::Game.SideToMove = engine::kBlack;
    engine::Game.CubeValue = 2;
    engine::Game.MatchLength = 5;
    // With the cube at 2, a simple resignation by Bob is worth 1 x 2 = 2 points. The user's 3
    // points become 5, the match length, so the question also announces the end of the match.
    engine::Game.MatchScore = {3, 0};
  }
  // The window hooks read these two at each call, so a test may change them after SetUp. SetUp
  // does not reset them: a value set in one scenario carries over to the next in the same test.
  bool dialogOpen = false;
  std::string waitingFor;
};

// The position itself contains ':', the separator of the message fields. Replay therefore has to
// take it whole up to the '$', and Watch and WatchS up to the end of the message.
const char kPosition[] = "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:539793813";

TEST_F(MatchMessagesTest, PlayStartsTheMatchWithItsNotice) {
  struct Case {
    std::string message;
    std::vector<Box> boxes;
    bool opponentStarts;
  };
  // The number before the '$' tells who starts: 0 is the opponent, 1 the user. The length picks
  // the notice: 5 is named in it, 9999 is announced as a free game, and 20005 starts the match
  // without a box.
  const Case cases[] = {
      {"Play:Bob:5:812:0$Bonne chance", {{"Match en 5 contre Bob", 4}}, true},
      {"Play:Bob:9999:812:1$", {{"Partie libre contre Bob", 4}}, false},
      {"Play:Bob:20005:812:1$", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    Dispatch({c.message});
    EXPECT_EQ(rec.boxes, c.boxes);
    EXPECT_EQ(engine::Game.OpponentName, "Bob");
    EXPECT_EQ(engine::Game.ServerMatchId, 812);
    EXPECT_EQ(engine::Game.OpponentStarts, c.opponentStarts);
    EXPECT_EQ(engine::Game.ResumedMatch, 0);
    EXPECT_TRUE(rec.Called("CloseLobby 1"));
    TearDown();
  }
  // With the invitation dialog open, its page 5 takes the text.
  SetUp();
  dialogOpen = true;
  Dispatch({"Play:Bob:5:812:0$Bonne chance"});
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_TRUE(rec.Called("ShowInvitationPage 5 Bonne chance"));
}

TEST_F(MatchMessagesTest, AStartThatCannotBeUsedChangesNothing) {
  for (const std::string& m : std::vector<std::string>{"Play:Bob:x:812:0$", "Play:Bob:5:812", "Play:" + std::string(41, 'a') + ":5:1:0$",
                              "Replay:Bob:0:3:1:7:N:815:garbage$", "Replay:Bob:0:-3:1:7:N:815:" + std::string(kPosition)}) {
    SCOPED_TRACE(m);
    SetUp();
    Dispatch({m});
    // The name must still be empty: a message is checked as a whole before any of it reaches the
    // game, and the lobby stays open.
    EXPECT_TRUE(engine::Game.OpponentName.empty());
    EXPECT_FALSE(rec.Called("CloseLobby 1"));
    TearDown();
  }
  // No opponent, or one the user neither invited nor accepted, a length no
  // match has: nothing starts, nothing is shown or sent.
  for (const std::string& m : std::vector<std::string>{"Play::5:812:0$", "Play:Eve:5:812:0$", "Play:Bob:0:812:0$",
                                                       "Play:Bob:15000:812:0$", "Play:Bob:5:-1:0$",
                                                       "Replay:Eve:0:3:1:7:N:815:" + std::string(kPosition) + "$"}) {
    SCOPED_TRACE(m);
    SetUp();
    Dispatch({m});
    // 15000 is refused although 9999 and 20005 start a match in the test above, so the length
    // check is not a single upper limit.
    EXPECT_TRUE(engine::Game.OpponentName.empty());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_FALSE(rec.Called("CloseLobby 1"));
    TearDown();
  }
  // A start while a match runs would take its game traffic elsewhere.
  SetUp();
  Playing();
  Dispatch({"Play:Eve:5:813:0$"});
  EXPECT_EQ(engine::Game.OpponentName, "Bob");
}

TEST_F(MatchMessagesTest, ReplayResumesWithTheScoresTheRightWayRound) {
  // The number after the name gives the order of the two scores. With 0, "3:1" is stored as {3,
  // 1}; with 1, as below, the same "3:1" becomes {1, 3}. The N or Y after the length 7 sets
  // ResumedCrawford.
  Dispatch({"Replay:Bob:0:3:1:7:N:815:" + std::string(kPosition) + "$Salut"});
  EXPECT_EQ(engine::Game.ResumedScores, (std::array<int, 2>{3, 1}));
  EXPECT_EQ(engine::Game.ResumedMatch, 7);
  EXPECT_EQ(engine::Game.ServerMatchLength, 7);
  EXPECT_EQ(engine::Game.SavedPosition, kPosition);
  EXPECT_EQ(rec.boxes, (std::vector<Box>{{"Reprise en 7 contre Bob", 4}}));
  EXPECT_TRUE(rec.Called("CloseLobby 1"));
  SetUp();
  Dispatch({"Replay:Bob:1:3:1:7:Y:815:" + std::string(kPosition) + "$"});
  EXPECT_EQ(engine::Game.ResumedScores, (std::array<int, 2>{1, 3}));
  EXPECT_TRUE(engine::Game.ResumedCrawford);
}

TEST_F(MatchMessagesTest, TheOpponentsResignationIsAskedAndAnswered) {
  struct Case {
    const char* message;
    int answer;
    std::string question;
    std::string sent;
    int pending;
  };
  // The parts of a question are separated by NUL characters, so the strings need explicit lengths:
  // 7+1+5 = 13 and 7+1+6+1+8+1+12 = 36. The longer literal is split before "2 points" because
  // "\02" would be read as one octal escape.
  const Case cases[] = {
      {"Resign:1000", 1, std::string("Abandon\0match", 13), "#ResignOk:1000", 1000},
      {"Resign:1", 1, std::string("Abandon\0simple\0" "2 points\0fin du match", 36), "#ResignOk:1", 1},
      {"Resign:1", 2, std::string("Abandon\0simple\0" "2 points\0fin du match", 36), "#ResignOk:0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    Playing();
    rec.answers = {c.answer};
    Dispatch({c.message});
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0], (Box{c.question, 67}));
    EXPECT_EQ(rec.sent, (std::vector<std::string>{c.sent}));
    EXPECT_EQ(engine::Game.PendingResign, c.pending);
    EXPECT_EQ(engine::Game.GameDropped, c.pending != 0);
    EXPECT_EQ(ServerMessageFlag, c.pending != 0);
    TearDown();
  }
  // A value the rules do not know is refused without a question: a negative
  // one would give the game to the resigner.
  for (const char* bad : {"Resign:-3", "Resign:99999", "Resign:x", "Resign:0"}) {
    SCOPED_TRACE(bad);
    SetUp();
    Playing();
    Dispatch({bad});
    EXPECT_TRUE(rec.boxes.empty());
    // The opponent still gets an answer, the same "#ResignOk:0" as when the user says no.
    EXPECT_EQ(rec.sent, (std::vector<std::string>{"#ResignOk:0"}));
    EXPECT_EQ(engine::Game.PendingResign, 0);
    TearDown();
  }
  // Not in a played match: nothing.
  SetUp();
  Dispatch({"Resign:1"});
  EXPECT_TRUE(rec.sent.empty());
}

TEST_F(MatchMessagesTest, ResignOkAnswersOnlyTheUsersOwnResignation) {
  Playing();
  // No resignation of the user is waiting here, so even a valid value must not end the game.
  Dispatch({"ResignOk:2"});
  EXPECT_EQ(engine::Game.PendingResign, 0);
  EXPECT_FALSE(engine::Game.GameDropped);
  engine::Game.PendingResign = engine::kPendingResignWaiting;
  engine::OfferedResign = 2;
  // Values the rules do not know, or more than the user offered.
  Dispatch({"ResignOk:-1000", "ResignOk:7", "ResignOk:3", "ResignOk:1000", "ResignOk:1"});
  // The 1 is ignored as well, though it is less than the 2 offered: a yes has to repeat the
  // offered value, and 0 is the no.
  EXPECT_EQ(engine::Game.PendingResign, engine::kPendingResignWaiting);
  Dispatch({"ResignOk:2"});
  // The sign tells who resigned: negative for the user, positive for the opponent, as in the test
  // above.
  EXPECT_EQ(engine::Game.PendingResign, -2);
  EXPECT_TRUE(engine::Game.GameDropped && ServerMessageFlag);
  engine::Game.PendingResign = engine::kPendingResignWaiting;
  Dispatch({"ResignOk:0"});
  EXPECT_EQ(engine::Game.PendingResign, 0);
  EXPECT_EQ(rec.boxes.back(), (Box{"m50", 4}));
}

TEST_F(MatchMessagesTest, InvitationsAreListedOncePerPlayerAndCrossingsClose) {
  // A new player goes to the top of the list, while a second invitation replaces the player's line
  // where it stands: Ann, then Bob above her, then Ann's 5 turned into 3 in second place.
  Dispatch({"Inv:Ann:5$salut", "Inv:Bob:7$", "Inv:Ann:3$encore"});
  EXPECT_EQ(lobby::ReceivedInvitations.Lines, (std::vector<std::string>{"Bob : 7$", "Ann : 3$encore"}));
  EXPECT_EQ(lobby::ReceivedInvitations.Selected, 0);
  dialogOpen = true;
  // The spaces and the small letter check that names are compared trimmed and without regard to
  // case.
  waitingFor = " eve ";
  Dispatch({"Inv:Eve:5$"});
  EXPECT_EQ(lobby::ReceivedInvitations.Lines.front(), "Eve : 5$");
  EXPECT_TRUE(rec.Called("CloseInvitationDialog 2"));
  Dispatch({"CancelInv:Bob"});
  EXPECT_EQ(lobby::ReceivedInvitations.Lines, (std::vector<std::string>{"Eve : 5$", "Ann : 3$encore"}));
}

TEST_F(MatchMessagesTest, RefuseFindsTheSentInvitation) {
  // The lines come in three forms, and a refusal has to find its line in each: "Bob:7" matches
  // "Bob 7", and "Eve:#12" matches the line ending in "#12". The literal is split after \xE0
  // because a hex escape would also swallow the following 0.
  lobby::SentInvitations.Lines = {"Ann:5", "Bob 7", "Eve >1\xE0" "0[5]:#12"};
  dialogOpen = true;
  Dispatch({"Refuse:Bob:7$non merci"});
  EXPECT_EQ(lobby::SentInvitations.Lines, (std::vector<std::string>{"Ann:5", "Eve >1\xE0" "0[5]:#12"}));
  EXPECT_TRUE(rec.Called("ShowInvitationPage 4 non merci"));
  Dispatch({"Refuse:Eve:#12$", "Refuse:Ann:5$"});
  EXPECT_TRUE(lobby::SentInvitations.Lines.empty());
}

TEST_F(MatchMessagesTest, WatchingTakesTheMatchAndItsPosition) {
  OpponentSessionId = "812";  // the opponent of the user's last match
  // Watch brings the players and the score, but the watching starts only with a usable position in
  // WatchS, as the second half shows.
  Dispatch({"Watch:Ann:Bob:2:1:5:N:801:" + std::string(kPosition), "WatchS:" + std::string(kPosition)});
  EXPECT_EQ(engine::Game.OpponentName, "Ann");
  EXPECT_EQ(SecondWatchedPlayer, "Bob");
  EXPECT_EQ(engine::Game.ResumedScores, (std::array<int, 2>{2, 1}));
  EXPECT_TRUE(engine::Game.Spectator);
  // A leftover id would address routed messages to a player who has no part in the watched match.
  EXPECT_TRUE(OpponentSessionId.empty());
  EXPECT_TRUE(rec.Called("CloseLobby 1"));
  // A position that cannot be one starts nothing.
  SetUp();
  Dispatch({"Watch:Ann:Bob:2:1:5:N:801:" + std::string(kPosition), "WatchS:1PNP"});
  EXPECT_FALSE(engine::Game.Spectator);
  EXPECT_FALSE(rec.Called("CloseLobby 1"));
}

TEST_F(MatchMessagesTest, SmallAnswers) {
  Dispatch({"GetS:812", "GetElo:1634,25/120 and more"});
  EXPECT_EQ(OpponentSessionId, "812");
  EXPECT_EQ(GetEloAnswer, "1634,25/120 and more");
  // A session id goes into every routed message: one that breaks a field is
  // not taken.
  Dispatch({"GetS:8:12", "GetS:" + std::string(41, '1')});
  EXPECT_EQ(OpponentSessionId, "812");
  // Both flags are lowered first, so the check below shows that these messages raised them.
  PurgeDone = false;
  engine::Game.TurnAcknowledged = false;
  Dispatch({"Purge:", "X:"});
  EXPECT_TRUE(PurgeDone && engine::Game.TurnAcknowledged);
  // All three count as answers to the preview, but "SeePos:2:" brings no position to show. SetPos
  // text is shown with "0:" put before it.
  Dispatch({"SetPos:abc", "SeePos:2:", "SeePos:1PN"});
  EXPECT_EQ(rec.Count("PreviewAnswered"), 3);
  EXPECT_TRUE(rec.Called("ShowPreviewPosition 0:abc"));
  EXPECT_TRUE(rec.Called("ShowPreviewPosition 1PN"));
  EXPECT_EQ(rec.Count("ShowPreviewPosition 2:"), 0);
}

TEST_F(MatchMessagesTest, RematchAndAutomaticFinish) {
  OpponentSessionId = "812";
  // The result dialog is closed, so the request is declined with 2 without asking the user.
  Dispatch({"Revanche:"});
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"raw @SToSP:812:#RevancheOk:2|"}));
  rec.sent.clear();
  rec.resultDialogOpen = true;
  engine::Game.OpponentName = "Bob";
  engine::Game.MatchLength = 5;
  rec.answers = {1};
  Dispatch({"Revanche:"});
  // The yes to the opponent and the rematch request to the server, with opponent and match length,
  // leave in one raw send.
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"raw @SToSP:812:#RevancheOk:1|@RevancheF:Bob:5|"}));
  Dispatch({"RevancheOk:2"});
  EXPECT_TRUE(rec.Called("CloseResultDialog 3"));
  // The server's rematch start after the user's yes resets the score; once
  // it is taken, another one changes nothing.
  engine::Game.MatchScore = {3, 1};
  Dispatch({"RevancheF:0"});
  EXPECT_EQ(engine::Game.MatchScore, (std::array<int, 2>{0, 0}));
  EXPECT_TRUE(engine::Game.OpponentStarts);
  engine::Game.MatchScore = {2, 1};
  Dispatch({"RevancheF:0"});
  EXPECT_EQ(engine::Game.MatchScore, (std::array<int, 2>{2, 1}));

  rec.sent.clear();
  // Neither the request nor the opponent's yes may switch on the automatic finish without a match.
  Dispatch({"Auto:", "AutoOk:1"});  // not in a played match
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_FALSE(engine::Game.AutoFinish);
  Playing();
  rec.answers = {1};
  Dispatch({"Auto:"});
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"#AutoOk:1"}));
  EXPECT_TRUE(engine::Game.AutoFinish && ServerMessageFlag);
}

}  // namespace
