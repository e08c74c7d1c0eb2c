// The SIMD levels this processor runs.
#include "engine/graphics/blit/blit_types.h"

namespace engine::blit {

// Chooses the instruction set the pixel kernels run with. The best level is detected once and
// kept, SetVectorLevel may store another one, and CodeLevel combines both with the scalar or
// vector switch. Plain in the stored level means that nothing special was asked for, so
// VectorLevel never returns it.
bool SimdLevelSupported(SimdLevel level) {
    switch (level) {
    case SimdLevel::Plain: return true;
    case SimdLevel::Sse2: return __builtin_cpu_supports("sse2");
    case SimdLevel::Avx2: return __builtin_cpu_supports("avx2");
    }
    return false;
}

SimdLevel BestSimdLevel() {
    static const SimdLevel best = SimdLevelSupported(SimdLevel::Avx2) ? SimdLevel::Avx2 : SimdLevel::Sse2;
    return best;
}

namespace {
SimdLevel g_vector_level = SimdLevel::Plain;  // Plain: the best one
KernelCode g_kernel_code = KernelCode::Vector;
}  // namespace

// A level the processor lacks is stored as Plain, so asking for Avx2 on a machine with only SSE2
// makes VectorLevel return Sse2.
void SetVectorLevel(SimdLevel level) { g_vector_level = SimdLevelSupported(level) ? level : SimdLevel::Plain; }

SimdLevel VectorLevel() { return g_vector_level == SimdLevel::Plain ? BestSimdLevel() : g_vector_level; }

void SetKernelCode(KernelCode code) { g_kernel_code = code; }

KernelCode CurrentKernelCode() { return g_kernel_code; }

SimdLevel CodeLevel(SimdLevel level) {
    // Scalar code wins even over a level the caller names.
    if (g_kernel_code == KernelCode::Scalar) return SimdLevel::Plain;
    return level == SimdLevel::Plain ? VectorLevel() : level;
}

}  // namespace engine::blit
