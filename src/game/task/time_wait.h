// The timed wait: a game task that finishes after a given time, or at a click.
#pragma once
#include "game/task/game_task.h"

namespace game {

class CTimeWait final : public CGameTask {
public:
    CTimeWait();
    /// Starts a wait of `ms` milliseconds (0 waits as 1). The wait ends when 255 steps of
    /// ms / 256 (at least 1 ms) times the multiplier 256 / ms (at least 1) have passed: 128 ms for
    /// a 100 ms request, 765 ms for 1000 ms.
    template <class Owner>
    void Begin(uint32_t ms, Owner* owner, void (Owner::*completion)()) {
        Prepare(ms);
        SetOwner(owner, completion);
        Start(engine::kPriorityGame);
    }
    /// The same with a plain completion callback (or none).
    void Begin(uint32_t ms, std::function<void()> completion = {});

    uint32_t GetDuration() const { return m_duration; }

private:
    void Prepare(uint32_t ms);
    void Tick();

    uint32_t m_duration = 1;
    uint32_t m_start = 0;
    uint32_t m_step = 1;
    uint32_t m_multiplier = 1;
};

}  // namespace game
