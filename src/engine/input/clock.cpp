// The process-wide millisecond clock.
#include "engine/input/clock.h"

#include <atomic>

#include "base/log.h"

namespace engine {
namespace {
std::atomic<platform::Clock*> g_clock{nullptr};  // the sound refill thread reads it too
}

void SetClock(platform::Clock* clock) { g_clock = clock; }

platform::Clock& GetClock() {
    platform::Clock* c = g_clock.load();
    VERIFY(c != nullptr);
    return *c;
}

uint32_t Now() { return GetClock().now_ms(); }
void Sleep(uint32_t ms) { GetClock().sleep_ms(ms); }

}  // namespace engine
