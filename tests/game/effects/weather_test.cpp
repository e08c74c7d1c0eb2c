// Rain, snow and leaves: counts and spreads as the commands clamp them, when drops first
// appear, where they spawn, and which depths draw at which size.
#include "effects_fixture.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"
#include "game/effects/easy_leaf.h"
#include "game/effects/easy_rain.h"
#include "game/effects/easy_snow.h"

namespace effects_test {
namespace {

using namespace game;

// Each test draws into a black 8888 target of its own, so a pixel that is not zero was put there
// by the effect. The generator is seeded anew before each test, which makes the spawn places and
// delays the same however many tests ran earlier.
class WeatherTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        platform::CrtSrand(1);
    }
    // Black pixels do not count, so this measures an effect only while its pictures are brighter
    // than zero. A test that needs the count for one frame has to clear the target first, as the
    // snow test does.
    int LitPixels() {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) n += Px(*target, x, y) != 0;
        return n;
    }
    std::unique_ptr<CDirectDrawSurface> target = MakeScreen(PixelFormatCode::Argb8888, 0, 0, 0);
};

TEST_F(WeatherTest, RainCountAndSpreadAreClamped) {
    CEasyRain rain;
    // 5000 drops are cut to 1999, and a zero spread is raised to 1, which still has to leave every
    // drop with turn 0. The setters below must keep the same limits: -3 becomes 0 and 400 becomes
    // 360.
    rain.Begin(target.get(), 5000, 0, 0, 0, 30, true);
    EXPECT_EQ(rain.GetCount(), 1999);
    EXPECT_EQ(rain.GetSpread(), 1);
    EXPECT_EQ(rain.GetPriority(), 0xA0000000u);
    for (const CEasyRain::Drop& d : rain.GetDrops()) EXPECT_EQ(d.turn, 0);  // all at the base angle
    rain.SetCount(-3);
    EXPECT_EQ(rain.GetCount(), 0);
    rain.SetSpread(400);
    EXPECT_EQ(rain.GetSpread(), 360);
}

TEST_F(WeatherTest, RainWithoutNowStartsEmptyAndFillsWithinEightHundredFrames) {
    CEasyRain rain;
    rain.Begin(target.get(), 300, 0, 0, 5, 30, false);
    Frame();
    EXPECT_EQ(LitPixels(), 0);
    for (int i = 0; i < 800; ++i) Frame();
    EXPECT_GT(LitPixels(), 0);
    // A drop whose delay has not run out would still be waiting, so zero everywhere means that the
    // whole set has joined in after 801 frames.
    for (const CEasyRain::Drop& d : rain.GetDrops()) EXPECT_EQ(d.delay, 0);
}

TEST_F(WeatherTest, RainAtNinetyDegreesSpawnsFarLeftAndMovesRight) {
    CEasyRain rain;
    rain.Begin(target.get(), 200, 90, 0, 1, 30, false);
    // The spawn line: x = -600 + 400 less a hair (3.14 for pi), y = 900 - d for d in 0..1399.
    int seen = 0;
    for (int frame = 0; frame < 900; ++frame) {
        // This has to be a copy taken before the frame. Index i then names the same drop in both
        // lists, and comparing its active flags tells a new spawn from a drop in flight.
        std::vector<CEasyRain::Drop> before = rain.GetDrops();
        Frame();
        for (int i = 0; i < rain.GetCount(); ++i) {
            const CEasyRain::Drop& was = before[static_cast<size_t>(i)];
            const CEasyRain::Drop& now = rain.GetDrops()[static_cast<size_t>(i)];
            if (!was.active && now.active) {
                ++seen;
                EXPECT_NEAR(now.pos.x, -200, 3);
                // The lowest start is 900 - 1399 = -499, and 3 pixels of slack make it -502.
                EXPECT_GE(now.pos.y, -502);
                EXPECT_LE(now.pos.y, 900);
            } else if (was.active && now.active) {
                EXPECT_GT(now.pos.x, was.pos.x);
                // With 3.14 for pi the angle falls just short of 90 degrees, so a drop may creep
                // slightly in y while it flies right.
                EXPECT_NEAR(now.pos.y, was.pos.y, 0.2);
            }
        }
    }
    // Without this the loop would also pass if no drop ever spawned.
    EXPECT_GT(seen, 100);
}

