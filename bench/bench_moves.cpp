// Legal plays per roll, evaluations per second and the bear-off table build.
//   build/bench/bench_moves   (or --benchmark_filter=Generate)
// bench/instructions.sh counts the instructions of one iteration of each.
#include <benchmark/benchmark.h>

#include "computer/BearOff.h"
#include "computer/EndgameBuild.h"
#include "computer/Evaluation.h"
#include "support/Corpus.h"

namespace {

using computer::PointBoard;

// Measures move generation, board evaluation, bear-off index lookup and the building of the
// bear-off table. The first three walk the same corpus, which is built once and kept. Their work
// is counted by hand beside the loops, because one iteration covers the whole corpus and the
// iteration count alone would give no rate per play or per position.
const std::vector<PointBoard>& Positions() {
  static const std::vector<PointBoard> corpus = bench::Corpus();
  return corpus;
}

// One iteration = every corpus position with every roll of the kind.
void Generate(benchmark::State& state, bool doublets, bool keepDuplicates, bool scored) {
  computer::TMoveList list;
  computer::EvalContext ctx;
  computer::EvalScorer scorer(ctx);
  std::int64_t plays = 0, generations = 0;
  for (auto _ : state) {
    for (const PointBoard& b : Positions())
      for (int a = 1; a <= 6; ++a)
        for (int d = a; d <= 6; ++d) {
          // Since d starts at a, each roll comes once, 21 in all; this keeps either the 6 doublets
          // or the 15 others.
          if ((a == d) != doublets) continue;
          // The scorer reaches the generator only when scored is set, so a scored run set against
          // its plain twin shows what scoring adds.
          plays += computer::GenerateMoves(b, a, d, list, keepDuplicates, scored ? &scorer : nullptr);
          ++generations;
        }
  }
  state.counters["generations/s"] = benchmark::Counter(static_cast<double>(generations), benchmark::Counter::kIsRate);
  state.counters["plays/s"] = benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
  // The invert flag turns the rate over: 2,000,000 plays in one second give 0.0000005 s per play.
  state.counters["s/play"] =
      benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["plays/gen"] = static_cast<double>(plays) / static_cast<double>(generations);
  // A total over all iterations, so it grows with their number, while plays/gen does not.
  state.counters["plays"] = static_cast<double>(plays);
}

// The three flags are doublets, keepDuplicates and scored, in that order.
void BM_GenerateNonDoublets(benchmark::State& s) { Generate(s, false, false, false); }
void BM_GenerateDoublets(benchmark::State& s) { Generate(s, true, false, false); }
void BM_GenerateNonDoubletsKeepDuplicates(benchmark::State& s) { Generate(s, false, true, false); }
void BM_GenerateDoubletsKeepDuplicates(benchmark::State& s) { Generate(s, true, true, false); }
void BM_GenerateNonDoubletsScored(benchmark::State& s) { Generate(s, false, false, true); }
void BM_GenerateDoubletsScored(benchmark::State& s) { Generate(s, true, false, true); }
BENCHMARK(BM_GenerateNonDoublets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDoublets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateNonDoubletsKeepDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDoubletsKeepDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateNonDoubletsScored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateDoubletsScored)->Unit(benchmark::kMillisecond);

void BM_EvaluateBoard(benchmark::State& state) {
  computer::EvalContext ctx;
  // The call needs gf as an argument, but its value is not read here.
  double sum = 0, gf;
  std::int64_t n = 0;
  for (auto _ : state) {
    for (const PointBoard& b : Positions()) sum += computer::EvaluateBoard(ctx, b, gf);
    n += static_cast<std::int64_t>(Positions().size());
  }
  // Using the sum keeps the compiler from dropping the evaluations as dead work.
  benchmark::DoNotOptimize(sum);
  state.counters["evals/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  state.counters["evals"] = static_cast<double>(n);
}
BENCHMARK(BM_EvaluateBoard)->Unit(benchmark::kMicrosecond);

void BM_BearOffIndex(benchmark::State& state) {
  std::int64_t n = 0, sum = 0;
  for (auto _ : state) {
    // Every corpus position is asked for its index, with no choice of bear-off positions
    // beforehand.
    for (const PointBoard& b : Positions()) sum += computer::BearOffIndexOf(b);
    n += static_cast<std::int64_t>(Positions().size());
  }
  benchmark::DoNotOptimize(sum);
  state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BearOffIndex)->Unit(benchmark::kMicrosecond);

void BM_EndgameTableBuild(benchmark::State& state) {
  // Each iteration computes a table and drops it; computer::EndgameTable is not set here.
  for (auto _ : state) benchmark::DoNotOptimize(computer::ComputeEndgameTable());
}
// The count is fixed at three builds, so the library does not look for one of its own.
BENCHMARK(BM_EndgameTableBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Positions();  // built before any measurement, so that counts cover only the measured loops
  benchmark::Initialize(&argc, argv);
  // Initialize takes the flags it knows out of argv, so anything left over is unknown and ends the
  // program with 1 before a benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
