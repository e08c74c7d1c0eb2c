// Progress timing and the screen tables of the transitions, against values worked out by hand.
#include <gtest/gtest.h>

#include "game/effects/transition_tables.h"
#include "game/effects/transition_timing.h"
#include "game/effects/update_image_cross.h"
#include "game/effects/update_pattern.h"

namespace {

using namespace game;

TEST(TransitionTiming, LevelsAndSteps) {
    struct Case {
        uint32_t duration;
        int bits;  // 0: step timing over `steps`
        uint32_t steps;
        uint32_t elapsed;
        uint32_t want;
    };
    const Case cases[] = {
        {0, 8, 0, 0, 0},        // a zero duration counts as 1 ms: nothing yet at the start,
        {0, 8, 0, 1, 255},      // and the end one millisecond later
        {100, 8, 0, 1, 2},      // 1 ms per level, 256 / 100 = 2 levels per ms
        {100, 8, 0, 128, 255},  // capped
        {1000, 8, 0, 2, 0},     // 1000 >> 8 = 3 ms per level
        {1000, 8, 0, 764, 254},  {1000, 8, 0, 765, 255},
        {3000, 8, 0, 2804, 254},                           // 11 ms per level: the water ends at 2805 ms
        {3000, 8, 0, 2805, 255}, {512, 9, 0, 300, 300},    // 512 positions over 512 ms
        {100, 9, 0, 102, 510},                             // 5 positions per ms
        {100, 9, 0, 103, 511},   {6600, 0, 66, 4899, 48},  // the blind: 100 ms per step
        {6600, 0, 66, 4900, 49}, {6600, 0, 66, 99999, 66},
        {10, 0, 66, 1, 6},  // 1 ms per step, 66 / 10 = 6 steps per ms
        {0, 0, 8, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " ms, " << (c.bits ? "level" : "step") << " at " << c.elapsed);
        const uint32_t got =
            c.bits ? LevelTiming(c.duration, c.bits).Level(c.elapsed) : StepTiming(c.duration, c.steps).Step(c.elapsed);
        EXPECT_EQ(got, c.want);
    }
}

TEST(TransitionTables, AngleRingAndRamp) {
    BuildTransitionTables();
    // Centre: atan2(0, 0) = 0; hypot 0 gives sin(1) x 1024 = 861.7 for the ring.
    EXPECT_EQ(AngleTable(400, 300), 0);
    EXPECT_EQ(RingTable(400, 300), 861);
    // Left of the centre: atan2(0, -400) = pi, sin(1) x 1024.
    EXPECT_EQ(AngleTable(0, 300), 861);
    // Above: atan2(-300, 0) = -pi / 2, sin(-0.5) x 1024 = -490.9, truncated -490, + 1024.
    EXPECT_EQ(AngleTable(400, 0), 534);
    EXPECT_EQ(AngleTable(400, 596), 490);
    // Corner: hypot 500, x 2 / pi = 318.31, sin(2 pi / 318.31) x 1024 = 20.2.
    EXPECT_EQ(RingTable(0, 0), 20);
    EXPECT_EQ(RampTable(0), 0);
    EXPECT_EQ(RampTable(511), 0);
    EXPECT_EQ(RampTable(513), 0);
    EXPECT_EQ(RampTable(514), 1);
    EXPECT_EQ(RampTable(1023), 255);
}

TEST(TransitionTables, ImageCrossWeightsOnBothPaths) {
    struct Case {
        int m, pos;
        int plain, vector;
    };
    const Case cases[] = {
        {200, 128, 100, 100},                                            // 25600 / 255 = 100.4; 25600 >> 8 = 100
        {255, 128, 128, 127}, {255, 255, 255, 254}, {0, 384, 128, 127},  // t = 128: 0 - 0 + 128; (255 x 128) >> 8
        {100, 384, 178, 177},                                            // 100 - 50 + 128; (32640 + 12800) >> 8
        {0, 511, 255, 254},   {255, 256, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "m " << c.m << " pos " << c.pos);
        EXPECT_EQ(CUpdateImageCross::Weight(c.m, c.pos, false), c.plain);
        EXPECT_EQ(CUpdateImageCross::Weight(c.m, c.pos, true), c.vector);
    }
}

TEST(TransitionTables, PatternCellsRoundHalvesUp) {
    EXPECT_EQ(CUpdatePattern::CellsAcross(800, 96), 8);   // 8.33
    EXPECT_EQ(CUpdatePattern::CellsAcross(800, 120), 7);  // 6.67
    EXPECT_EQ(CUpdatePattern::CellsAcross(600, 80), 8);   // 7.5
    EXPECT_EQ(CUpdatePattern::CellsAcross(800, 100), 8);
    EXPECT_EQ(CUpdatePattern::CellsAcross(800, 1600), 1);  // 0.5
    EXPECT_EQ(CUpdatePattern::CellsAcross(800, 1601), 0);
}

}  // namespace
