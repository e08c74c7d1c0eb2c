// The SIMD levels this processor runs.
#include "engine/graphics/blit/blit_types.h"

namespace engine::blit {

bool SimdLevelSupported(SimdLevel level) {
    switch (level) {
    case SimdLevel::Plain: return true;
    case SimdLevel::Sse2: return __builtin_cpu_supports("sse2");
    case SimdLevel::Avx2: return __builtin_cpu_supports("avx2");
    }
    return false;
}

SimdLevel BestSimdLevel() {
    static const SimdLevel best =
        SimdLevelSupported(SimdLevel::Avx2) ? SimdLevel::Avx2 : SimdLevel::Sse2;
    return best;
}

}  // namespace engine::blit
