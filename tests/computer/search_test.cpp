/*
 * Runs the computer player's Searcher on fixed boards and checks the play it returns, the progress
 * codes it reports and when it stops polling. Recorder supplies the hooks and keeps what the
 * search reports through them. Where a test needs an expected play, it mostly derives one by
 * calling GenerateMoves with the same evaluators, so it depends on list order and not on a
 * hard-coded move. The bear-off tests need the global endgame table, which their fixture loads and
 * frees around each test. The last test changes global engine and style state and puts it back
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "computer/BearOff.h"
#include "computer/Evaluation.h"
#include "computer/Player.h"
#include "computer/Search.h"
#include "computer/support/Boards.h"
#include "engine/GameState.h"
#include "engine/PlayerFiles.h"

using namespace computer;
using testboards::Make;

namespace {

struct Recorder {
  std::vector<int> codes;
  std::vector<double> steps;
  // The Progress hook captures this, so the Recorder must stay in place and outlive any Searcher
  // holding the hooks. The default poll never asks for a stop.
  SearchHooks Hooks(std::function<bool()> poll = [] { return false; }) {
    SearchHooks h;
    h.Poll = std::move(poll);
    h.Progress = [this](int code, const PointBoard&, const TMoveCandidate*, double value) {
      codes.push_back(code);
      if (code == kProgressStep) steps.push_back(value);
    };
    return h;
  }
};

EvalContext WithStyle(const Style& s) {
  EvalContext ctx;
  ctx.S = s;
  return ctx;
}

Style Expert() { return StyleOf(engine::ExpertProfile()); }

// Generates the plays afresh without a scorer and looks for one with the same four from-points and
// the same dice. The dice are compared by position, so equal from-points with the dice swapped do
// not match.
bool IsAPlayOf(const PointBoard& b, int a, int d, const engine::ComputerPlay& play) {
  TMoveList list;
  GenerateMoves(b, a, d, list, false);
  for (const auto& p : list) {
    bool same = true;
    for (int i = 0; i < 4; ++i) same = same && p.From[i] == play.From[i];
    if (same && p.Dice[0] == play.Dice[0] && p.Dice[1] == play.Dice[1]) return true;
  }
  return false;
}

TEST(Choose, ProgressCodesInOrder) {
  Recorder r;
  Searcher search(WithStyle(Style{}), r.Hooks());
  const auto play = search.Choose(testboards::Start(), 6, 2);
  EXPECT_TRUE(IsAPlayOf(testboards::Start(), 6, 2, play));
  // Guards front() and back(), and ensures that start and end are two separate reports.
  ASSERT_GE(r.codes.size(), 2u);
  EXPECT_EQ(r.codes.front(), kProgressStart);
  EXPECT_EQ(r.codes.back(), kProgressEnd);
  // Per examined candidate: 3, 1, six steps, 1, six steps, and 2 when it is
  // a new best (the first always is).
  std::size_t i = 1;
  int examined = 0;
  // Index 0 is the start code and the last index the end code, so the loop walks only what lies
  // between them.
  while (i + 1 < r.codes.size()) {
    ASSERT_EQ(r.codes[i++], kProgressExamine);
    ASSERT_EQ(r.codes[i++], kProgressValue);
    for (int k = 0; k < 6; ++k) ASSERT_EQ(r.codes[i++], kProgressStep);
    ASSERT_EQ(r.codes[i++], kProgressValue);
    for (int k = 0; k < 6; ++k) ASSERT_EQ(r.codes[i++], kProgressStep);
    if (examined == 0) {
      ASSERT_EQ(r.codes[i], kProgressBest);
    }
    if (r.codes[i] == kProgressBest) ++i;
    ++examined;
  }
  // Holds only while the 6-2 opening offers at least Breadth plays worth examining; another roll
  // or board may give fewer.
  EXPECT_EQ(examined, Style{}.Breadth);
  // The bar fills evenly to the end.
  ASSERT_EQ(r.steps.size(), 12u * examined);
  // Each candidate gives two runs of six steps. With 3 candidates there would be 36 steps, the
  // first reporting 1/36 and the last exactly 1.
  for (std::size_t k = 0; k < r.steps.size(); ++k) EXPECT_DOUBLE_EQ(r.steps[k], (k + 1.0) / r.steps.size());
}

TEST(Choose, StaticChoiceWithoutLookAhead) {
  const PointBoard start = testboards::Start();
  EvalContext ctx;
  EvalScorer scorer(ctx);
  TMoveList list;
  GenerateMoves(start, 4, 2, list, false, &scorer);
  // The unary plus turns each lambda into a plain function pointer. Without it the two have
  // different types and the braced list has no common element type.
  for (auto tweak : {+[](Style& s) { s.Breadth = 1; }, +[](Style& s) { s.Margin = 0; }}) {
    Style s;
    tweak(s);
    Recorder r;
    const auto play = Searcher(WithStyle(s), r.Hooks()).Choose(start, 4, 2);
    EXPECT_EQ(r.codes, (std::vector<int>{kProgressStart, kProgressEnd}));
    // A 4-2 roll moves at most two checkers, so the first two from-points identify the play.
    EXPECT_EQ(play.From[0], list[0].From[0]);
    EXPECT_EQ(play.From[1], list[0].From[1]);
  }
}

TEST(Choose, ForceMoveStopsWithALegalPlay) {
  for (int stopAt : {1, 2, 5, 14, 40}) {
    Recorder r;
    int polls = 0;
    Style s = Expert();
    // The poll answers true only once, at call number stopAt. A search that forgot the stop and
    // polled again would get false and push polls past stopAt, which the count check below
    // catches.
    Searcher search(WithStyle(s), r.Hooks([&] { return ++polls == stopAt; }));
    const auto play = search.Choose(testboards::Start(), 5, 4);
    EXPECT_TRUE(search.Stopped());
    EXPECT_EQ(polls, stopAt);  // no poll after the stop
    EXPECT_TRUE(IsAPlayOf(testboards::Start(), 5, 4, play));
    EXPECT_EQ(r.codes.back(), kProgressEnd);
  }
  // Stopped during the first candidate: the first play is the choice.
  EvalContext ctx;
  ctx.S = Expert();
  EvalScorer scorer(ctx);
  TMoveList list;
  GenerateMoves(testboards::Start(), 5, 4, list, false, &scorer);
  Recorder r;
  const auto play = Searcher(ctx, r.Hooks([] { return true; })).Choose(testboards::Start(), 5, 4);
  EXPECT_EQ(play.From[0], list[0].From[0]);
  EXPECT_EQ(play.From[1], list[0].From[1]);
}

TEST(Choose, OddInputs) {
  // One legal play, no legal play, and profiles that would remove every play.
  Style s = Expert();
  // 13-6-5 and 13-5-6 both end on point 2, which two opposing checkers hold, so only one die can
  // be played. The larger one must be, giving 13 to 7 with the 6; the unused from-points stay 0.
  const auto forced = Searcher(WithStyle(s), {}).Choose(Make({{13, 1}}, {{2, 2}}), 6, 5);
  EXPECT_EQ(forced.From, (std::array<int, 4>{13, 0, 0, 0}));
  EXPECT_EQ(forced.Dice, (std::array<int, 2>{6, 5}));
  // The checker on the bar (25) would enter on 19 with the 6 or on 20 with the 5, and both are
  // held by two opposing checkers.
  const PointBoard closed = Make({{25, 1}, {6, 3}}, {{19, 2}, {20, 2}, {21, 2}, {22, 2}, {23, 2}, {24, 2}});
  const auto none = Searcher(WithStyle(s), {}).Choose(closed, 6, 5);
  EXPECT_EQ(none.From, (std::array<int, 4>{}));
  EXPECT_EQ(none.Dice, (std::array<int, 2>{}));
  for (double margin : {-5.0, -0.01}) {
    s.Margin = margin;
    EXPECT_TRUE(IsAPlayOf(testboards::Start(), 3, 1, Searcher(WithStyle(s), {}).Choose(testboards::Start(), 3, 1)));
  }
  for (int breadth : {0, 255}) {
    // Starts again from the defaults, so the negative margin of the loop above does not carry
    // over.
    s = Style{};
    s.Breadth = breadth;
    EXPECT_TRUE(IsAPlayOf(testboards::Start(), 3, 1, Searcher(WithStyle(s), {}).Choose(testboards::Start(), 3, 1)));
  }
  EXPECT_EQ(ChooseComputerMove(testboards::Start(), 3, 3, 1).From, (std::array<int, 4>{}));  // no such side
}

TEST(AveragedEvaluation, RollsAndWeights) {
  for (bool skip : {true, false}) {
    Style s;
    s.SkipDoublets = skip;
    Searcher search(WithStyle(s), {});
    // The counter is global and keeps running, so only differences are compared.
    const auto before = Counters.Generations;
    const double v1 = search.AveragedEvaluation(testboards::Start(), 1);
    // There are 21 distinct rolls, 6 of them doublets, which leaves 15 when those are skipped.
    // Level 2 below costs twice that, 30 or 42: one more generation per roll, not a full set of
    // replies to each roll.
    EXPECT_EQ(Counters.Generations - before, skip ? 15 : 21);
    // After the opponent's reply the side that moved first is worse off.
    EXPECT_LT(v1, 0);
    const auto before2 = Counters.Generations;
    search.AveragedEvaluation(testboards::Start(), 2);
    EXPECT_EQ(Counters.Generations - before2, skip ? 30 : 42);
  }
  // Level 0 is the static value.
  double gf;
  EXPECT_EQ(Searcher(EvalContext{}, {}).AveragedEvaluation(testboards::Start(), 0),
            EvaluateBoard(EvalContext{}, testboards::Start(), gf));
}

// The table is global, so it is freed after each test to keep it from affecting others. A failed
// load in SetUp is fatal and skips the test body.
class WithTable : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("DICEBROOK_PROGRAM_DIR");
    ASSERT_TRUE(LoadEndgameTable(std::string(dir ? dir : ".") + "/DATA/ENDGAME.DAT"));
  }
  void TearDown() override { FreeEndgameTable(); }
};

TEST_F(WithTable, BearOffChoosesTheLowestTableValue) {
  const PointBoard b = Make({{6, 2}, {5, 3}, {4, 1}, {2, 3}, {1, 2}}, {{24, 3}, {20, 2}});
  EvalContext ctx;
  ctx.S = Expert();
  // Without this the search could take its ordinary path, and the comparison with table values
  // would mean nothing.
  ASSERT_TRUE(BearOffUsable(ctx, b));
  for (auto [a, d] : {std::pair{6, 1}, {4, 2}, {3, 3}, {5, 3}}) {
    EvalScorer scorer(ctx);
    TMoveList list;
    GenerateMoves(b, a, d, list, false, &scorer);
    std::size_t best = 0;
    // All own checkers are already on points 1 to 6, so the table value alone ranks the plays. The
    // tie test below has checkers further out and must add their cost.
    for (std::size_t i = 1; i < list.size(); ++i)
      if (BearOffValue(list[i].Board) < BearOffValue(list[best].Board)) best = i;  // earlier wins ties
    Recorder r;
    const auto play = Searcher(ctx, r.Hooks()).Choose(b, a, d);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(play.From[k], list[best].From[k]) << a << "-" << d;
    // No look-ahead: no polls, each play examined once.
    EXPECT_EQ(std::count(r.codes.begin(), r.codes.end(), kProgressExamine), static_cast<long>(list.size()));
    EXPECT_EQ(std::count(r.codes.begin(), r.codes.end(), kProgressStep), 0);
  }
}

// Costs equal by arithmetic (outside checkers on 8 and 13 cost what 9 and 12
// cost) stay equal when summed the same way: the earlier play is kept.
TEST_F(WithTable, BearOffTiesKeepTheEarlierPlay) {
  struct Case {
    PointBoard board;
    int a, d;
  } cases[] = {
      {Make({{1, 1}, {2, 1}, {3, 4}, {5, 2}, {6, 1}, {8, 1}, {10, 2}}, {{19, 1}, {20, 3}, {21, 2}, {22, 3}, {23, 3}, {24, 3}}), 1, 6},
      {Make({{1, 2}, {2, 5}, {5, 2}, {6, 3}, {8, 2}, {11, 1}}, {{19, 1}, {20, 2}, {21, 2}, {22, 4}, {23, 4}, {24, 2}}), 1, 4},
      {Make({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 3}, {6, 1}, {11, 2}}, {{19, 6}, {20, 3}, {21, 1}, {22, 1}, {23, 2}, {24, 2}}), 1, 1},
  };
  EvalContext ctx;
  ctx.S = Expert();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + "-" + std::to_string(c.d));
    ASSERT_TRUE(BearOffUsable(ctx, c.board));
    std::vector<PointBoard> examined;
    PointBoard chosen{};
    SearchHooks h;
    h.Poll = [] { return false; };
    h.Progress = [&](int code, const PointBoard&, const TMoveCandidate* play, double) {
      // The board is copied during the callback, so the later comparison does not rely on the
      // candidate pointer staying valid.
      if (code == kProgressExamine) examined.push_back(play->Board);
      // Each new best overwrites the last, so the final choice remains.
      if (code == kProgressBest) chosen = play->Board;
    };
    Searcher(ctx, h).Choose(c.board, c.a, c.d);
    // The table's value, then each checker outside the home board in turn.
    std::size_t first = 0;
    double lowest = 999997600;
    for (std::size_t i = 0; i < examined.size(); ++i) {
      double cost = BearOffValue(examined[i]);
      // The order of additions matters: 8 and 13 cost 3000 in exact arithmetic, as do 9 and 12,
      // but rounding could separate them if they were summed differently. Opposing checkers are
      // negative counts, so the inner loop passes over them.
      for (int p = 7; p <= 25; ++p)
        for (int k = 0; k < examined[i][p]; ++k) cost += p * 1000 / 7.0;
      // The strict comparison keeps the earlier of two equal plays.
      if (cost < lowest) lowest = cost, first = i;
    }
    // Must come before the indexing below, since first is 0 even when nothing was examined.
    ASSERT_FALSE(examined.empty());
    EXPECT_EQ(chosen, examined[first]);
  }
}

TEST(LoadComputerPlayer, StyleAndDisplayThroughTheEngine) {
  InstallComputerOps();
  engine::ComputerPlayerRecord p = engine::ExpertProfile();
  p.ShowThinking = true;
  engine::Ops.LoadComputerPlayer(p);
  EXPECT_EQ(CurrentStyle.Breadth, 11);
  EXPECT_NEAR(CurrentStyle.PrimeWeight, 18.0124, 1e-4);  // the call order is the engine's
  EXPECT_TRUE(static_cast<bool>(ProgressCallback));
  p.ShowThinking = false;
  p.IncludeDoublets = true;
  // The second load goes over the first, so it also shows that turning ShowThinking off removes a
  // callback already installed.
  engine::Ops.LoadComputerPlayer(p);
  EXPECT_FALSE(static_cast<bool>(ProgressCallback));
  EXPECT_FALSE(CurrentStyle.SkipDoublets);
  // Ops and CurrentStyle are globals that would otherwise leak into later tests; the second load
  // has already cleared ProgressCallback.
  engine::Ops = engine::EngineOps{};
  CurrentStyle = Style{};
}

}  // namespace
