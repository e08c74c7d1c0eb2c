// The process-wide C library generator: state = state * 214013 + 2531011, result bits 16..30.
#include "engine/platform/crt_rand.h"

namespace platform {
namespace {
uint32_t g_state = 1;  // the value before any srand
}

void CrtSrand(uint32_t seed) { g_state = seed; }

int CrtRand() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}

}  // namespace platform
