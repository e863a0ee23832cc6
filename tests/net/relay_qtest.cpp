// The relay's texts and waits in one process: the opponent's texts come in
// through the receive path (ReceiveServerData) into GameRing, the relay's
// operations are the ones the network client installs into the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "engine/Random.h"
#include "engine/TurnDriver.h"
#include "net/Dispatcher.h"
#include "net/Relay.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"
#include "net/support/NetFixture.h"

using namespace net;
using engine::RemoteMoves;

namespace {

// Runs the relay in one thread with no socket. Arrive feeds bytes into the receive path, the
// relay's readers take them from GameRing, and what is sent or shown is collected in rec. A reader
// that finds the ring empty calls WaitForEvents, which counts the turn in pumps and runs onPump,
// so a test can change the state in the middle of a wait. Since SetUp clears onPump, a test sets
// it after SetUp.
class RelayTest : public testing_support::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    NetInitialization();
    InstallGameRelay();
    // The hooks are replaced after the initialisation above, so nothing it installs can take their
    // place. The "raw " prefix keeps the two ways out apart: Count("@Purge:") does not count the
    // same text sent through Raw.
    Outgoing.Command = [this](const std::string& t) { rec.sent.push_back(t); };
    Outgoing.Raw = [this](const std::string& t) { rec.sent.push_back("raw " + t); };
    // A wait that finds nothing lets the loop run: here it counts, and the
    // test decides what arrives meanwhile.
    WaitForEvents = [this] {
      // Without an onPump the first turn completes an open purge, so tests that break a match off
      // need not script the server's answer.
      ++pumps;
      if (onPump) onPump();
      else if (!PurgeDone) PurgeDone = true;  // the server's "Purge:"
      // A wait that nothing ends would hang the run. After 1000 turns the connection counts as
      // lost, which ends the wait and lets the test fail on its expectations.
      if (pumps > 1000) Connected = 0;
    };
    // A named opponent and a remote side are preconditions of every wait here; with either one
    // cleared, a reader gives up without taking a text.
    engine::Game.OpponentName = "Bob";
    engine::Game.RemoteSide = engine::kBlack;
    engine::Game.SideToMove = engine::kBlack;
    engine::MatchBrokenOff = false;
    engine::Ops.LobbyVisible = [] { return false; };
    // The engine gets the real purge, so breaking a match off sends "@Purge:" and the tests can
    // count it.
    engine::Ops.EndGameAndPurge = [] { EndGameAndPurge(); };
    ServerMessageFlag = false;
    LastGameMessage.clear();
    engine::GameStepBusy = false;
    pumps = 0;
    onPump = nullptr;
  }
  void TearDown() override {
    // The hook set in SetUp captures this fixture and must not outlive it.
    WaitForEvents = [] {};
    GameRing.Clear();
    NetTest::TearDown();
  }
  // The server's bytes, filed as the socket handler files them.
  void Arrive(const std::string& bytes) { ReceiveServerData(bytes); }
  int Count(const std::string& text) const {
    return static_cast<int>(std::count(rec.sent.begin(), rec.sent.end(), text));
  }
  // Readers return false or 0 for a legal answer as well as for a refused text, so the tests tell
  // the two apart by this count.
  int BreakOffNotices() const {
    return static_cast<int>(std::count_if(rec.boxes.begin(), rec.boxes.end(), [](const testing_support::Box& b) {
      return b.Text == "m286" && b.Kind == 4;
    }));
  }
  int pumps = 0;
  std::function<void()> onPump;
};

// The text is a count digit, then for each part move a die digit and one character, 32 plus the
// point. "25-3(" reads as 2 moves: die 5 from '-' (45 - 32 = 13) and die 3 from '(' (40 - 32 = 8).
// A point p of one side is 25 - p for the other, so 13 and 8 become 12 and 17.
TEST(RelayTexts, MovesTextCountsFromTheMover) {
  RemoteMoves side1{2, {13, 8, 0, 0}, {5, 3, 0, 0}};
  EXPECT_EQ(FormatMovesText(side1), "25-3(");
  // Side 2's 13 and 8 on side 1's numbering are its own 12 and 17.
  RemoteMoves side2{2, {12, 17, 0, 0}, {5, 3, 0, 0}};
  EXPECT_EQ(FormatMovesText(side2), "25,31");
  const auto back = ParseMovesText("25,31");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Count, 2);
  // The arrays are compared whole, so the slots beyond Count have to be zero too.
  EXPECT_EQ(back->From, (std::array<int, 4>{12, 17, 0, 0}));
  EXPECT_EQ(back->Dice, (std::array<int, 4>{5, 3, 0, 0}));
  const auto none = ParseMovesText("0");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Count, 0);
  EXPECT_EQ(none->From, (std::array<int, 4>{}));
  // The bar is point 25 ("9"); four part moves of a doublet.
  EXPECT_TRUE(ParseMovesText("169"));
  EXPECT_TRUE(ParseMovesText("43(3(3&3&"));
}

