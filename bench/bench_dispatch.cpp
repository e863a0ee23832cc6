// Server messages per second through the receive path and the dispatcher,
// as the program installs them, for a mix of lobby and game messages.
//   build/bench/bench_dispatch
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/GameState.h"
#include "lobby/base/Players.h"
#include "net/ServerEvents.h"
#include "net/ServerProtocol.h"

namespace {

// One read of the server: arrivals, state and rating changes, live matches,
// chat, acknowledgements and the opponent's game messages.
std::string Read(int round, int* messages) {
  std::string data;
  int n = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "P" + std::to_string((round * 20 + i) % 300);
    data += "#Add:" + name + ":1500,5/" + std::to_string(i) + ":M TFR|";
    data += "#State:" + name + ":" + std::to_string(i % 3) + ":1510/" + std::to_string(i + 1) + "|";
    data += "#Elo:" + name + ":1520,25/40|";
    data += "#See:" + std::to_string(i) + ": " + name + "/Bob >1\xE0" "0[5]|";
    data += "#Score:" + std::to_string(i) + ":2\xE0" "1[5]|";
    data += ">(" + name + ")bonjour|";
    data += "#X:|";
    data += "Nodouble|25-3(|";
    n += 9;
  }
  *messages = n;
  return data;
}

void DispatchMix(benchmark::State& state) {
  net::NetInitialization();
  net::InstallNetworkClient();
  engine::Game.OpponentName = "Bob";
  // The reads are made before timing (the names repeat every 15 rounds), so
  // only the receive path is measured.
  constexpr int kRounds = 15;
  std::vector<std::string> reads(kRounds);
  int messages = 0;
  for (int r = 0; r < kRounds; ++r) reads[r] = Read(r, &messages);
  std::int64_t total = 0;
  int round = 0;
  for (auto _ : state) {
    net::ReceiveServerData(reads[round++ % kRounds]);
    net::GameRing.Clear();
    if (lobby::LiveMatches.size() > 1000) lobby::LiveMatches.clear();
    total += messages;
  }
  state.counters["messages/s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}
BENCHMARK(DispatchMix);

}  // namespace

BENCHMARK_MAIN();