TEST_F(WeatherTest, StoppedAndStartedInOneFrameKeepsRaining) {
    CEasyRain rain;
    rain.Begin(target.get(), 10, 0, 0, 5, 30, true);
    Frame();
    rain.Stop();
    // The restart has to override the stop requested just before it. If that stop stayed pending,
    // the next frame would unlink the rain, as it does after the lone Stop below.
    rain.Begin(target.get(), 10, 0, 0, 5, 30, true);
    Frame();
    EXPECT_TRUE(m_tasks.IsLinked(&rain));
    rain.Stop();
    Frame();
    EXPECT_FALSE(m_tasks.IsLinked(&rain));
}

TEST_F(WeatherTest, SnowFlakesGrowWithDepth) {
    // All-white pictures keep every scaled pixel lit, so the lit count equals the flake's area.
    for (const char* name : {"雪.bmp", "雪2.bmp", "雪3.bmp"})
        m_files[platform::Utf8ToCp932(name)] = GreyBmp(8, 8, [](int, int) { return 255; });
    CEasySnow snow;
    snow.Begin(target.get(), 1, 0, 0, 1, true);
    // At 20 %: depth 0 is 0 x 20 / 100 + 1 = 1 pixel wide, depth 99 is 19 + 1 = 20.
    struct Case {
        double z;
        int x, y, size;
    };
    for (const Case& c : {Case{99, 100, 100, 20}, Case{0, 300, 200, 1}, Case{50, 500, 100, 11}}) {
        SCOPED_TRACE(testing::Message() << "depth " << c.z);
        target->Fill(0, 0, 0);
        CEasySnow::Flake& f = snow.GetFlakes()[0];
        f.pos = {static_cast<double>(c.x), static_cast<double>(c.y)};
        f.z = c.z;
        // With no change in depth the size stays put: depth 50 gives 50 x 20 / 100 + 1 = 11
        // pixels, from x = 495 to 505 around 500.
        f.dz = 0;
        f.image = 0;
        Frame();
        const int left = c.x - c.size / 2, top = c.y - c.size / 2;
        EXPECT_EQ(LitPixels(), c.size * c.size);
        EXPECT_EQ(Px(*target, left, top), 0xFFFFFFu);
        EXPECT_EQ(Px(*target, left + c.size - 1, top + c.size - 1), 0xFFFFFFu);
        EXPECT_EQ(Px(*target, left + c.size, top), 0u);
    }
}

TEST_F(WeatherTest, LeavesOfDepthNinetyAndMoreAreNeverDrawn) {
    for (const char* name : {"chaha00.bmp", "chaha01.bmp", "chaha02.bmp"})
        m_files[name] = Bmp24(112 * 8, 80, std::vector<uint8_t>(112 * 8 * 80, 200));
    LeafSet set;
    SetLeafType(set, 4, "chaha02.bmp", 112, 48, 8, 6);
    CEasyLeaf leaves;
    ASSERT_EQ(leaves.BeginStandard(target.get(), set, 1, 0, 0, 1, true), 1);
    EXPECT_EQ(set[4].used, 1);  // the standard leaves take slots 0-2 only
    EXPECT_EQ(set[3].used, 0);
    // Slots in use are counted, here 0, 1, 2 and 4. The gap at slot 3 adds nothing.
    EXPECT_EQ(leaves.GetKindCount(), 4);
    CEasyLeaf::Leaf& l = leaves.GetLeaves()[0];
    l.pos = {300, 100};
    l.dz = 0;
    l.z = 95;
    Frame();
    EXPECT_EQ(LitPixels(), 0);
    // Only the depth changes, which proves that the leaf was hidden by its depth and not by its
    // place or picture.
    l.z = 50;
    Frame();
    EXPECT_GT(LitPixels(), 0);

    LeafSet none;
    EXPECT_EQ(leaves.Begin(target.get(), none, 1, 0, 0, 1, true), 0);
}

}  // namespace
}  // namespace effects_test