// Each text breaks one rule: a count above 4, fewer or more characters than the count asks for, a
// die outside 1 to 6, or a point outside 1 to 25. In "25 3(" the space gives point 0, and in
// "25:3(" the colon gives 58 - 32 = 26.
TEST(RelayTexts, MalformedMovesTextsAreRefusedWhole) {
  for (const char* bad : {"", "2x-", "5", "9", "2", "25-3", "25-3(x", "27-3(", "20-3(", "25 3(", "25:3(", "x",
                          "-1", "25-\xA6("})
    EXPECT_FALSE(ParseMovesText(bad)) << bad;
}

// The five fields are who starts, the seed, the cube limit, NoBeaver and GammonOn. The seed runs
// from 1 to 4294967295 in plain digits, without sign or space. A cube limit of 96 fails as no
// power of two, and 8192 fails although it is one, being too high.
TEST(RelayTexts, GameStartTextsAreCheckedFieldByField) {
  const auto ok = ParseGameStart("you:123456789:128:N:Y");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->ReceiverStarts);
  EXPECT_EQ(ok->Seed, 123456789u);
  EXPECT_EQ(ok->CubeLimit, 128);
  EXPECT_FALSE(ok->NoBeaver);
  EXPECT_TRUE(ok->GammonOn);
  EXPECT_EQ(FormatGameStart(*ok), "you:123456789:128:N:Y");
  EXPECT_TRUE(ParseGameStart("me:4294967295:1:Y:N"));
  for (const char* bad : {"you", "you:1:128:N", "you:1:128:N:Y:Z", "meow:1:128:N:Y", "you:0:128:N:Y",
                          "you:4294967296:128:N:Y", "you:-5:128:N:Y", "you:+5:128:N:Y", "you:5:0:N:Y", "you:5:96:N:Y",
                          "you:5:8192:N:Y", "you:5:128:y:Y", "you:5:128:N:", "you: 5:128:N:Y"})
    EXPECT_FALSE(ParseGameStart(bad)) << bad;
  // This check looks only at the leading word and its colon, so "me:x" passes it without being a
  // complete start text.
  EXPECT_TRUE(LooksLikeGameStart("me:x"));
  EXPECT_FALSE(LooksLikeGameStart("meow:1:128:N:Y"));
  EXPECT_FALSE(LooksLikeGameStart("36"));
}

TEST_F(RelayTest, AnAcknowledgementAfterAMessageIsSkipped) {
  Arrive("36|ok|");
  EXPECT_TRUE(WaitGameMessage());
  EXPECT_EQ(LastGameMessage, "36");
  EXPECT_TRUE(GameRing.Empty());
  // One before the message is no message either.
  Arrive("ok|Nodouble|");
  EXPECT_FALSE(WaitDouble());
  EXPECT_EQ(LastGameMessage, "Nodouble");
  EXPECT_EQ(BreakOffNotices(), 0);
}

