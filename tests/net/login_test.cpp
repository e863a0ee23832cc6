// The login's answers as the dispatcher hands them over: the start of the
// session, every error code's message and action, the identification
// number, the repeated login and the unanswered login.
#include <gtest/gtest.h>

#include "engine/Settings.h"

#include "engine/Operations.h"
#include "net/support/LoginFixture.h"

using namespace net;
using testing_support::Box;
using testing_support::LoginTest;

namespace {

using Strings = std::vector<std::string>;

// A login given up on this side makes these calls in this order. The tests compare whole vectors,
// so an extra call or a changed order fails them.
const Strings kBack = {"EnableCancelButton 1", "EnableConnectionPage", "CloseServerSocket"};
// The calls of a code that ends the program. The last entry, "CloseBoardWindow", is also how the
// error code test recognises such a row.
const Strings kDisconnect = {"CloseLobby 4", "CloseServerSocket", "CloseBoardWindow"};

}  // namespace

TEST(ClientInformationTest, FollowsTheLoginTextShape) {
  // The arguments are joined by hyphens behind "40_32", except the third and fourth, which share a
  // dot: 4 and 0 give "4.0". An empty last argument still leaves its hyphen at the end.
  EXPECT_EQ(ClientInformation(1024, '1', 4, 0, ""), "40_32-1024-1-4.0-");
  EXPECT_EQ(ClientInformation(800, '2', 6, 12, "abc"), "40_32-800-2-6.12-abc");
}

class ServerLoginTest : public LoginTest {};

TEST_F(ServerLoginTest, LoginSendsTheVersionThenTheNicknameAndPassword) {
  // Set before the login because ClientInformation() without arguments ends with this value, which
  // the "-X9" check below looks for.
  engine::Settings::Net::IdPub = "X9";
  SendLogin();
  ASSERT_EQ(rec.sent.size(), 2u);
  EXPECT_EQ(rec.sent[0], "@Ver:" + std::to_string(kClientId));
  // This expected text is built with ClientInformation() itself, so it cannot notice a change of
  // shape there; the two literal checks that follow pin parts of it.
  EXPECT_EQ(rec.sent[1], "@New:Me:pw:" + ClientInformation() + ":127.0.0.1");
  EXPECT_TRUE(rec.sent[1].find(":40_32-800-2-") != std::string::npos);
  EXPECT_TRUE(rec.sent[1].ends_with("-X9:127.0.0.1"));
  // Nothing of the login reaches the trace from here: the send path masks it.
  EXPECT_TRUE(traced.empty());
}

TEST_F(ServerLoginTest, VerSetsTheProtocolVersion) {
  Dispatch({"Ver:20"});
  EXPECT_EQ(engine::Game.ProtocolVersion, 20);
  // Not a number, empty and negative: each is ignored, and the 20 from the first message stays.
  Dispatch({"Ver:x", "Ver:", "Ver:-3"});
  EXPECT_EQ(engine::Game.ProtocolVersion, 20);
}

TEST_F(ServerLoginTest, AcceptedLoginStartsTheSessionInOrderOnce) {
  SendLogin();
  rec.sent.clear();
  // An arbitrary value that has to turn up again in "OwnCardRequested 4242" below.
  rec.tick = 4242;
  Dispatch({"Ver:20", "Err:0"});
  // One raw write may hold several messages, each closed by its own bar. The first write, with
  // "@Ask", gets no trace line, so three writes leave two lines in the trace.
  EXPECT_EQ(rec.sent, (Strings{"raw @Ask|@Dispo:|", "raw @See:|", "raw @Match:Me|@GetInfo:Me|"}));
  EXPECT_EQ(traced, (Strings{"S: @See:|", "S: @Match:Me|@GetInfo:Me|"}));
  EXPECT_EQ(rec.calls, (Strings{"UpdateLobbyControls", "InstallExceptionHandler", "DisableMatchSortButton",
                                "OwnCardRequested 4242", "RepaintLobby", "SetLobbyCaption m12032 (Practice)"}));
  EXPECT_EQ(lobby::ShownPlayers.Size(), 1u);
  // Until the server's lists arrive, both hold the pending text as their single line.
  EXPECT_EQ(lobby::LiveMatches, (Strings{lobby::PendingListText}));
  EXPECT_EQ(lobby::UnfinishedMatches, (Strings{lobby::PendingListText}));
  // The flag is down once "@Match:Me|" has gone out. The next test lowers it beforehand and sees
  // neither that request nor the pending text among the unfinished matches.
  EXPECT_FALSE(FetchUnfinished);
  EXPECT_TRUE(SessionStarted());
  EXPECT_TRUE(rec.boxes.empty());

  // A second "Err:0" on the same connection changes nothing.
  const auto calls = rec.calls;
  // Copied by value, as the call list is, so the comparison is with the state before the second
  // "Err:0".
  const auto sent = rec.sent;
  Dispatch({"Err:0"});
  EXPECT_EQ(rec.calls, calls);
  EXPECT_EQ(rec.sent, sent);
  EXPECT_EQ(lobby::ShownPlayers.Size(), 1u);
}

