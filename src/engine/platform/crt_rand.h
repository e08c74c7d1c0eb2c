// The C library random generator of the platform the game was written for:
// a 31-bit linear congruential generator giving 15-bit results, so every run of a
// script that rolls dice gives the same sequence on every machine.
#pragma once
#include <cstdint>

namespace platform {

inline constexpr int kRandMax = 32767;

/// Seeds the process-wide generator (as srand).
void CrtSrand(uint32_t seed);
/// Next value in 0..32767 (as rand).
int CrtRand();

}  // namespace platform
