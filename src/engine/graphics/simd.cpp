// The process-wide vector-path flag.
#include "engine/graphics/simd.h"

#include <atomic>

namespace engine {
namespace {

// Holds the current choice and a separate mark that it was forced, so that repeated probes refresh
// the choice only while no override is active.
std::atomic<bool> g_enabled{false};
std::atomic<bool> g_forced{false};

bool CpuHasSse2() {
#if defined(__x86_64__) || defined(_M_X64)
    return true;  // part of the x86-64 base instruction set
#elif defined(__i386__)
    return __builtin_cpu_supports("sse2");
#else
    return false;
#endif
}

}  // namespace

void ProbeSimd() {
    if (!g_forced.load(std::memory_order_relaxed)) g_enabled.store(CpuHasSse2(), std::memory_order_relaxed);
}

bool SimdEnabled() { return g_enabled.load(std::memory_order_relaxed); }

void SetSimdEnabled(bool on) {
    g_forced.store(true, std::memory_order_relaxed);
    g_enabled.store(on, std::memory_order_relaxed);
}

void ClearSimdOverride() {
    // The mark must be cleared before the probe, which would otherwise leave the forced value in
    // place.
    g_forced.store(false, std::memory_order_relaxed);
    ProbeSimd();
}

}  // namespace engine
