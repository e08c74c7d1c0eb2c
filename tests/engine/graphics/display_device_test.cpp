// The display device: frame pacing on the virtual clock, and presenting the dirty rectangle.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/draw.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/window/lumo_window.h"

namespace {

using namespace engine;

class PacerTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    void TearDown() override { SetClock(nullptr); }
    platform::headless::VirtualClock clock;
};

TEST_F(PacerTest, ThirtyFramesPerSecondStepsAverageOutExactly) {
    CFramePacer pacer;
    pacer.SetFrameRate(30);
    EXPECT_EQ(pacer.GetInterval(), 2184533u);
    std::vector<uint32_t> steps;
    uint32_t last = clock.now_ms();
    for (int i = 0; i < 7; ++i) {
        pacer.AfterPresent();
        steps.push_back(clock.now_ms() - last);
        last = clock.now_ms();
    }
    EXPECT_EQ(steps, (std::vector<uint32_t>{33, 33, 33, 34, 33, 33, 34}));
    EXPECT_FALSE(pacer.IsLate());
}

TEST_F(PacerTest, ALateFrameCatchesUpButA250msDebtRestartsTheSchedule) {
    CFramePacer pacer;
    pacer.SetFrameRate(30);
    clock.sleep_ms(40);  // 7 ms late: the next frame runs without sleeping and the debt stays
    uint32_t before = clock.now_ms();
    pacer.AfterPresent();
    EXPECT_EQ(clock.now_ms(), before);
    before = clock.now_ms();
    pacer.AfterPresent();  // the deadline was moved back by the debt: 33 - 7 ms of sleep
    EXPECT_EQ(clock.now_ms() - before, 26u);

    clock.sleep_ms(400);  // far behind: the debt is dropped
    pacer.AfterPresent();
    before = clock.now_ms();
    pacer.AfterPresent();  // the fourth frame's step: 34 ms, slept in full from the new schedule
    EXPECT_EQ(clock.now_ms() - before, 34u);
    EXPECT_FALSE(pacer.IsLate());  // a dropped debt is no late frame
}

TEST_F(PacerTest, LateFlagAtThreeStepsAndUnpacedNeverSleeps) {
    CFramePacer pacer;
    pacer.SetFrameRate(30);
    clock.sleep_ms(33 + 100);  // 100 ms late, 3 x 33 = 99
    pacer.AfterPresent();
    EXPECT_TRUE(pacer.IsLate());
    pacer.SetFrameRate(0);
    const uint32_t before = clock.now_ms();
    for (int i = 0; i < 10; ++i) pacer.AfterPresent();
    EXPECT_EQ(clock.now_ms(), before);
    EXPECT_EQ(pacer.GetFrameCount(), 10u);
}

// A display that records what it is given.
class RecordingDisplay final : public platform::Display {
public:
    bool create(std::string_view, int, int) override { return m_exists = true; }
    void destroy() override { m_exists = false; }
    bool exists() const override { return m_exists; }
    void set_title(std::string_view) override {}
    void set_client_size(int, int) override {}
    void center() override {}
    void show() override {}
    bool set_fullscreen(bool on) override {
        m_full = on;
        return true;
    }
    bool is_fullscreen() const override { return m_full; }
    void minimize() override {}
    void warp_cursor(int, int) override {}
    void present(const platform::Frame& f) override { frames.push_back(f.dirty); }
    platform::PixelFormat desktop_format() const override { return platform::PixelFormat::Rgb565; }
    int desktop_format_code() const override { return code; }
    void screen_size(int& w, int& h) const override { w = 1024, h = 768; }
    std::string driver_name() const override { return "test"; }
    std::vector<platform::Rect> frames;
    int code = 565;

private:
    bool m_exists = false, m_full = false;
};

TEST_F(PacerTest, FlipPresentsTheDirtyRectangleOnceAndClearsIt) {
    RecordingDisplay display;
    platform::EventQueue queue;
    CLumoWindow window(display, queue);
    window.Create("t", 800, 600);
    CDraw draw;
    draw.Init(window, 800, 600, false, kDdsCapsSystemMemory);
    ASSERT_EQ(draw.GetPixelFormatCode(), PixelFormatCode::Rgb565);
    CDirectDrawSurface& back = draw.GetBackBuffer();
    back.ClearDirtyRect();
    back.AddDirtyRect(10, 20, 30, 40);
    back.AddDirtyRect(100, 5, 110, 25);
    draw.Flip();
    draw.Flip();
    ASSERT_EQ(display.frames.size(), 2u);
    const platform::Rect want{10, 5, 110, 40};  // the union of what was drawn
    EXPECT_EQ(display.frames[0].left, want.left);
    EXPECT_EQ(display.frames[0].top, want.top);
    EXPECT_EQ(display.frames[0].right, want.right);
    EXPECT_EQ(display.frames[0].bottom, want.bottom);
    EXPECT_TRUE(display.frames[1].empty());  // nothing drawn: nothing to upload
    draw.SetPresentSuspended(true);
    draw.Flip();
    EXPECT_EQ(display.frames.size(), 2u);
}

TEST_F(PacerTest, AnUnusableDesktopLeavesTheFormatCodeZero) {
    RecordingDisplay display;
    display.code = 8;  // a 256-colour desktop
    platform::EventQueue queue;
    CLumoWindow window(display, queue);
    window.Create("t", 800, 600);
    CDraw draw;
    draw.Init(window, 800, 600, false, kDdsCapsSystemMemory);
    EXPECT_EQ(draw.GetPixelFormatCode(), PixelFormatCode::None);
    EXPECT_FALSE(draw.GetBackBuffer().HasSurface());
}

}  // namespace

namespace {

using namespace engine;

TEST_F(PacerTest, ADisplayChangeBringsBackThePictureKeptAtTheFocusLossWhole) {
    RecordingDisplay display;
    platform::EventQueue queue;
    CLumoWindow window(display, queue);
    window.Create("t", 800, 600);
    CDraw draw;
    draw.Init(window, 800, 600, false, kDdsCapsSystemMemory);
    window.GetListeners().Hook(&draw.GetDisplayMode());  // as the application hooks it
    CDirectDrawSurface& back = draw.GetBackBuffer();
    back.Fill(0, 0xFF, 0);  // what the screen showed when the game lost the focus
    window.GetListeners().Dispatch(platform::WM_ACTIVATEAPP, 0, 0);
    back.Fill(0, 0, 0);  // the device lost it
    back.ClearDirtyRect();
    window.GetListeners().Dispatch(platform::WM_DISPLAYCHANGE, 0, 0);
    const uint16_t green565 = 0x07E0;
    for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
        EXPECT_EQ(*reinterpret_cast<const uint16_t*>(back.GetRowAddress(y) + 2 * x), green565);
    draw.Flip();
    ASSERT_FALSE(display.frames.empty());
    EXPECT_EQ(display.frames.back().right - display.frames.back().left, 800);  // sent whole
    EXPECT_EQ(display.frames.back().bottom - display.frames.back().top, 600);
}

}  // namespace