TEST_F(ServerLoginTest, SessionStartFollowsThePreferences) {
  // With invitations held, the first write carries "@NoInv:" where the previous test has
  // "@Dispo:".
  lobby::Prefs.HoldInvitations = true;
  lobby::Prefs.OpenChatAtLogin = true;
  lobby::Prefs.RankingAtLogin = true;
  // Leftovers of an earlier session: invitations both ways and, below, a card text. They are
  // filled so that finding them empty afterwards proves that the session start clears them.
  lobby::ReceivedInvitations.Lines = {"Bob : 5$hi"};
  lobby::SentInvitations.Lines = {"Ann:5"};
  FetchUnfinished = false;
  CardInfoText = "old card";
  Dispatch({"Err:0"});
  EXPECT_EQ(rec.sent, (Strings{"raw @Ask|@NoInv:|", "raw @See:|", "raw @GetInfo:Me|"}));
  EXPECT_TRUE(lobby::ReceivedInvitations.Lines.empty());
  EXPECT_TRUE(lobby::SentInvitations.Lines.empty());
  EXPECT_TRUE(rec.Called("ShowChat"));
  EXPECT_TRUE(rec.Called("RequestRatingList"));
  EXPECT_TRUE(CardInfoText.empty());
  EXPECT_TRUE(lobby::UnfinishedMatches.empty());
}

// One server message with everything it may cause. An empty list is checked too: it means that no
// notice or no window call may happen.
struct CodeCase {
  std::string Message;
  Strings Boxes;     // texts of kind-4 notices
  Strings Calls;     // window calls after the notices
  bool LeavesServer;  // "@Leave:" sent raw, not connected any more
};

TEST_F(ServerLoginTest, EveryErrorCodeGivesItsMessageAndAction) {
  // Codes such as -5 and 77 end the program without a notice. Blanks around a number are accepted,
  // as in "Err: 9 ", while letters, an empty field and 99999999999, too large for a 32-bit int,
  // cause nothing. 1040 is the row that disables the cancel button again after going back.
  const std::vector<CodeCase> cases = {
      {"Err:2", {"m203"}, kBack, true},
      {"Err:3", {"m204"}, kBack, true},
      {"Err:4", {"m205"}, {}, false},
      {"Err:5", {"m206"}, {}, false},
      {"Err:6", {"m336"}, {}, false},
      {"Err:7", {"m278"}, kDisconnect, true},
      {"Err:8", {"m279"}, kDisconnect, true},
      {"Err:9", {}, kDisconnect, true},
      {"Err:11", {"m281"}, {}, false},
      {"Err:12", {"m304"}, {}, false},
      {"Err:13", {"m306"}, {}, false},
      {"Err:150", {"m321"}, {}, false},
      {"Err:254", {"m336"}, {}, false},
      {"Err:999", {"m283"}, {}, false},
      {"Err:1000", {}, kBack, true},
      {"Err:1020", {"m280"}, kDisconnect, true},
      {"Err:1040", {"m281"}, {"EnableCancelButton 1", "EnableConnectionPage", "CloseServerSocket",
                              "EnableCancelButton 0"}, true},
      {"Err:1050", {"m282"}, kBack, true},
      {"Err:3000", {}, {}, false},
      {"Err:5432", {"Erreur"}, {}, false},
      {"Err:-5", {}, kDisconnect, true},
      {"Err:77", {}, kDisconnect, true},
      {"Err: 9 ", {}, kDisconnect, true},
      {"Err:abc", {}, {}, false},
      {"Err:", {}, {}, false},
      {"Err:99999999999", {}, {}, false},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.Message);
    // The framework has already run SetUp for the first row, so each round tears down first. The
    // last round's state is left for the framework's own TearDown.
    TearDown();
    SetUp();
    // Gives the row a match to lose, for the check at the end of the loop.
    engine::Game.OpponentName = "Bob";
    SendLogin();
    // Drops "@Ver:" and "@New:", so that what remains was sent because of the error code.
    rec.sent.clear();
    Dispatch({c.Message});
    Strings boxes;
    for (const Box& b : rec.boxes) {
      EXPECT_EQ(b.Kind, 4);
      boxes.push_back(b.Text);
    }
    EXPECT_EQ(boxes, c.Boxes);
    EXPECT_EQ(rec.calls, c.Calls);
    EXPECT_EQ(rec.sent, c.LeavesServer ? Strings{"raw @Leave:"} : Strings{});
    EXPECT_EQ(Connected, c.LeavesServer ? 0 : 1);
    EXPECT_FALSE(Connecting);
    // Only the codes that end the program leave the match.
    const bool disconnects = !c.Calls.empty() && c.Calls.back() == "CloseBoardWindow";
    EXPECT_EQ(engine::Game.OpponentName.empty(), disconnects);
  }
}

