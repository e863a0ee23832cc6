/*
 * Checks the match layer against a fake engine table: header text, starting or resuming a server
 * match, accepted length codes, leaving a match and confirming a quit. Each test calls
 * fake::Install, directly or through ServerMatch, before it fills Game or replaces single Ops
 * hooks. The calls under test work on that shared global state, and results are read from Game,
 * from captured hook arguments or from what the fake recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameRecord.h"
#include "engine/MatchSetup.h"
#include "engine/Settings.h"
#include "engine/TurnDriver.h"
#include "engine/support/FakeOps.h"

using namespace engine;

// The length code decides the bracketed part: 7 prints as it is, 9999 to 10001 print a text
// instead of a number, and 20005 loses 20000 to give 5 before <337>. The 0-0 row with code 1
// expects no scores, while 1-0 and 0-2 print both, zero included.
TEST(MatchSetup, HeaderTable) {
  fake::Install();
  // Replaces the first player's name in the row with code -7. The same name with code 7 stays, so
  // the swap depends on the sign, and the length still prints as 7.
  SubstituteName = "Remplacant";
  struct Case {
    int code;
    int s1, s2;
    std::string n1;
    std::string expected;
  };
  const Case cases[] = {
      {1, 0, 0, "Ana", "Ana / Bob [1]"},
      {7, 3, 5, "Ana", "Ana:3 / Bob:5 [7]"},
      {9999, 12, 4, "Ana", "Ana:12 / Bob:4 [<295>]"},
      {10000, 1, 0, "Ana", "Ana:1 / Bob:0 [HyperGammon]"},
      {10001, 0, 2, "Ana", "Ana:0 / Bob:2 [NackGammon]"},
      {20005, 1, 1, "Ana", "Ana:1 / Bob:1 [5 <337>]"},
      {-7, 2, 1, "Quillmarble", "Remplacant:2 / Bob:1 [7]"},
      {7, 2, 1, "Quillmarble", "Quillmarble:2 / Bob:1 [7]"},
  };
  for (const Case& c : cases) {
    MatchRecord r;
    r.Name = {c.n1, "Bob"};
    r.MatchLength = c.code;
    r.Score = {static_cast<std::int16_t>(c.s1), static_cast<std::int16_t>(c.s2)};
    EXPECT_EQ(MatchHeaderText(r), c.expected) << c.code;
  }
}

// One record is shown three times while Game and the settings change in between, so the order of
// the blocks matters: each builds on the state left by the one before.
TEST(MatchSetup, HeaderGoesToTitleOrStatusLabel) {
  fake::Install();
  MatchHeaderView shown;
  Ops.ShowMatchHeader = [&shown](const MatchHeaderView& v) { shown = v; };
  MatchRecord r;
  r.Name = {"Ana", "Bob"};
  r.MatchLength = 5;
  r.Score = {2, 3};
  ShowMatchHeader(r);  // outside match mode: the plain title only
  EXPECT_EQ(shown.Title, "DiceBrook32 3.1 ");
  EXPECT_FALSE(shown.MatchPanel);
  // Outside match mode the record must not reach Game; with MatchMode set, the same call also
  // copies its scores and length there.
  EXPECT_EQ(Game.MatchLength, 0);

  Game.MatchMode = true;
  ShowMatchHeader(r);
  EXPECT_EQ(shown.Title, "DiceBrook32 3.1        Ana:2 / Bob:3 [5]");
  EXPECT_TRUE(shown.MatchPanel);
  EXPECT_EQ(shown.Score1, "2");
  EXPECT_EQ(shown.Score2, "3");
  EXPECT_EQ(Game.MatchScore[1], 3);
  EXPECT_EQ(Game.MatchLength, 5);

  Settings::Display::StatusBar = true;
  ShowMatchHeader(r);
  EXPECT_EQ(shown.Title, "DiceBrook32 3.1        ");
  EXPECT_EQ(shown.StatusLabel, "Ana:2 / Bob:3 [5]");
}

namespace {

// An empty saved position means a new match and sets ResumedMatch to 0; otherwise it equals the
// length. Game is filled after Install, so the fake's setup cannot overwrite these values.
fake::Table& ServerMatch(int length, const std::string& saved, std::array<int, 2> scores, bool spectator = false) {
  fake::Table& t = fake::Install();
  Game.PlayerName = {"Moi", "rival"};
  Game.OpponentName = "Rival";
  Game.RemoteSide = kBlack;
  Game.ServerMatchLength = length;
  Game.ResumedMatch = saved.empty() ? 0 : length;
  Game.ResumedScores = scores;
  // Set even for a new match, so that StartsANewServerMatch can prove the flag is ignored unless a
  // match is resumed.
  Game.ResumedCrawford = true;
  Game.SavedPosition = saved;
  Game.Spectator = spectator;
  return t;
}

constexpr const char* kStart = "1PNPPPPUPSPPPKUPPPMPKPPPPRP!!:1:12345";
constexpr const char* kMoved = "1PNPPPPUPSPPPKUPPPMPKPPPQQP!!:1:12345";

}  // namespace

TEST(MatchSetup, StartsANewServerMatch) {
  fake::Table& t = ServerMatch(7, "", {0, 0});
  int exchanges = 0;
  Ops.ExchangeGameStart = [&exchanges] {
    ++exchanges;
    Game.SideToMove = kWhite;
  };
  GameStepBusy = false;
  ASSERT_TRUE(StartServerMatch());
  EXPECT_FALSE(GameStepBusy);
  EXPECT_TRUE(Game.MatchMode);
  EXPECT_TRUE(Game.MatchPositionPending);
  EXPECT_EQ(exchanges, 1);
  EXPECT_EQ(Game.MatchLength, 7);
  EXPECT_EQ(Game.CurrentMatchRecord.CubeLimit, 128);
  EXPECT_FALSE(Game.CrawfordGame);  // not a resumed match
  // The local [Rules] cube limit wins over the match record's.
  EXPECT_EQ(Game.CubeLimit, 8);
  EXPECT_EQ(Game.GamePhase, kPhaseNewGame);
  EXPECT_TRUE(Game.FirstRoll);
  EXPECT_EQ(GameRecord.Count(), 1u);
  (void)t;
}

TEST(MatchSetup, ResumedMatchScoresAndPosition) {
  struct Case {
    const char* what;
    std::string saved;
    bool spectator;
    std::array<int, 2> expectedScores;
    bool firstRoll;
    bool midMove;
  };
  // Swaps the last five characters for six, so the string differs from kMoved only by the final D,
  // and that letter alone must turn on MidMovePosition.
  const std::string during = std::string(kMoved).replace(std::string(kMoved).size() - 5, 5, "12345D");
  const Case cases[] = {
      {"standard start keeps the opening roll", kStart, false, {3, 1}, true, false},
      {"a later position", kMoved, false, {3, 1}, false, false},
      {"saved during the move", during, false, {3, 1}, false, true},
      {"a spectator sees the scores the other way", kMoved, true, {1, 3}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Installed anew for each case; otherwise the spectator case would still find kPhaseNewGame
    // among the phases of earlier cases.
    fake::Table& t = ServerMatch(7, c.saved, {3, 1}, c.spectator);
    ASSERT_TRUE(StartServerMatch());
    EXPECT_EQ(Game.MatchScore[0], c.expectedScores[0]);
    EXPECT_EQ(Game.MatchScore[1], c.expectedScores[1]);
    EXPECT_EQ(Game.FirstRoll, c.firstRoll && !c.spectator);
    EXPECT_EQ(Game.MidMovePosition, c.midMove);
    EXPECT_TRUE(Game.CrawfordGame);
    // A spectator never sets up a game of its own.
    const bool newGame = std::find(t.Phases.begin(), t.Phases.end(), kPhaseNewGame) != t.Phases.end();
    EXPECT_EQ(newGame, !c.spectator);
    EXPECT_EQ(Game.GamePhase, kPhaseStartOfTurn);
  }
}

TEST(MatchSetup, RefusesWhatTheServerCannotMean) {
  // The refused codes sit just past the accepted ones checked at the end: 10001 passes and 10002
  // fails, 20000 fails and 20001 passes, 30000 passes and 30001 fails. A negative code such as -7
  // is playable, but -40000 is not.
  for (int code : {0, 10002, 20000, 30001, -40000}) {
    fake::Table& t = ServerMatch(code, "", {0, 0});
    EXPECT_FALSE(StartServerMatch()) << code;
    EXPECT_FALSE(Game.MatchMode);
    EXPECT_TRUE(t.Saw("msg 286"));
  }
  fake::Table& t = ServerMatch(5, "garbage", {0, 0});
  EXPECT_FALSE(StartServerMatch());
  EXPECT_TRUE(t.Saw("msg 286"));
  for (int code : {1, 9999, 10000, 10001, 20001, 30000, -7})
    EXPECT_TRUE(IsPlayableMatchLength(code)) << code;
}

TEST(MatchSetup, LeaveMatchRestoresTheRules) {
  fake::Install();
  Settings::Rules::VidoMax = 300;  // beyond any cube the program plays
  Settings::Rules::NoBeaver = false;
  Game.MatchMode = true;
  Game.CubeLimit = 128;
  Game.NoBeaver = true;
  LeaveMatch();
  EXPECT_FALSE(Game.MatchMode);
  EXPECT_EQ(Game.CubeLimit, 128);
  EXPECT_FALSE(Game.NoBeaver);
  // The limit ends up as a power of two from 1 to 128, rounded down: 100 becomes 64, 8 stays, 0 is
  // raised to 1, and the 300 above becomes 128.
  EXPECT_EQ(ClampCubeLimit(0), 1);
  EXPECT_EQ(ClampCubeLimit(8), 8);
  EXPECT_EQ(ClampCubeLimit(100), 64);
}

TEST(MatchSetup, ConfirmQuit) {
  fake::Table& t = fake::Install();
  t.MessageAnswers = {2};
  EXPECT_FALSE(ConfirmQuit());
  EXPECT_TRUE(t.Saw("msg 57"));
  EXPECT_TRUE(t.Connected);
  int saves = 0, exits = 0, exitCode = -1;
  Ops.SaveSettings = [&saves] { ++saves; };
  // Records the code and returns, so the test process survives and ConfirmQuit can still give its
  // result.
  Ops.ExitProgram = [&](int code) { ++exits; exitCode = code; };
  Game.MatchMode = true;
  EXPECT_TRUE(ConfirmQuit());  // answer 1: disconnect, leave the match, save
  EXPECT_FALSE(t.Connected);
  EXPECT_FALSE(Game.MatchMode);
  EXPECT_EQ(saves, 1);
  // Not connected: the first close goes through, a repeated one ends the
  // program at once with code 1.
  ClosesWithoutConnection = 0;
  EXPECT_TRUE(ConfirmQuit());
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(ConfirmQuit());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(exitCode, 1);
}
