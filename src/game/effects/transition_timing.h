// How a transition turns the time since its start into progress: a level over 2^bits levels
// (256 for most kinds, 512 positions for the image cross-fade), or a step out of n steps. All
// arithmetic is unsigned and integer, and a duration of 0 counts as 1 ms, so such a transition
// is complete on the first frame after its start.
#pragma once
#include <algorithm>
#include <cstdint>

namespace game {

class LevelTiming {
public:
    /// `duration` in ms; `bits` 8 gives levels 0..255, 9 gives positions 0..511.
    explicit LevelTiming(uint32_t duration = 1, int bits = 8) { Reset(duration, bits); }
    void Reset(uint32_t duration, int bits = 8) {
        const uint32_t d = duration ? duration : 1;
        m_last = (1u << bits) - 1;
        m_ms_per_level = std::max<uint32_t>(1, d >> bits);
        m_levels_per_ms = std::max<uint32_t>(1, (1u << bits) / d);
    }
    /// (elapsed / ms per level) x levels per ms, capped at the last level.
    uint32_t Level(uint32_t elapsed) const {
        const uint64_t level = uint64_t{elapsed / m_ms_per_level} * m_levels_per_ms;
        return static_cast<uint32_t>(std::min<uint64_t>(level, m_last));
    }
    uint32_t GetMsPerLevel() const { return m_ms_per_level; }
    uint32_t GetLevelsPerMs() const { return m_levels_per_ms; }

private:
    uint32_t m_last = 255;
    uint32_t m_ms_per_level = 1;
    uint32_t m_levels_per_ms = 1;
};

class StepTiming {
public:
    /// `steps` (at least 1) spread over `duration` ms.
    explicit StepTiming(uint32_t duration = 1, uint32_t steps = 1) { Reset(duration, steps); }
    void Reset(uint32_t duration, uint32_t steps) {
        const uint32_t d = duration ? duration : 1;
        m_steps = std::max<uint32_t>(1, steps);
        m_ms_per_step = std::max<uint32_t>(1, d / m_steps);
        m_steps_per_ms = std::max<uint32_t>(1, m_steps / d);
    }
    /// (elapsed / ms per step) x steps per ms, capped at n.
    uint32_t Step(uint32_t elapsed) const {
        const uint64_t step = uint64_t{elapsed / m_ms_per_step} * m_steps_per_ms;
        return static_cast<uint32_t>(std::min<uint64_t>(step, m_steps));
    }
    uint32_t GetSteps() const { return m_steps; }

private:
    uint32_t m_steps = 1;
    uint32_t m_ms_per_step = 1;
    uint32_t m_steps_per_ms = 1;
};

}  // namespace game