TEST_F(ServerLoginTest, TheTableListsEachCodeOnce) {
  EXPECT_EQ(ServerErrorOf(0).Action, ErrorAction::kStartSession);
  EXPECT_EQ(ServerErrorOf(1030).Action, ErrorAction::kIdentify);
  EXPECT_EQ(ServerErrorOf(5432).Message, kErreurNotice);
  // Codes like -1 and 14 get the disconnect action, in line with -5 and 77 in the dispatch test
  // above.
  EXPECT_EQ(ServerErrorOf(-1).Action, ErrorAction::kDisconnect);
  EXPECT_EQ(ServerErrorOf(14).Action, ErrorAction::kDisconnect);
}

TEST_F(ServerLoginTest, MailWaitingIsAskedAboutAfterTheUnfinishedMatches) {
  // Before the session starts, the code just raises MailPending: no question and no request yet.
  Dispatch({"Err:10"});
  EXPECT_TRUE(MailPending);
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_TRUE(rec.sent.empty());
  rec.answers = {1};
  // "Match:Endall" closes the list of unfinished matches, and then the question comes. The queued
  // answer 1 leads to "@GetMess:".
  Dispatch({"Err:0", "Match:Endall"});
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0], (Box{"m208", 3}));
  EXPECT_EQ(rec.sent.back(), "@GetMess:");
  EXPECT_FALSE(MailPending);
}

TEST_F(ServerLoginTest, LoginAgainIsSentOnceWithTheSameNicknameAndPassword) {
  SendLogin();
  // Index 1 is the "@New:" message, since "@Ver:" goes first. The repeat sends "@New:" alone,
  // without the version.
  const std::string first = rec.sent[1];
  rec.sent.clear();
  Dispatch({"Err:1060"});
  EXPECT_EQ(rec.sent, (Strings{first}));
  EXPECT_EQ(Connected, 1);
  // A server that keeps asking gets no more passwords: back to the page.
  Dispatch({"Err:1060"});
  EXPECT_EQ(rec.sent, (Strings{first, "raw @Leave:"}));
  EXPECT_EQ(rec.calls, kBack);
}

TEST_F(ServerLoginTest, IdentificationNumberIsSentOrTheLoginGivenUp) {
  // The "@Id:" message takes its name from lobby::Nickname, so that is what is changed here.
  lobby::Nickname = "Ann";
  verification = "123456";
  Dispatch({"Err:1030"});
  EXPECT_EQ(rec.sent, (Strings{"@Id:Ann:123456"}));
  EXPECT_EQ(rec.calls, (Strings{"RunVerification"}));
  EXPECT_EQ(Connected, 1);

  rec.sent.clear();
  rec.calls.clear();
  // Without a number the dialog call is still recorded first, then the usual way back to the page
  // follows.
  verification.reset();
  Dispatch({"Err:1030"});
  EXPECT_EQ(rec.sent, (Strings{"raw @Leave:"}));
  Strings expected = {"RunVerification"};
  expected.insert(expected.end(), kBack.begin(), kBack.end());
  EXPECT_EQ(rec.calls, expected);
  EXPECT_EQ(Connected, 0);
}

TEST_F(ServerLoginTest, NoAccountGoesBackThenToTheSignUpScreens) {
  Dispatch({"Err:1"});
  // The connection is closed before the sign-up screens open, hence ShowWelcome after the whole of
  // kBack.
  Strings expected = kBack;
  expected.push_back("ShowWelcome");
  EXPECT_EQ(rec.calls, expected);
  EXPECT_EQ(rec.sent, (Strings{"raw @Leave:"}));
}

