// Whole matches through the turn driver, both sides played by the computer
// player with the Expert profile, on fixed dice seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "computer/Player.h"
#include "engine/PlayerFiles.h"
#include "computer/Search.h"
#include "engine/Cube.h"
#include "engine/MatchSetup.h"
#include "engine/TurnDriver.h"
#include "engine/support/FakeOps.h"

using namespace engine;

namespace {

struct Result {
  int winner = 0, value = 0, cube = 0;
};

// Stream extraction skips blanks, and x takes the single character between winner and value. A
// line that stops short leaves the remaining fields 0, and the test's checks refuse a winner or a
// value of 0.
Result ParseResult(const std::string& line) {
  Result r;
  std::istringstream in(line);
  std::string word;
  char x;
  in >> word >> r.winner >> x >> r.value >> word >> r.cube;
  return r;
}

TEST(SelfPlay, ExpertAgainstExpertWholeMatches) {
  constexpr int kMatches = 20, kLength = 5;
  int moves = 0, doubles = 0, games = 0;
  for (int m = 0; m < kMatches; ++m) {
    fake::Table& t = fake::Install();
    computer::InstallComputerOps();
    // Taken before the member is replaced, so the wrapper calls the computer player's function and
    // not itself. The wrapper refers to locals of this pass through the loop and must not be
    // called after it.
    const auto choose = Ops.ChooseComputerMove;
    Ops.ChooseComputerMove = [&](const PointBoard& b, Side side, int d1, int d2) {
      const ComputerPlay play = choose(b, side, d1, d2);
      ++moves;
      // The play, applied part by part, is one of the roll's legal results
      // by the engine tests' own generator.
      PointBoard after = b;
      for (int i = 0; i < 4; ++i) {
        if (play.From[i] == 0) continue;
        // A third or fourth part comes from a doublet, so the first die serves for both: a 3-3
        // moves 3 four times.
        const int die = i < 2 ? play.Dice[i] : play.Dice[0];
        EXPECT_TRUE(computer::ApplyDie(after, play.From[i], die));
      }
      EXPECT_EQ(fake::LegalResults(b, d1, d2).count(after), 1u) << "roll " << d1 << "-" << d2;
      return play;
    };
    const auto decide = Ops.ComputerDoubles;
    Ops.ComputerDoubles = [&](const PointBoard& b, Side side, Side owner) {
      const bool d = decide(b, side, owner);
      if (d) {
        ++doubles;
        // A double needs a cube that is centred or the side's own, a value still below the limit,
        // and no Crawford game.
        EXPECT_NE(owner, OtherSide(side));
        EXPECT_LT(Game.CubeValue, Game.CubeLimit);
        EXPECT_FALSE(Game.MatchMode && Game.CrawfordGame);
      }
      return d;
    };

    Game.PlayerName = {"Blanc", "Noir"};
    Game.ComputerSide = {true, true};
    Game.ComputerProfile = {engine::ExpertProfile(), engine::ExpertProfile()};
    Game.ProtocolVersion = 20;
    // Different for each match but the same in each run: 1000, 8919, 16838 and so on.
    DiceSeed = 1000u + static_cast<unsigned>(m) * 7919u;
    Game.MatchMode = true;
    Game.CubeLimit = 64;
    MatchRecord r;
    r.Name = {"Blanc", "Noir"};
    r.MatchLength = kLength;
    r.InUse = true;
    ShowMatchHeader(r);
    NewGame();
    Game.SideToMove = kWhite;
    fake::RunSteps([&] { return t.MatchOver && Game.GamePhase == kPhaseEnded; },
                   [&] {
                     if (Game.GamePhase == kPhaseNewGame) BoardClicked = true;
                   },
                   200000);
    ASSERT_TRUE(t.MatchOver) << "match " << m;
    EXPECT_FALSE(t.Saw("refused move"));

    // The scores add up: nobody reached the length before the last game, and
    // its winner did.
    std::array<int, 2> score{};
    std::vector<Result> results;
    for (const auto& line : t.Log)
      if (line.rfind("result", 0) == 0) results.push_back(ParseResult(line));
    ASSERT_FALSE(results.empty());
    for (std::size_t g = 0; g < results.size(); ++g) {
      // Tested before the game is added: at length 5 another game may follow 4-3, but not 5-3. A
      // gammon (2) with the cube at 2 then adds 4.
      EXPECT_TRUE(score[0] < kLength && score[1] < kLength) << "match " << m << " game " << g;
      // An assertion that stops the test, because winner - 1 indexes the score array below.
      ASSERT_TRUE(results[g].winner == 1 || results[g].winner == 2);
      EXPECT_GE(results[g].value, 1);
      EXPECT_LE(results[g].value, 3);
      score[results[g].winner - 1] += results[g].value * results[g].cube;
    }
    EXPECT_GE(score[results.back().winner - 1], kLength);
    games += static_cast<int>(results.size());
  }
  std::printf("%d matches, %d games, %d computer moves, %d doubles\n", kMatches, games, moves, doubles);
  // The checks in the move wrapper prove nothing if it is hardly called, so more than 800 calls
  // are required over the 20 matches.
  EXPECT_GT(moves, 40 * kMatches);
  // Ops is global and its wrappers refer to locals of the loop, so they must not outlive the test.
  Ops = EngineOps{};
  computer::ProgressCallback = nullptr;
}

}  // namespace
