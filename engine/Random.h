// The run-time random generator: sounds, the starting side, scramble key
// offsets. The dice have their own generator and never draw from this one.
#pragma once

#include <cstdint>

namespace engine {

void SeedRunTimeRandom();                 // from the clock
void SeedRunTimeRandom(std::uint32_t seed);  // tests
// A number in [0, n); 0 when n <= 0.
int RunTimeRandom(int n);

}  // namespace engine
