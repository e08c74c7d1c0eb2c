// The game task base and the timed wait, on the virtual clock.
#include <gtest/gtest.h>

#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/task/time_wait.h"

namespace {

using namespace game;

// Drives tasks by hand on a virtual clock, so that a test decides when each pass runs and when a
// millisecond goes by. SetUp installs the clock and gives the tasks a context with the fixture's
// manager and listener list; a test then starts a task, dispatches messages or runs frames, and
// checks the result. A killed task stays linked until it is swept, and the pause and restart tests
// turn on that gap.
class GameTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetClock(&clock);
        SetTaskContext({&tasks, &listeners});
    }
    void TearDown() override {
        // The list is emptied while the context and clock are still installed; both point at
        // members of this fixture, so they are cleared before it is destroyed.
        tasks.RemoveAll();
        SetTaskContext({});
        engine::SetClock(nullptr);
    }
    // One frame of the main loop: both passes and the 1 ms sleep.
    void Frame() {
        tasks.RunPass(0);
        tasks.RunPass(1);
        clock.sleep_ms(1);
    }
    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
};

class Plain : public CGameTask {
public:
    Plain() : CGameTask("Plain", "Plain::test") {}
};

struct Owner {
    int done = 0;
    void Done() { ++done; }
};

TEST_F(GameTaskTest, PauseOnAndOffBeforeTheSweepStillLeavesTheList) {
    Plain t;
    t.Start(0x80000000u);
    // Pausing sets the kill flag but leaves the task linked until the sweep.
    t.Pause(true);
    t.Pause(false);  // still linked: nothing happens, the kill flag stays
    EXPECT_TRUE(t.IsKilled());
    tasks.SweepKilled();
    EXPECT_FALSE(tasks.IsLinked(&t));
    t.Pause(false);  // now it comes back at its saved priority
    EXPECT_TRUE(tasks.IsLinked(&t));
    EXPECT_EQ(t.GetPriority(), 0x80000000u);
}

TEST_F(GameTaskTest, FinishThenStartBeforeTheSweepIsRefusedAndTheTaskLeaves) {
    Plain t;
    Owner owner;
    t.SetOwner(&owner, &Owner::Done);
    t.Start(0x90000000u);
    t.Finish();
    EXPECT_EQ(owner.done, 1);
    t.Finish();  // owner and completion were cleared after the first call
    EXPECT_EQ(owner.done, 1);
    // The finished task is still linked, so Start refuses with 2; after the sweep the same call
    // returns 0.
    EXPECT_EQ(t.Start(0x90000000u), 2);
    tasks.SweepKilled();
    EXPECT_FALSE(tasks.IsLinked(&t));
    EXPECT_EQ(t.Start(0x90000000u), 0);
}

TEST_F(GameTaskTest, ListenerPartSeesReleasesOnlyAndNeverConsumes) {
    Plain t;
    t.Start();
    struct Row {
        uint32_t message;
        platform::WPARAM w;
        int click;
    };
    const Row rows[] = {
        {platform::WM_LBUTTONDOWN, 0, 0},
        {platform::WM_KEYDOWN, platform::VK_RETURN, 0},
        {platform::WM_KEYUP, platform::VK_SPACE, 0},
        {platform::WM_KEYUP, platform::VK_RETURN, 1},
        {platform::WM_LBUTTONUP, 0, 1},
        {platform::WM_RBUTTONUP, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        t.m_click = t.m_skip = 0;
        EXPECT_EQ(listeners.Dispatch(r.message, r.w, 0), 0);
        EXPECT_EQ(t.m_click, r.click);
        EXPECT_EQ(t.m_skip, r.click);
    }
    t.m_click_enabled = 0;
    t.m_click = 0;
    listeners.Dispatch(platform::WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(t.m_click, 0);
}

TEST_F(GameTaskTest, TimedWaitEndsAfterItsQuantisedDuration) {
    struct Case {
        uint32_t requested, expected;
    };
    // 0 waits as 1 ms; below 256 ms the wait is ceil(255 / (256 / ms)) ms; above, 255 * (ms / 256).
    const Case cases[] = {{0, 1}, {1, 1}, {100, 128}, {129, 255}, {255, 255}, {1000, 765}, {256, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        CTimeWait wait;
        const uint32_t start = clock.now_ms();
        uint32_t finished_at = 0;
        wait.Begin(c.requested, [&] { finished_at = clock.now_ms(); });
        // Zero means not finished: the shortest expected wait is 1 ms, so a real finishing time is
        // above 0. The 2000 frames outlast the longest wait, 765 ms, and end the loop if the
        // callback never comes.
        for (int i = 0; i < 2000 && !finished_at; ++i) Frame();
        // For 100, 256 / 100 is 2 and 255 / 2 rounds up to 128; for 1000, 1000 / 256 is 3 and 3 x
        // 255 is 765.
        EXPECT_EQ(finished_at - start, c.expected);
        tasks.RemoveAll();
    }
}

TEST_F(GameTaskTest, ClickFinishesTheWaitInTheNextPass) {
    CTimeWait wait;
    bool done = false;
    wait.Begin(1000, [&] { done = true; });
    Frame();
    // Only 1 ms has passed, so the timeout cannot be what ends this wait. The click takes effect
    // in pass 1, not in the dispatch or in pass 0.
    listeners.Dispatch(platform::WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(done);
    tasks.RunPass(0);
    EXPECT_FALSE(done);
    tasks.RunPass(1);
    EXPECT_TRUE(done);
}

}  // namespace
