// The update command's choice of transition: names, the values it passes on, and the files
// that must load first.
#include "game/effects/transition_set.h"
#include "effects_fixture.h"
#include "engine/platform/messages.h"

namespace effects_test {
namespace {

using namespace game;

UpdateRequest Req(std::string type, uint32_t time, std::string file = {}, std::string direction = {}) {
    UpdateRequest r;
    r.type = std::move(type);
    r.time = time;
    r.file = std::move(file);
    r.direction = std::move(direction);
    return r;
}
UpdateRequest PatternReq(uint32_t time, std::string file, int a, int b, int c) {
    UpdateRequest r = Req("Pattern", time, std::move(file));
    r.frames = a;
    r.cell_width = b;
    r.cell_height = c;
    return r;
}

class TransitionSetTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        set.SetDestination(dst.get());
        m_files["wipe.bmp"] = GreyBmp(800, 600, [](int x, int) { return x < 400 ? 0 : 255; });
        m_files["small.bmp"] = GreyBmp(8, 4, [](int, int) { return 0; });
    }
    int Update(UpdateRequest r) { return set.StartUpdate(r, from.get(), to.get(), Done()); }
    // Runs frames `step` ms apart until the completion or `limit` ms; returns the time taken.
    uint32_t RunToEnd(uint32_t limit, uint32_t step = 25) {
        uint32_t t = 0;
        Frame();
        while (!m_done && t < limit) {
            Advance(step);
            t += step;
            Frame();
        }
        return t;
    }
    // True when the transition is still running after `ms` and has ended 1 ms later.
    bool EndsAt(uint32_t ms) {
        Frame();
        Advance(ms - 1);
        Frame();
        if (m_done) return false;
        Advance(1);
        Frame();
        return m_done == 1;
    }

    const PixelFormatCode f = PixelFormatCode::Argb8888;
    std::unique_ptr<CDirectDrawSurface> dst = MakeScreen(f, 90, 90, 90), from = MakeScreen(f, 0, 0, 0),
                                        to = MakeScreen(f, 255, 255, 255);
    TransitionSet set;
};

TEST_F(TransitionSetTest, NamesPickTheirTransitionInAnyCase) {
    struct Case {
        UpdateRequest request;
        CGameTask* want;
    };
    const Case cases[] = {
        {Req("Cross", 100), &set.Cross()},
        {Req("cross", 100), &set.Cross()},
        {Req("Waip", 100), &set.Circle()},
        {Req("CIRCLE", 100), &set.Circle()},
        {Req("Blind", 100), &set.Blind()},
        {Req("Water", 100), &set.Water()},
        {Req("NoiseC", 100), &set.Noise()},
        {Req("MaskCross", 100, "wipe.bmp"), &set.MaskCross()},
        {Req("MaskCrossR", 100, "wipe.bmp"), &set.MaskCross()},
        {Req("ImageBlind", 100, "wipe.bmp"), &set.ImageBlind()},
        {Req("ImageCross", 100, "wipe.bmp"), &set.ImageCross()},
        {Req("ImageCross", 100, "wipe.bmp", "Top"), &set.ImageCrossDirection()},
        {Req("ImageCross", 100, "wipe.bmp", "sideways"), &set.ImageCross()},
        {PatternReq(100, "missing.bmp", 3, 100, 100), &set.Pattern()},  // starts without its strip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.type + " " + c.request.file + " " + c.request.direction);
        ASSERT_EQ(Update(c.request), 1);
        EXPECT_EQ(set.Running(), c.want);
        m_done = 0;
        RunToEnd(5000);
        EXPECT_EQ(m_done, 1);
        EXPECT_EQ(set.Running(), nullptr);
    }
}

