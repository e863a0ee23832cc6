// The run-time random generator: sounds, the starting side, scramble key
// offsets. The dice have their own generator and never draw from this one.
#pragma once

#include <cstdint>

namespace engine {

void SeedRunTimeRandom();                 // from the clock
void SeedRunTimeRandom(std::uint32_t seed);  // tests
// Tests that replay whole matches: from now on, every reseed from the clock
// takes the next number counting from `first` instead.
void FixClockSeeds(std::uint32_t first);
// A number in [0, n); 0 when n <= 0.
int RunTimeRandom(int n);

}  // namespace engine