// "drop" and a refused text both give 0; only the refused one brings the notice and the purge.
// Words are matched exactly, so "Accept" and "ok2" fail.
TEST_F(RelayTest, ReadersTakeOnlyTheirWords) {
  struct Case {
    const char* text;
    int cubeAnswer;
    bool brokenOff;
  };
  const Case cases[] = {{"accept", 1, false}, {"beaver", 2, false}, {"drop", 0, false},
                        {"Accept", 0, true},  {"25-3(", 0, true},   {"ok2", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    Arrive(std::string(c.text) + "|");
    EXPECT_EQ(WaitCubeAnswer(), c.cubeAnswer);
    EXPECT_EQ(BreakOffNotices(), c.brokenOff ? 1 : 0);
    EXPECT_EQ(Count("@Purge:"), c.brokenOff ? 1 : 0);
    TearDown();
  }
  // The loop's last TearDown has already run, so the fixture is set up again before more text
  // arrives.
  SetUp();
  Arrive("double|Nodouble|dubble|");
  EXPECT_TRUE(WaitDouble());
  EXPECT_FALSE(WaitDouble());
  EXPECT_EQ(BreakOffNotices(), 0);
  EXPECT_FALSE(WaitDouble());
  EXPECT_EQ(BreakOffNotices(), 1);
}

TEST_F(RelayTest, ABadMovesTextBreaksTheMatchOffOnceAndHandsNothingOn) {
  Arrive("2x-|");
  RemoteMoves out{3, {1, 2, 3, 4}, {1, 1, 1, 1}};
  EXPECT_FALSE(ReceiveMoves(out));
  // The caller's moves keep their old values, because a refused text is not copied out even in
  // part.
  EXPECT_EQ(out.Count, 3);
  EXPECT_EQ(BreakOffNotices(), 1);
  EXPECT_EQ(Count("@Purge:"), 1);
  EXPECT_TRUE(engine::Game.BackToLobby);
  EXPECT_EQ(engine::Game.RemoteSide, engine::kNoSide);
  EXPECT_TRUE(engine::Game.OpponentName.empty());
  // A second bad text of the same match purges no more.
  engine::Game.OpponentName = "Bob";
  // Name and side are put back because the wait would otherwise end on them before it looked at
  // "9". The break-off state itself is left alone, which is why no second purge goes out.
  engine::Game.RemoteSide = engine::kBlack;
  Arrive("9|");
  EXPECT_FALSE(ReceiveMoves(out));
  EXPECT_EQ(Count("@Purge:"), 1);
}

TEST_F(RelayTest, ANonStartTextGoesBackForTheNextWait) {
  engine::Game.OpponentStarts = true;
  Arrive("36|ok|25-3(|");
  ExchangeGameStart();
  ASSERT_FALSE(GameRing.Empty());
  // The text that was read goes back to the front of the ring, ahead of "25-3(", so the order of
  // arrival holds.
  EXPECT_EQ(GameRing[0], "36");
  EXPECT_TRUE(WaitGameMessage());
  EXPECT_EQ(LastGameMessage, "36");
  EXPECT_TRUE(WaitGameMessage());
  EXPECT_EQ(LastGameMessage, "25-3(");
}

TEST_F(RelayTest, TheReceivingSideTakesTheStartersSeedAndSide) {
  engine::Game.OpponentStarts = true;
  Arrive("you:77:128:Y:N|");
  ExchangeGameStart();
  EXPECT_EQ(engine::DiceSeed, 77u);
  // Both players hold black as the remote side, so the same word means opposite colours to them:
  // the sender writes "you" when black is to move, and the receiver takes it as white. A spectator
  // keeps the sender's colours, "you" for black and "me" for white.
  EXPECT_EQ(engine::Game.SideToMove, engine::kWhite);  // "you": the receiver's side
  EXPECT_TRUE(engine::Game.NoBeaver);
  EXPECT_FALSE(engine::Game.GammonOn);
  engine::Game.Spectator = true;
  Arrive("you:78:128:N:Y|");
  ExchangeGameStart();
  EXPECT_EQ(engine::Game.SideToMove, engine::kBlack);
  Arrive("me:79:128:N:Y|");
  ExchangeGameStart();
  EXPECT_EQ(engine::Game.SideToMove, engine::kWhite);
}

TEST_F(RelayTest, TheSendingSideAnnouncesTheStartAndSavesThePosition) {
  engine::Game.OpponentStarts = false;
  engine::Game.GammonOn = true;
  engine::Game.NoBeaver = false;
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    rec.sent.clear();
    engine::SeedRunTimeRandom(seed);
    ExchangeGameStart();
    ASSERT_EQ(rec.sent.size(), 2u);
    // The starting side depends on the random seed, so the expected word is derived from the
    // outcome.
    const std::string who = engine::Game.SideToMove == engine::kBlack ? "you:" : "me:";
    EXPECT_EQ(rec.sent[0], who + std::to_string(engine::DiceSeed) + ":128:N:Y");
    // Zero is excluded because ParseGameStart refuses it on the other side.
    EXPECT_GE(engine::DiceSeed, 1u);
    EXPECT_LE(engine::DiceSeed, kStartSeedMax);
    EXPECT_TRUE(rec.sent[1].starts_with("raw @Save:"));
    EXPECT_TRUE(rec.sent[1].ends_with("|@X:|"));
    EXPECT_FALSE(engine::Game.TurnAcknowledged);
  }
  // Nothing of it while watching but the start itself is the starter's.
  rec.sent.clear();
  engine::Game.Spectator = true;
  SendDouble();
  SendNoDouble();
  SendCubeAnswer(1);
  SendMoves(RemoteMoves{});
  EXPECT_TRUE(rec.sent.empty());
}