TEST_F(TransitionSetTest, NothingStartsWhenTheKindOrItsMaskIsMissing) {
    const UpdateRequest requests[] = {
        Req("Fade", 100),
        Req("MaskCross", 100, "missing.bmp"),
        Req("MaskCrossR", 100, ""),
        Req("ImageCross", 100, "missing.bmp", "left"),
        Req("ImageBlind", 100, "missing.bmp"),
        PatternReq(100, "missing.bmp", -1, 100, 100),  // no frames
    };
    for (const UpdateRequest& r : requests) {
        SCOPED_TRACE(r.type + " " + r.file);
        EXPECT_EQ(Update(r), 0);
        EXPECT_EQ(set.Running(), nullptr);
    }
    Advance(200);
    Frame();
    EXPECT_EQ(m_done, 0);
    EXPECT_EQ(Px(*dst, 0, 0), Grey(f, 90));
}

TEST_F(TransitionSetTest, WaterTakesThreeSecondsWhateverTheScriptSays) {
    ASSERT_EQ(Update(Req("Water", 10)), 1);
    // 3000 ms: 11 ms a level, level 255 at 2805 ms.
    EXPECT_TRUE(EndsAt(2805));
}

TEST_F(TransitionSetTest, PatternPlaysOneFrameMoreThanTheScriptCounts) {
    // "Pattern" with 7 plays frames 0..7: 8 frames over 800 ms end at 700 ms.
    ASSERT_EQ(Update(PatternReq(800, "missing.bmp", 7, 100, 100)), 1);
    EXPECT_TRUE(EndsAt(700));
}

TEST_F(TransitionSetTest, BlindTakesRowsWithY) {
    ASSERT_EQ(Update(Req("Blind", 6600, "Y")), 1);  // 53 steps of 124 ms
    Advance(124);
    Frame();
    EXPECT_EQ(Px(*dst, 400, 16), 0xFFFFFFu);  // band 1 of the rows
    EXPECT_EQ(Px(*dst, 16, 400), 0u);
    m_listeners.Dispatch(platform::WM_RBUTTONUP, 0, 0);
    Frame();
    ASSERT_EQ(m_done, 1);
    ASSERT_EQ(Update(Req("Blind", 6600)), 1);  // 66 steps of 100 ms
    Advance(100);
    Frame();
    EXPECT_EQ(Px(*dst, 16, 400), 0xFFFFFFu);  // band 1 of the columns
    EXPECT_EQ(Px(*dst, 400, 16), 0u);
}

TEST_F(TransitionSetTest, AMaskOfAnotherSizeChangesLastOutsideItself) {
    // The 8 x 4 mask is all 0; the rest of the screen counts as 255.
    ASSERT_EQ(Update(Req("MaskCross", 255, "small.bmp")), 1);
    Advance(100);
    Frame();
    EXPECT_EQ(Px(*dst, 7, 3), 0xFFFFFFu);
    EXPECT_EQ(Px(*dst, 8, 3), 0u);
    EXPECT_EQ(Px(*dst, 7, 4), 0u);
}

TEST_F(TransitionSetTest, ATransitionAfterOneOfItsKindHasEndedLoadsWhatItNeedsAgain) {
    // Each ended transition gives back its mask and work surface; the next one of the kind
    // shows the same steps (the noise, random, only gets to its end again).
    const UpdateRequest requests[] = {Req("MaskCross", 1000, "wipe.bmp"), Req("NoiseC", 1000)};
    for (const UpdateRequest& r : requests) {
        SCOPED_TRACE(r.type);
        const bool same_steps = r.type != "NoiseC";
        std::vector<uint32_t> midway;
        for (int run = 0; run < 2; ++run) {
            m_done = 0;
            ASSERT_EQ(Update(r), 1);
            Frame();
            Advance(300);
            Frame();
            midway.push_back(Px(*dst, 100, 300));
            midway.push_back(Px(*dst, 700, 300));
            RunToEnd(5000);
            ASSERT_EQ(m_done, 1);
            EXPECT_EQ(Px(*dst, 100, 300), 0xFFFFFFu);
        }
        if (!same_steps) continue;
        EXPECT_EQ(std::vector<uint32_t>(midway.begin(), midway.begin() + 2),
                  std::vector<uint32_t>(midway.begin() + 2, midway.end()));
        EXPECT_NE(midway[0], midway[1]) << "the mask's two halves change at different times";
    }
}

}  // namespace
}  // namespace effects_test
