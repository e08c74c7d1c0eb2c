// Frame pacing: sleeps after each present so that frames follow a fixed schedule, with the
// interval kept in 16.16 fixed point so that fractional intervals average out exactly
// (30 frames per second gives steps of 33, 33, 33, 34, 33, 33, 34 ms).
#pragma once
#include <array>
#include <cstdint>

namespace engine {

class CFramePacer {
public:
    static constexpr uint32_t kLateResetMs = 250;  // a debt this large restarts the schedule

    /// Before the display device is set up the pacer runs at 60 frames per second.
    CFramePacer() : m_fps(60), m_interval(65536000u / 60) {}
    /// f frames per second; 0 = unpaced (never sleeps). Resets the deadline to now and clears
    /// every counter.
    void SetFrameRate(uint32_t fps);
    /// Runs after each present: records the frame and sleeps until its deadline.
    void AfterPresent();

    uint32_t GetFrameRate() const { return m_fps; }
    uint32_t GetInterval() const { return m_interval; }  // 16.16 milliseconds
    bool IsLate() const { return m_late_flag; }
    /// Late frames among the last f frames, published once every f frames.
    uint32_t GetPublishedLateCount() const { return m_published_late; }
    uint32_t GetFrameCount() const { return m_frame_count; }
    uint32_t GetBusyTotal() const { return m_busy_total; }

private:
    uint32_t m_fps = 0;
    uint32_t m_interval = 0;
    uint32_t m_deadline = 0;
    uint32_t m_carry = 0;
    std::array<uint32_t, 32> m_stamps{};
    std::array<uint32_t, 32> m_busy{};
    uint32_t m_index = 0;
    uint32_t m_frame_count = 0;
    bool m_late_flag = false;
    uint32_t m_running_late = 0;
    uint32_t m_published_late = 0;
    uint32_t m_busy_total = 0;
};

}  // namespace engine
