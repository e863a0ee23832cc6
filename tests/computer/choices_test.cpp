// Pins the legal plays (their order and scores) and the computer player's
// choices on a fixed set of positions, so that work on the speed of the
// move generator or the evaluation cannot change a single play. The figures
// were recorded from the code before that work; a change here means the
// player now plays differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "computer/BearOff.h"
#include "computer/EndgameBuild.h"
#include "computer/Evaluation.h"
#include "computer/Search.h"
#include "computer/support/Boards.h"
#include "engine/PlayerFiles.h"

using namespace computer;

namespace {

// FNV-1a over everything fed to it.
struct Digest {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 0x100000001b3ull;
  }
  void Int(int v) { Bytes(&v, sizeof v); }
  void Double(double v) { Bytes(&v, sizeof v); }  // bit for bit
  void Play(const engine::ComputerPlay& p) {
    for (int f : p.From) Int(f);
    for (int d : p.Dice) Int(d);
  }
};

const std::vector<PointBoard>& Positions() {
  static const std::vector<PointBoard> positions = testboards::RandomPositions(40, 60);
  return positions;
}

void ListDigest(Digest& d, const TMoveList& list) {
  d.Int(static_cast<int>(list.size()));
  for (const TMoveCandidate& p : list) {
    d.Bytes(p.From.data(), 4);
    d.Bytes(p.Dice.data(), 4);
    d.Bytes(p.Board.data(), p.Board.size());
    d.Double(p.Eval);
  }
}

EvalContext WithStyle(const Style& s) {
  EvalContext ctx;
  ctx.S = s;
  return ctx;
}

}  // namespace

TEST(PinnedChoices, LegalPlaysInTheSameOrder) {
  ASSERT_EQ(Positions().size(), 609u);
  const EvalContext ctx;
  const EvalScorer scorer(ctx);
  Digest plain, kept, scored, values;
  TMoveList list;
  for (const PointBoard& b : Positions()) {
    double gf = 0;
    values.Double(EvaluateBoard(ctx, b, gf));
    values.Double(gf);
    for (int a = 1; a <= 6; ++a)
      for (int d = 1; d <= 6; ++d) {
        GenerateMoves(b, a, d, list, false);
        ListDigest(plain, list);
        GenerateMoves(b, a, d, list, true);
        ListDigest(kept, list);
        GenerateMoves(b, a, d, list, false, &scorer);
        ListDigest(scored, list);
      }
  }
  EXPECT_EQ(plain.h, 8766357214496154589ull);
  EXPECT_EQ(kept.h, 1896613570861326676ull);
  EXPECT_EQ(scored.h, 7452760918931283196ull);
  EXPECT_EQ(values.h, 16769348118266693615ull);
}

TEST(PinnedChoices, ComputerPlayerChoosesTheSamePlays) {
  EndgameTable = ComputeEndgameTable();
  SearchHooks hooks;
  hooks.Poll = [] { return false; };
  Style expertDoublets = StyleOf(engine::ExpertProfile());
  expertDoublets.SkipDoublets = false;
  Style breadth1;
  breadth1.Breadth = 1;
  const Style styles[] = {Style{}, breadth1, StyleOf(engine::ExpertProfile()), expertDoublets};
  std::uint64_t got[4] = {};
  for (int s = 0; s < 4; ++s) {
    Digest d;
    int roll = 0;
    for (std::size_t i = 0; i < Positions().size(); i += 5, ++roll) {
      const int a = 1 + roll % 6, b = 1 + (roll / 6) % 6;
      Searcher search(WithStyle(styles[s]), hooks);
      d.Play(search.Choose(Positions()[i], a, b));
      d.Double(search.AveragedEvaluation(Positions()[i], 2));
    }
    got[s] = d.h;
  }
  FreeEndgameTable();
  EXPECT_EQ(got[0], 11216584478226180748ull);
  EXPECT_EQ(got[1], 9253739704670873956ull);
  EXPECT_EQ(got[2], 14581412349805069156ull);
  EXPECT_EQ(got[3], 6995691576641945067ull);
}