TEST_F(ServerLoginTest, AnUnansweredLoginIsGivenUp) {
  SendLogin();
  // One login arms one timer; FireLastTimer runs its callback at once instead of waiting.
  ASSERT_EQ(timers.size(), 1u);
  FireLastTimer();
  EXPECT_EQ(rec.calls, kBack);
  EXPECT_EQ(Connected, 0);

  // An answered login keeps its connection when the timer comes.
  TearDown();
  SetUp();
  SendLogin();
  Dispatch({"Err:0"});
  rec.calls.clear();
  FireLastTimer();
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(Connected, 1);

  // A timer of an earlier login does nothing to the next one.
  TearDown();
  SetUp();
  SendLogin();
  // The callback is copied because the second SendLogin may add to the vector. When run, it has to
  // notice that its own login has been replaced.
  auto stale = timers.back();
  SendLogin();
  stale();
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ServerLoginTest, UnansweredLoginWaitsForTheVerificationDialog) {
  SendLogin();
  // This dialog lets the login's time run out while it is open. The timer must arm itself again
  // rather than close the connection, or the number returned here could not be sent.
  LoginUi.RunVerification = [this]() -> std::optional<std::string> {
    const std::size_t before = timers.size();
    FireLastTimer();  // the time runs out while the user types
    EXPECT_EQ(timers.size(), before + 1);  // armed again
    EXPECT_EQ(Connected, 1);
    return std::string("42");
  };
  Dispatch({"Err:1030"});
  EXPECT_EQ(rec.sent.back(), "@Id:Me:42");
  EXPECT_EQ(Connected, 1);
}

TEST_F(ServerLoginTest, CancelOutsideAnAttemptLeavesTheLobby) {
  // Opponent and side are filled in so that the checks can see the match being left.
  engine::Game.OpponentName = "Bob";
  engine::Game.RemoteSide = engine::kWhite;
  CancelConnection();
  EXPECT_EQ(rec.calls, (Strings{"CloseLobby 4"}));
  EXPECT_TRUE(engine::Game.OpponentName.empty());
  EXPECT_EQ(engine::Game.RemoteSide, engine::kNoSide);
  EXPECT_TRUE(rec.sent.empty());

  // During an attempt the page comes back, and a socket not yet open is
  // not written to.
  rec.calls.clear();
  Connecting = true;
  // With the socket not open, neither "@Leave:" nor CloseServerSocket may appear; the page alone
  // comes back.
  socketOpen = false;
  CancelConnection();
  EXPECT_EQ(rec.calls, (Strings{"EnableConnectionPage"}));
  EXPECT_TRUE(rec.sent.empty());
  EXPECT_FALSE(Connecting);
  EXPECT_EQ(Connected, 0);
}

TEST_F(ServerLoginTest, LoginDialogsDoNotNestWhileTheLoopDispatches) {
  // The server repeats itself while the verification dialog is open.
  int dialogs = 0;
  // The stub dispatches the same code from inside the dialog. The inner message must be dropped,
  // which leaves one dialog and one "@Id:".
  LoginUi.RunVerification = [&]() -> std::optional<std::string> {
    ++dialogs;
    Dispatch({"Err:1030"});
    return std::string("7");
  };
  Dispatch({"Err:1030"});
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(rec.sent, (Strings{"@Id:Me:7"}));

  // And the sign-up screens once, whatever comes while they show.
  int screens = 0;
  // The first "Err:1" has already taken the connection down, so the stub raises both flags again.
  // The inner "Err:1" then meets a state that looks connected, and a second screen has to be
  // prevented by something other than a missing connection.
  FirstConnectionUi.ShowWelcome = [&] {
    ++screens;
    Connected = 1;
    socketOpen = true;
    Dispatch({"Err:1"});
    return 2;
  };
  Dispatch({"Err:1"});
  EXPECT_EQ(screens, 1);
}

TEST_F(ServerLoginTest, ACodeWhoseLoginEndedDuringItsMessageDoesNothingMore) {
  SendLogin();
  rec.sent.clear();
  // Replacing the hook bypasses the fixture's recording, so the stub records the box itself. Going
  // back to the page inside it ends the login while the code's handler is still waiting for the
  // message to return.
  engine::Ops.ShowMessage = [this](const std::string& text, int kind) {
    rec.boxes.push_back({text, kind});
    BackToConnectionPage();  // the user cancelled meanwhile
    return 0;
  };
  // Code 7 would normally go on with kDisconnect. Here the handler must see after its message that
  // the login is over.
  Dispatch({"Err:7"});
  EXPECT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.calls, kBack);  // no second leave, the board window stays
  EXPECT_EQ(rec.sent, (Strings{"raw @Leave:"}));
}