TEST_F(RelayTest, EveryWaitEndsOnWhatEndsIt) {
  struct Case {
    const char* what;
    std::function<void()> happen;
  };
  const Case cases[] = {
      {"connection lost", [] { Connected = 0; }},
      {"opponent gone", [] { engine::Game.OpponentName.clear(); }},
      {"match broken off", [] { engine::Game.RemoteSide = engine::kNoSide; }},
      {"server message", [] { ServerMessageFlag = true; }},
      {"purge under way", [] { PurgeDone = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    onPump = [&] {
      // Nothing arrives in this test, so the wait can end only through the change made on turn 3.
      // The count of exactly 3 below shows that the condition is looked at again after each turn.
      if (pumps == 3) c.happen();
    };
    RemoteMoves out;
    EXPECT_FALSE(ReceiveMoves(out));
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(BreakOffNotices(), 0);
    TearDown();
  }
}

TEST_F(RelayTest, ThePurgeWaitsForItsAnswerOrTheConnection) {
  onPump = [&] {
    // The leading "#" sends this text to the control queue and not to GameRing, so it reaches the
    // dispatcher installed below while the purge is waiting.
    if (pumps == 2) Arrive("#Purge:|");
  };
  // The dispatcher of the program hands "Purge:" to its handler.
  QueueOps.DispatchServerMessage = DispatchServerMessage;
  Arrive("25-3(|");
  EndGameAndPurge();
  EXPECT_EQ(Count("@Purge:"), 1);
  EXPECT_EQ(pumps, 2);
  EXPECT_TRUE(PurgeDone);
  // The move text that came before the purge is dropped with the old match.
  EXPECT_TRUE(GameRing.Empty());
  EXPECT_FALSE(engine::GameStepBusy);

  pumps = 0;
  onPump = [&] {
    if (pumps == 4) Connected = 0;
  };
  PurgeGameMessages();
  EXPECT_EQ(pumps, 4);
  // A lost connection also closes the purge. Left open, it would end every later wait at once.
  EXPECT_TRUE(PurgeDone);
}

TEST_F(RelayTest, AFullGameRingBreaksTheMatchOff) {
  // The "<=" files one text more than the ring holds, so exactly one overflows.
  for (std::size_t i = 0; i <= kGameRingSize; ++i) Arrive("36|");
  EXPECT_EQ(GameRingOverflows, 1u);
  // The ring still holds readable texts, but one of the sequence is lost, so the reader breaks the
  // match off instead of playing on with a gap.
  EXPECT_FALSE(WaitGameMessage());
  EXPECT_EQ(BreakOffNotices(), 1);
  EXPECT_EQ(GameRingOverflows, 0u);
  EXPECT_TRUE(GameRing.Empty());
}

// Game messages that overflowed the ring while nothing read it (in the
// lobby) are gone with the lobby's reset: the next match reads its first
// message instead of being broken off.
TEST_F(RelayTest, AnOverflowBeforeTheLobbysResetLeavesTheNextMatchAlone) {
  for (std::size_t i = 0; i <= kGameRingSize; ++i) Arrive("36|");
  // This clears the overflow count along with the texts; a count left over would break off the
  // next match at its first wait.
  ResetGameQueue();
  Arrive("52|");
  EXPECT_TRUE(WaitGameMessage());
  EXPECT_EQ(LastGameMessage, "52");
  EXPECT_EQ(BreakOffNotices(), 0);
}

}  // namespace
