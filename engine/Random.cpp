/*
 * Keeps one Mersenne Twister, created and seeded from the clock at first use; reseeding restarts
 * it in place, and RunTimeRandom draws from it.
 */
#include "engine/Random.h"

#include <chrono>
#include <random>

namespace engine {

static std::mt19937& Generator() {
  static std::mt19937 gen(static_cast<std::uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  return gen;
}

static bool seedsFixed = false;
static std::uint32_t nextFixedSeed = 0;

void SeedRunTimeRandom() {
  if (seedsFixed) {
    Generator().seed(nextFixedSeed++);
    return;
  }
  Generator().seed(static_cast<std::uint32_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

void FixClockSeeds(std::uint32_t first) {
  seedsFixed = true;
  nextFixedSeed = first;
  // The first number is used at once: after FixClockSeeds(5) the next clock reseed takes 6.
  Generator().seed(nextFixedSeed++);
}

void SeedRunTimeRandom(std::uint32_t seed) { Generator().seed(seed); }

int RunTimeRandom(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}

}  // namespace engine
