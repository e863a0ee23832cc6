/*
 * Compares the text of client commands with exact strings, then checks the routines that build
 * such a command and send it. Those routines read globals of the engine, lobby and net layers, so
 * a test sets the globals first, makes the call, and looks at rec.sent and at the globals again.
 * The waiting test also swaps the global WaitForEvents, which lets it decide when an answer comes
 * or how fast time passes.
 */
#include <gtest/gtest.h>

#include "engine/Operations.h"
#include "net/Relay.h"
#include "net/support/NetFixture.h"

using namespace net;
using testing_support::NetTest;

class CommandsTest : public NetTest {};

// The computer opponent is known by its exact spelling: "Quillmarble" gets @Play, while
// "quillmarble" is invited with @Inv like a person. A replay becomes an invitation carrying "#12"
// only if the bracketed length is positive and the opponent is not the computer; otherwise @Replay
// with the match number is enough.
TEST_F(CommandsTest, BuildersGiveTheExactText) {
  // Strip lines must stay one message, so "|" becomes \xA6 and CR and LF each become a space. The
  // prefix "@SToSP:42:#ModalM:" has 18 characters, which leaves 254 - 18 = 236 for the text.
  struct Case {
    std::string built, expected;
  } cases[] = {
      {VersionCommand(1234), "@Ver:1234"},
      {NewCommand("Ann", "pw", "40_32-1024-1-4.0-", "127.0.0.1"), "@New:Ann:pw:40_32-1024-1-4.0-:127.0.0.1"},
      {MatchListCommand("Ann-N\xB0" "2"), "@Match:Ann"},
      {MatchListCommand("Ann"), "@Match:Ann"},
      {InvitationCommand("Quillmarble", 5, ""), "@Play:Quillmarble:5$"},
      {InvitationCommand("quillmarble", 5, ""), "@Inv:quillmarble:5$"},
      {InvitationCommand("Bob", 20007, "on joue ?"), "@Inv:Bob:20007$on joue ?"},
      {PlayCommand("Bob", 7, "ok"), "@Play:Bob:7$ok"},
      {RefuseCommand("Bob", 7, "non"), "@Refuse:Bob:7$non"},
      {ReplayCommand(12, "Bob%Open >1 \xE0 0[5]", "salut", nullptr), "@Inv:Bob >1 \xE0 0[5]:#12$salut"},
      {ReplayCommand(12, "Bob >1 \xE0 0[5]", "salut", nullptr), "@Inv:Bob >1 \xE0 0[5]:#12$salut"},
      {ReplayCommand(3, "Quillmarble >0\xE0" "2[7]", "x", nullptr), "@Replay:3$"},
      {ReplayCommand(4, "Bob >0\xE0" "2[-7]", "x", nullptr), "@Replay:4$"},
      {StripLineCommand("42", "ok|@Leave:"), "@SToSP:42:#ModalM:ok\xA6@Leave:"},
      {StripLineCommand("42", "deux\r\nlignes"), "@SToSP:42:#ModalM:deux  lignes"},
      {StripLineCommand("42", std::string(300, 'x')), "@SToSP:42:#ModalM:" + std::string(254 - 18, 'x')},
      {std::string(StripLineText("@SToSP:42:#ModalM:a:b")), "a:b"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST_F(CommandsTest, ReplayOfAMatchWithoutItsOpponentNamesTheSubstitute) {
  // The literal is split because a hex escape takes every hex digit that follows; "\xE02" would be
  // read as one escape.
  SendReplay(4, "Bob%Open >0\xE0" "2[-7]", "x");
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@Replay:4$"}));
  EXPECT_EQ(SubstituteName, "Bob");
  std::string substitute;
  // The last argument receives the substitute's name and may be null, as in the table above.
  ReplayCommand(5, "Zedekiah-the-long-named >1\xE0" "0[-3]", "", &substitute);
  EXPECT_EQ(substitute, "Zedekiah-the-long-na");  // 20 characters
}

// A negative length puts @EndG2 before @EndG; a positive one sends @EndG alone.
TEST_F(CommandsTest, EndGameSendsTheShortMatchLengthFirst) {
  SendEndGame(4, 7, false, -5);
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@EndG2:5", "@EndG:4:7:N"}));
  rec.sent.clear();
  SendEndGame(4, 7, true, 7);
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@EndG:4:7:Y"}));
  // The number is not just the length without its sign: -9 with scores 2 and 1 gives 2, whereas -5
  // with 4 and 7 gives 5.
  EXPECT_EQ(EndGameCommands(2, 1, false, -9)[0], "@EndG2:2");
}

// ":" separates the fields and "|" ends a message, so inside free texts both become \x81. Female
// is tested before Male, hence F when both are set.
TEST_F(CommandsTest, SetInfoEscapesFreeTextsAndKeepsTheFlags) {
  CardInfo card;
  card.Nickname = "Ann";
  card.Password = "pw";
  card.Name = "A:B";
  card.Text1 = "x|y";
  card.Text2 = "z";
  card.Female = true;
  card.Male = true;
  card.PlaysWhite = true;
  card.NextStartFrench = true;
  EXPECT_EQ(SetInfoCommand(card), "@SetInfo:Ann:pw:A\x81" "B:x\x81y:F:z:TFFFT");
  card.Female = false;
  EXPECT_EQ(SetInfoCommand(card), "@SetInfo:Ann:pw:A\x81" "B:x\x81y:M:z:TFFFT");
  card.Male = false;
  card.Text2 = std::string(300, 'q');
  const std::string long_ = SetInfoCommand(card);
  // The cut applies to the text before the flags are added, so the 6 characters ":TFFFT" survive
  // however long Text2 is.
  EXPECT_EQ(long_.size(), kSetInfoTextMax + 6);
  EXPECT_EQ(long_.substr(long_.size() - 6), ":TFFFT");
  // With neither sex set the field holds a space, not nothing.
  EXPECT_NE(long_.find(": :qqq"), std::string::npos);
}

TEST_F(CommandsTest, AnnounceAvailableFollowsTheHoldPreference) {
  struct Case {
    bool hold;
    int version;
    std::vector<std::string> sent;
  } cases[] = {
      {false, 20, {"@Dispo:"}},
      {true, 20, {"@NoInv:"}},
      {true, 17, {"@Dispo:", "@NoInv:"}},
  };
  // Only rec.sent is cleared between cases, so the case without hold must stay first: a
  // TickNoInvitations logged earlier would make its check fail.
  for (const Case& c : cases) {
    rec.sent.clear();
    lobby::Prefs.HoldInvitations = c.hold;
    engine::Game.ProtocolVersion = c.version;
    engine::Game.OpponentName = "Bob";
    engine::Game.BackToLobby = true;
    lobby::ReceivedInvitations.Lines = {"Cy : 5$x"};
    AnnounceAvailable();
    EXPECT_EQ(rec.sent, c.sent);
    // Holding invitations also drops those already received; otherwise they stay.
    EXPECT_EQ(lobby::ReceivedInvitations.Lines.empty(), c.hold);
    EXPECT_EQ(rec.Called("TickNoInvitations"), c.hold);
    EXPECT_EQ(engine::Game.OpponentName, "");
    EXPECT_FALSE(engine::Game.BackToLobby);
  }
  rec.sent.clear();
  Connected = 0;
  AnnounceAvailable();
  EXPECT_TRUE(rec.sent.empty());
}

TEST_F(CommandsTest, RequestMatchListShowsThePendingLine) {
  lobby::Nickname = "Ann-N\xB0" "2";
  lobby::UnfinishedMatches = {"7: Bob >1\xE0" "0[5]"};
  lobby::UnfinishedOpponents = {"BOB"};
  RequestMatchList();
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@Match:Ann"}));
  EXPECT_EQ(lobby::UnfinishedMatches, (std::vector<std::string>{lobby::PendingListText}));
  EXPECT_TRUE(lobby::UnfinishedOpponents.empty());
  EXPECT_FALSE(FetchUnfinished);
}

TEST_F(CommandsTest, OpponentSessionWaitEndsOnAnswerLossOrTimeOut) {
  engine::Game.OpponentName = "Bob";
  engine::Game.RemoteSide = engine::kBlack;
  int pumps = 0;
  const auto savedWait = WaitForEvents;
  // The replacement refers to the local pumps, so the saved function must be put back before the
  // test returns.
  WaitForEvents = [&] {
    if (++pumps == 3) OpponentSessionId = "s42";
  };
  RequestOpponentSession();
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@GetS:Bob"}));
  EXPECT_EQ(OpponentSessionId, "s42");

  // No answer: the wait ends after its time.
  WaitForEvents = [&] { rec.tick += 1000; };
  RequestOpponentSession();
  // The "s42" of the first request is gone: a new request does not keep an old session when no
  // answer comes.
  EXPECT_EQ(OpponentSessionId, "");
  WaitForEvents = savedWait;

  // The computer opponent and a match under a substitute name ask nothing.
  rec.sent.clear();
  engine::Game.OpponentName = "Quillmarble";
  RequestOpponentSession();
  EXPECT_TRUE(rec.sent.empty());
  // "-1" means that no session was asked for, as opposed to "" for one that did not come.
  EXPECT_EQ(OpponentSessionId, "-1");
  engine::Game.OpponentName = "Bob";
  // A negative ResumedMatch marks the substitute case: the rating is asked for under the
  // substitute's name, but no @GetS goes out.
  engine::Game.ResumedMatch = -5;
  SubstituteName = "Zed";
  RequestOpponentSession();
  EXPECT_EQ(rec.sent, (std::vector<std::string>{"@GetElo:Zed"}));
  EXPECT_EQ(OpponentSessionId, "-1");
}
