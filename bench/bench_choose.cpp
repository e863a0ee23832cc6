// A move choice and a cube decision at each look-ahead setting over a fixed
// corpus: median, p95 and maximum per decision, and the generations and
// static evaluations per decision.
//   build/bench/bench_choose
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "computer/BearOff.h"
#include "computer/CubeDecisions.h"
#include "computer/EndgameBuild.h"
#include "computer/Player.h"
#include "engine/PlayerFiles.h"
#include "computer/Search.h"
#include "support/Corpus.h"

namespace {

using computer::PointBoard;

// Times the computer player's decisions one by one over a fixed set of questions, each a position
// with a roll. The set is built on first use and then shared, so the settings are compared on the
// same questions. Each benchmark turns its argument into a style and hands one decision to the
// timing loop, which reports the spread of times and the search work per decision.
struct Question {
  PointBoard board;
  int a, b;
};

const std::vector<Question>& Questions() {
  static const std::vector<Question> questions = [] {
    // Built here, before Measure reads its first t0, so the build falls into no decision's time.
    computer::EndgameTable = computer::ComputeEndgameTable();
    std::vector<Question> q;
    std::mt19937 rng(99);
    const auto corpus = bench::Corpus();
    computer::TMoveList list;
    for (std::size_t i = 0; i < corpus.size(); i += 8) {
      // Rolled even for positions that are then dropped, so a change in what is dropped does not
      // shift the later rolls.
      const int a = 1 + static_cast<int>(rng() % 6), b = 1 + static_cast<int>(rng() % 6);
      if (computer::GenerateMoves(corpus[i], a, b, list, false) > 0) q.push_back({corpus[i], a, b});
    }
    return q;
  }();
  return questions;
}

computer::Style Setting(int which) {
  computer::Style s;  // 0: the defaults
  if (which == 1) s.Breadth = 1;
  // Replaces the whole style, so the single change for 3 must come after it.
  if (which >= 2) s = computer::StyleOf(engine::ExpertProfile());
  if (which == 3) s.SkipDoublets = false;
  return s;
}

// Times each decision apart and reports the distribution.
template <class Decide>
void Measure(benchmark::State& state, Decide decide) {
  std::vector<double> micros;
  const computer::SearchCounters start = computer::Counters;
  for (auto _ : state) {
    for (const Question& q : Questions()) {
      const auto t0 = std::chrono::steady_clock::now();
      decide(q);
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  const double n = static_cast<double>(micros.size());
  // With 200 sorted samples the median is index 100 and p95 index 190; these reads need at least
  // one sample.
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p95_us"] = micros[static_cast<std::size_t>(n * 0.95)];
  state.counters["max_us"] = micros.back();
  // The counters run on from one benchmark to the next, so only the growth since start belongs to
  // this one.
  state.counters["gens/decision"] = static_cast<double>(computer::Counters.Generations - start.Generations) / n;
  state.counters["evals/decision"] = static_cast<double>(computer::Counters.Evaluations - start.Evaluations) / n;
  state.counters["polls/decision"] = static_cast<double>(computer::Counters.Polls - start.Polls) / n;
}

computer::SearchHooks NoPump() {
  computer::SearchHooks hooks;
  hooks.Poll = [] { return false; };
  return hooks;
}

void BM_Choose(benchmark::State& state) {
  computer::EvalContext ctx;
  ctx.S = Setting(static_cast<int>(state.range(0)));
  // Each question gets a new Searcher, whose construction is part of the measured time.
  Measure(state, [&](const Question& q) { benchmark::DoNotOptimize(computer::Searcher(ctx, NoPump()).Choose(q.board, q.a, q.b)); });
}
// 0 the defaults, 1 Breadth 1, 2 Expert, 3 Expert with doublets.
BENCHMARK(BM_Choose)->Arg(1)->Arg(0)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CubeDecision(benchmark::State& state) {
  computer::EvalContext ctx;
  ctx.S = Setting(static_cast<int>(state.range(0)));
  Measure(state, [&](const Question& q) {
    // The question's dice go unused, since a double is decided before the roll.
    benchmark::DoNotOptimize(computer::ComputerDoubles(ctx, NoPump(), q.board, engine::kNoSide));
  });
}
BENCHMARK(BM_CubeDecision)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
