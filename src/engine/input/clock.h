// The millisecond clock every timed task reads.
#pragma once
#include <cstdint>

#include "engine/platform/clock.h"

namespace engine {

/// Installs the backend's clock (real or virtual) as the process-wide clock; null restores none.
void SetClock(platform::Clock* clock);
/// The process-wide clock (VERIFY: one is installed).
platform::Clock& GetClock();
/// Unsigned milliseconds, wrapping; differences stay correct across one wrap.
uint32_t Now();
/// Sleeps on the process-wide clock.
void Sleep(uint32_t ms);

}  // namespace engine
