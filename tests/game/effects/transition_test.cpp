// Every transition on the virtual clock: which picture the back buffer holds at chosen
// frames, from a black old picture and a white new one (or pictures whose pixels name their
// place), in 8888 and 565, against values worked out from the blend formulas.
#include "effects_fixture.h"
#include "engine/platform/messages.h"
#include "game/effects/update_blind.h"
#include "game/effects/update_circle.h"
#include "game/effects/update_cross.h"
#include "game/effects/update_image_blind.h"
#include "game/effects/update_image_cross.h"
#include "game/effects/update_image_cross_direction.h"
#include "game/effects/update_mask_cross.h"
#include "game/effects/update_noise.h"
#include "game/effects/update_pattern.h"
#include "game/effects/update_water.h"

namespace effects_test {
namespace {

using namespace game;

struct Screens {
    std::unique_ptr<CDirectDrawSurface> dst, from, to, work;
    explicit Screens(PixelFormatCode f)
        : dst(MakeScreen(f, 90, 90, 90)), from(MakeScreen(f, 0, 0, 0)), to(MakeScreen(f, 255, 255, 255)),
          work(MakeScreen(f, 0, 0, 0)) {}
};

// A mask plane of the screen's size with byte value(x, y).
template <class F>
std::unique_ptr<engine::CAlphaPlane> MakeMask(F value) {
    auto m = std::make_unique<engine::CAlphaPlane>();
    m->Create(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) m->GetRow(y)[x] = static_cast<uint8_t>(value(x, y));
    return m;
}

// The plain cross-fade of black into white at rate g: 8888 T1[g][255] + T2[g][0] = g; 565
// (0 x (255 - g) + c x (g + 1)) >> 8 per channel.
uint32_t CrossBlackWhite(PixelFormatCode f, int g) {
    if (f == PixelFormatCode::Rgb565) {
        const int rb = (31 * (g + 1)) >> 8, gr = (63 * (g + 1)) >> 8;
        return static_cast<uint32_t>(rb << 11 | gr << 5 | rb);
    }
    return Grey(f, g);
}
// The mask blend of black and white with weight m: 8888 T1[m][255] = m; 565 with G = m + 1.
uint32_t MaskBlackWhite(PixelFormatCode f, int m) {
    if (f == PixelFormatCode::Rgb565) {
        const int w = m + (m > 0);
        const int rb = (31 * w) >> 8, gr = (63 * w) >> 8;
        return static_cast<uint32_t>(rb << 11 | gr << 5 | rb);
    }
    return Grey(f, m);
}

using TransitionTest = EffectsTest;

TEST_F(TransitionTest, CrossFadesByLevelAndAZeroDurationEndsOnTheNextFrame) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateCross cross;
        m_done = 0;
        ASSERT_EQ(cross.Start(1000, s.dst.get(), s.from.get(), s.to.get(), std::nullopt, Done()), 1);
        EXPECT_EQ(cross.GetPriority(), 0x80000000u);
        EXPECT_EQ(cross.GetTaskName(), "CUpdateCross");
        Frame();
        EXPECT_EQ(Px(*s.dst, 10, 10), Grey(f, 0));
        Advance(300);  // 3 ms per level: level 100
        Frame();
        EXPECT_EQ(Px(*s.dst, 799, 599), CrossBlackWhite(f, 100));
        EXPECT_EQ(s.dst->GetDirtyRect(), (engine::DirtyRect{0, 0, 800, 600}));
        Advance(465);  // 765 ms: level 255
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 255));
        EXPECT_EQ(m_done, 1);
        EXPECT_FALSE(m_tasks.IsLinked(&cross));

        // 0 ms behaves as 1 ms: the start frame still shows the old picture, the next the new.
        ASSERT_EQ(cross.Start(0, s.dst.get(), s.from.get(), s.to.get(), ScreenRect{100, 50, 20, 10}, Done()), 1);
        Frame();
        EXPECT_EQ(Px(*s.dst, 100, 50), Grey(f, 0));
        EXPECT_EQ(Px(*s.dst, 99, 50), Grey(f, 255));  // outside the rectangle: left as it was
        Advance(1);
        Frame();
        EXPECT_EQ(Px(*s.dst, 119, 59), Grey(f, 255));
        EXPECT_EQ(m_done, 2);
    }
}

TEST_F(TransitionTest, AClickStopsEarlyAtTheNewPicture) {
    Screens s(PixelFormatCode::Argb8888);
    CUpdateCross cross;
    cross.Start(1000, s.dst.get(), s.from.get(), s.to.get(), std::nullopt, Done());
    Frame();
    m_listeners.Dispatch(platform::WM_LBUTTONUP, 0, 0);
    Frame();
    EXPECT_EQ(Px(*s.dst, 400, 300), 0xFFFFFFu);
    EXPECT_EQ(m_done, 1);
}

TEST_F(TransitionTest, BlindOpensOneBandPerStep) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateBlind blind;
        m_done = 0;
        ASSERT_EQ(blind.Start(6600, s.dst.get(), s.from.get(), s.to.get(), s.work.get(), Done()), 1);  // 100 ms a step
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 0));
        // Straight to step 48, with every step before it drawn on the way.
        Advance(4800);
        Frame();
        const uint32_t black = Grey(f, 0), white = Grey(f, 255);
        EXPECT_EQ(Px(*s.dst, 0, 0), white);  // band 0 has long been open
        EXPECT_EQ(Px(*s.dst, 15, 599), white);
        EXPECT_EQ(Px(*s.dst, 768, 300), white);  // band 48 has just started: one column
        EXPECT_EQ(Px(*s.dst, 769, 300), black);
        EXPECT_EQ(Px(*s.dst, 784, 300), black);
        Advance(100);  // step 49: the band at x = 784 starts
        Frame();
        EXPECT_EQ(Px(*s.dst, 784, 0), white);
        EXPECT_EQ(Px(*s.dst, 785, 599), black);
        EXPECT_EQ(Px(*s.dst, 769, 300), white);
        EXPECT_EQ(Px(*s.dst, 770, 300), black);
        Advance(1400);  // step 63: 15 columns of the last band
        Frame();
        EXPECT_EQ(Px(*s.dst, 798, 10), white);
        EXPECT_EQ(Px(*s.dst, 799, 10), black);
        EXPECT_EQ(m_done, 0);
        Advance(300);  // step 66 of 66
        Frame();
        EXPECT_EQ(Px(*s.dst, 799, 10), white);
        EXPECT_EQ(m_done, 1);
    }
}

TEST_F(TransitionTest, RowBlindOpensFromTheTop) {
    Screens s(PixelFormatCode::Rgb565);
    CUpdateBlind blind;
    // Rows: (600 + 256) / 16 = 53 steps; 5300 ms gives 100 ms a step.
    ASSERT_EQ(blind.Start(5300, s.dst.get(), s.from.get(), s.to.get(), s.work.get(), Done(), 1), 1);
    Advance(100);  // step 1: band 0 two rows open, band 1 one row
    Frame();
    EXPECT_EQ(Px(*s.dst, 400, 1), 0xFFFFu);
    EXPECT_EQ(Px(*s.dst, 400, 2), 0u);
    EXPECT_EQ(Px(*s.dst, 799, 16), 0xFFFFu);
    EXPECT_EQ(Px(*s.dst, 16, 400), 0u);
    Advance(3600);  // step 37: the last band (y = 592) starts
    Frame();
    EXPECT_EQ(Px(*s.dst, 0, 592), 0xFFFFu);
    EXPECT_EQ(Px(*s.dst, 0, 593), 0u);
    Advance(1600);  // step 53: done
    Frame();
    EXPECT_EQ(Px(*s.dst, 0, 599), 0xFFFFu);
    EXPECT_EQ(m_done, 1);
}

TEST_F(TransitionTest, MaskCrossSwitchesAtTheThresholdWithASevenStepEdge) {
    // The mask byte of column x is x (255 from column 255 on); over 255 ms the threshold is
    // the elapsed time.
    auto mask = MakeMask([](int x, int) { return x < 255 ? x : 255; });
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateMaskCross cross;
        m_done = 0;
        ASSERT_EQ(cross.Start(255, mask.get(), s.dst.get(), s.from.get(), s.to.get(), false, Done()), 1);
        Advance(100);
        Frame();
        // k = m - 100 above the threshold keeps 36 x k / 255 of the old (black) picture: white
        // x (255 - 36 k) >> 8, on 8 bits, then back to the channel's width.
        const bool is565 = f == PixelFormatCode::Rgb565;
        EXPECT_EQ(Px(*s.dst, 100, 0), Grey(f, 255));
        EXPECT_EQ(Px(*s.dst, 101, 0), is565 ? 0xD6BAu : 0xDADADAu);    // 8888: 255 x 219 >> 8 = 218
        EXPECT_EQ(Px(*s.dst, 104, 599), is565 ? 0x6B6Du : 0x6E6E6Eu);  // 255 x 111 >> 8 = 110
        EXPECT_EQ(Px(*s.dst, 107, 0), is565 ? 0u : 0x020202u);         // 255 x 3 >> 8 = 2
        EXPECT_EQ(Px(*s.dst, 108, 0), Grey(f, 0));
        EXPECT_EQ(s.dst->GetDirtyRect(), (engine::DirtyRect{0, 0, 800, 600}));
        Advance(155);
        Frame();
        EXPECT_EQ(Px(*s.dst, 799, 0), Grey(f, 255));
        EXPECT_EQ(m_done, 1);

        // Reversed: the threshold runs down from 255 and the roles swap, so at 100 ms (threshold
        // 155) bytes up to 155 still show the old picture and bytes above 162 the new one.
        ASSERT_EQ(cross.Start(255, mask.get(), s.dst.get(), s.from.get(), s.to.get(), true, Done()), 1);
        Advance(100);
        Frame();
        EXPECT_EQ(Px(*s.dst, 155, 0), Grey(f, 0));
        EXPECT_EQ(Px(*s.dst, 156, 0), is565 ? 0x2104u : 0x232323u);  // 255 x 36 >> 8 = 35
        EXPECT_EQ(Px(*s.dst, 163, 0), Grey(f, 255));
    }
}

TEST_F(TransitionTest, MaskCrossWithAnAllZeroMaskShowsTheNewPictureAtOnce) {
    auto mask = MakeMask([](int, int) { return 0; });
    Screens s(PixelFormatCode::Argb8888);
    CUpdateMaskCross cross;
    cross.Start(1000, mask.get(), s.dst.get(), s.from.get(), s.to.get(), false, Done());
    Frame();
    EXPECT_EQ(Px(*s.dst, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(Px(*s.dst, 799, 599), 0xFFFFFFu);
    EXPECT_EQ(m_done, 0);
}

TEST_F(TransitionTest, CircleOpensFromTheCentreAndSweepsByAngle) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateCircle circle;
        m_done = 0;
        // 1024 ms: progress b is the elapsed time.
        ASSERT_EQ(circle.Start(1024, 0, s.dst.get(), s.from.get(), s.to.get(), Done()), 1);
        Advance(512);
        Frame();
        // Centre: 512 + 861 capped at 1023, weight 255. Corner: 512 + 20 = 532, weight 10.
        EXPECT_EQ(Px(*s.dst, 400, 300), Grey(f, 255));
        EXPECT_EQ(Px(*s.dst, 0, 0), MaskBlackWhite(f, 10));
        EXPECT_EQ(Px(*s.dst, 3, 3), MaskBlackWhite(f, 10));  // the whole 4 x 4 block
        Advance(510);
        Frame();
        EXPECT_EQ(m_done, 0);
        Advance(1);  // b = 1023
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 255));
        EXPECT_EQ(m_done, 1);

        // Mode 1 starts 512 behind: at 1024 ms b = 512.
        ASSERT_EQ(circle.Start(1024, 1, s.dst.get(), s.from.get(), s.to.get(), Done()), 1);
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 300), Grey(f, 0));  // -512 + 861 = 349: weight 0
        Advance(1024);
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 300), Grey(f, 255));              // 512 + 861
        EXPECT_EQ(Px(*s.dst, 796, 300), Grey(f, 0));              // 512 + 0: weight 0
        EXPECT_EQ(Px(*s.dst, 400, 599), MaskBlackWhite(f, 245));  // 512 + 490 = 1002
        Advance(510);                                             // b = 1022
        Frame();
        EXPECT_EQ(m_done, 1);
        Advance(1);
        Frame();
        EXPECT_EQ(m_done, 2);
    }
}

TEST_F(TransitionTest, ImageBlindSwitchesBrightBytesFirst) {
    auto mask = MakeMask([](int x, int) { return x < 255 ? x : 255; });
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateImageBlind blind;
        m_done = 0;
        ASSERT_EQ(blind.Start(256, mask.get(), s.dst.get(), s.from.get(), s.to.get(), Done()), 1);  // level = ms
        Frame();
        EXPECT_EQ(Px(*s.dst, 700, 0), Grey(f, 0));
        Advance(100);  // bytes of 155 and more switch
        Frame();
        EXPECT_EQ(Px(*s.dst, 154, 10), Grey(f, 0));
        EXPECT_EQ(Px(*s.dst, 155, 10), Grey(f, 255));
        EXPECT_EQ(Px(*s.dst, 799, 599), Grey(f, 255));
        Advance(155);
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 255));
        EXPECT_EQ(m_done, 1);
    }
}

TEST_F(TransitionTest, ImageCrossDarkensThenBrightensTheMask) {
    auto mask = MakeMask([](int x, int) { return x < 400 ? 200 : 100; });
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateImageCross cross;
        m_done = 0;
        ASSERT_EQ(cross.Start(512, mask.get(), s.dst.get(), s.from.get(), s.to.get(), Done()), 1);  // pos = ms
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 0));
        Advance(128);  // 200 x 128 / 255 = 100; 100 x 128 / 255 = 50
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), MaskBlackWhite(f, 100));
        EXPECT_EQ(Px(*s.dst, 400, 0), MaskBlackWhite(f, 50));
        Advance(256);  // pos 384, t = 128: 200 - 100 + 128 = 228; 100 - 50 + 128 = 178
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 599), MaskBlackWhite(f, 228));
        EXPECT_EQ(Px(*s.dst, 799, 0), MaskBlackWhite(f, 178));
        Advance(127);
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 255));
        EXPECT_EQ(m_done, 1);
    }
}

TEST_F(TransitionTest, ImageCrossSlidesTheMaskInFromEachSide) {
    auto mask = MakeMask([](int, int) { return 128; });
    struct Case {
        int direction;
        uint32_t duration;   // 10 ms a step
        int x_to, y_to;      // a pixel the mask has passed
        int x_mask, y_mask;  // a pixel under the mask
        int x_from, y_from;  // a pixel it has not reached (-1: none)
    };
    // Step 110 (offset 880) across, step 50 (offset 400) down.
    const Case cases[] = {
        {0, 3000, 79, 5, 80, 5, -1, -1},    // left: the mask at x = 80
        {2, 3000, 720, 5, 719, 5, -1, -1},  // right: at x = -80, ending at 719
        {1, 2250, -1, -1, 5, 399, 5, 400},  // top: at y = -200, ending at 399
        {3, 2250, -1, -1, 5, 200, 5, 199},  // bottom: at y = 200
    };
    for (PixelFormatCode f : kFormats) {
        for (const Case& c : cases) {
            SCOPED_TRACE(FormatName(f) + " direction " + std::to_string(c.direction));
            Screens s(f);
            CUpdateImageCross_Direction slide;
            m_done = 0;
            ASSERT_EQ(slide.Start(c.duration, mask.get(), s.dst.get(), s.from.get(), s.to.get(), c.direction, Done()),
                      1);
            Advance(c.direction == 0 || c.direction == 2 ? 1100 : 500);
            Frame();
            if (c.x_to >= 0) {
                EXPECT_EQ(Px(*s.dst, c.x_to, c.y_to), Grey(f, 255));
            }
            EXPECT_EQ(Px(*s.dst, c.x_mask, c.y_mask), MaskBlackWhite(f, 128));
            if (c.x_from >= 0) {
                EXPECT_EQ(Px(*s.dst, c.x_from, c.y_from), Grey(f, 0));
            }
            Advance(c.duration);
            Frame();
            EXPECT_EQ(Px(*s.dst, 400, 300), Grey(f, 255));
            EXPECT_EQ(m_done, 1);
            m_tasks.SweepKilled();
        }
    }
}

TEST_F(TransitionTest, ImageCrossWithDirectionFourStartsNothing) {
    auto mask = MakeMask([](int, int) { return 0; });
    Screens s(PixelFormatCode::Argb8888);
    CUpdateImageCross_Direction slide;
    EXPECT_EQ(slide.Start(100, mask.get(), s.dst.get(), s.from.get(), s.to.get(), 4, Done()), 0);
    EXPECT_FALSE(m_tasks.IsLinked(&slide));
    for (int i = 0; i < 5; ++i) {
        Advance(100);
        Frame();
    }
    EXPECT_EQ(m_done, 0);
    EXPECT_EQ(Px(*s.dst, 0, 0), Grey(PixelFormatCode::Argb8888, 90));
}

TEST_F(TransitionTest, NoiseDissolvesThroughFreshNoiseInTwoHalves) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        CUpdateNoise noise;
        m_done = 0;
        // Each half 512 ms: 2 ms a level.
        ASSERT_EQ(noise.Start(1024, s.dst.get(), s.from.get(), s.to.get(), s.work.get(), std::nullopt, Done()), 1);
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 0));
        Advance(100);  // level 50 between black and this frame's noise
        Frame();
        for (int x : {0, 1, 2, 3, 798, 799}) {
            const uint32_t n = Px(*s.work, x, 77);
            EXPECT_EQ(n, Px(*s.work, x ^ 1, 77));  // noise comes in grey pixel pairs
            uint32_t want;
            if (f == PixelFormatCode::Rgb565) {
                // (0 x 205 + c x 51) >> 8 per channel.
                const int r = ((n >> 11) * 51) >> 8, g = (((n >> 5) & 63) * 51) >> 8, b = ((n & 31) * 51) >> 8;
                want = static_cast<uint32_t>(r << 11 | g << 5 | b);
            } else {
                want = Grey(f, static_cast<int>((n & 0xFF) * 50 / 255));
            }
            EXPECT_EQ(Px(*s.dst, x, 77), want);
        }
        Advance(410);  // level 255: all noise, and the second half begins
        Frame();
        EXPECT_EQ(noise.GetPhase(), 2);
        EXPECT_EQ(Px(*s.dst, 300, 300), Px(*s.work, 300, 300));
        Advance(509);
        Frame();
        EXPECT_EQ(m_done, 0);
        Advance(1);
        Frame();
        EXPECT_EQ(Px(*s.dst, 300, 300), Grey(f, 255));
        EXPECT_EQ(m_done, 1);
    }
}

TEST_F(TransitionTest, NoiseOfOneMillisecondEndsWithoutDividingByZero) {
    Screens s(PixelFormatCode::Argb8888);
    CUpdateNoise noise;
    ASSERT_EQ(noise.Start(1, s.dst.get(), s.from.get(), s.to.get(), s.work.get(), std::nullopt, Done()), 1);
    for (int i = 0; i < 4 && !m_done; ++i) {
        Advance(1);
        Frame();
    }
    EXPECT_EQ(m_done, 1);
}

// A strip of `frames` cells of `cell` x 100: frame b is grey 10 x (b + 1), opaque only in its
// top-left square of 10 x (b + 1) pixels.
std::unique_ptr<CDirectDrawSurface> MakeStrip(PixelFormatCode f, int frames, int cell = 100) {
    auto strip = std::make_unique<CDirectDrawSurface>();
    strip->Create(cell * frames, 100, engine::kDdsCapsSystemMemory, f);
    for (int b = 0; b < frames; ++b) {
        const int side = 10 * (b + 1);
        strip->FillRect(b * cell, 0, cell, 100, static_cast<uint8_t>(side), static_cast<uint8_t>(side),
                        static_cast<uint8_t>(side));
        strip->GetAlphaPlane().FillRect(b * cell, 0, side, side, 255);
    }
    return strip;
}

TEST_F(TransitionTest, PatternPlaysEveryFrameOverTheNewScene) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        auto strip = MakeStrip(f, 8);
        CUpdatePattern pattern;
        m_done = 0;
        ASSERT_EQ(pattern.Start(800, 8, 100, 100, s.dst.get(), s.to.get(), strip.get(), Done()), 1);  // 100 ms a frame
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 255));
        Advance(300);  // frame 3: 40 x 40 squares of grey 40 in every cell
        Frame();
        EXPECT_EQ(Px(*s.dst, 39, 39), Grey(f, 40));
        EXPECT_EQ(Px(*s.dst, 40, 40), Grey(f, 255));
        EXPECT_EQ(Px(*s.dst, 539, 239), Grey(f, 40));  // row 2, column 5
        EXPECT_EQ(Px(*s.dst, 740, 520), Grey(f, 255));
        Advance(399);
        Frame();
        EXPECT_EQ(m_done, 0);
        Advance(1);  // frame 7 of 0..7 is the last
        Frame();
        EXPECT_EQ(Px(*s.dst, 779, 579), Grey(f, 80));
        EXPECT_EQ(m_done, 1);
    }
}

TEST_F(TransitionTest, PatternCellsFollowTheRoundedGrid) {
    const PixelFormatCode f = PixelFormatCode::Rgb565;
    Screens s(f);
    auto strip = MakeStrip(f, 2, 96);
    CUpdatePattern pattern;
    // 96 wide: 8 columns reach x = 767, the rest of each row keeps the scene.
    ASSERT_EQ(pattern.Start(0, 2, 96, 100, s.dst.get(), s.to.get(), strip.get(), Done()), 1);
    Frame();  // frame 0 shows the scene
    Advance(1);
    Frame();
    EXPECT_EQ(Px(*s.dst, 672 + 5, 5), Grey(f, 20));
    EXPECT_EQ(Px(*s.dst, 768 + 5, 5), Grey(f, 255));
    EXPECT_EQ(m_done, 1);
    m_tasks.SweepKilled();
    // 120 wide: 7 columns, the last cut to 80 pixels.
    strip = MakeStrip(f, 2, 120);
    ASSERT_EQ(pattern.Start(0, 2, 120, 100, s.dst.get(), s.to.get(), strip.get(), Done()), 1);
    Advance(1);
    Frame();
    EXPECT_EQ(Px(*s.dst, 720 + 5, 5), Grey(f, 20));
    EXPECT_EQ(pattern.Start(100, 0, 100, 100, s.dst.get(), s.to.get(), strip.get(), Done()), 0);
    EXPECT_EQ(pattern.Start(100, 2, 0, 100, s.dst.get(), s.to.get(), strip.get(), Done()), 0);
}

TEST_F(TransitionTest, WaterShiftsBlocksAlongTheWaves) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        Screens s(f);
        // Both pictures name each pixel's place, so the fade leaves them as they are and the
        // shift shows in the value.
        auto place = [f](int x, int y) {
            return f == PixelFormatCode::Rgb565 ? static_cast<uint32_t>((y & 31) << 11 | x)
                                                : static_cast<uint32_t>(y << 10 | x);
        };
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                Put(*s.from, x, y, place(x, y));
                Put(*s.to, x, y, place(x, y));
            }
        CUpdateWater water;
        m_done = 0;
        ASSERT_EQ(water.Start(3000, s.dst.get(), s.from.get(), s.to.get(), s.work.get(), Done()), 1);
        Frame();
        EXPECT_EQ(Px(*s.dst, 0, 0), Grey(f, 90));  // level 0 changes nothing
        // 1408 ms: level 128, amplitude 2 x 127 = 254, phase -140. Each 2 x 2 block takes
        // the columns g, g + 1 with g = x + Disp[W[(Rw + phase) mod 1024]][254].
        Advance(1408);
        Frame();
        struct Block {
            int x, y, g;
        };
        const Block blocks[] = {
            {400, 300, 303},  // Rw 0: W[884] = 30, Disp = 254 x -98 / 255 = -97
            {0, 0, 0},        // Rw 8000: W[692] = 13, Disp -114, clamped
            {798, 598, 715},  // Rw 7936: W[628] = 44, Disp -83
            {200, 100, 324},  // Rw 4512: W[276] = 253, Disp 124
            {600, 450, 473},  // Rw 4000: W[788] = 0, Disp -127
        };
        for (const Block& b : blocks) {
            SCOPED_TRACE(testing::Message() << "block " << b.x << ", " << b.y);
            EXPECT_EQ(Px(*s.dst, b.x, b.y), place(b.g, b.y));
            EXPECT_EQ(Px(*s.dst, b.x + 1, b.y + 1), place(b.g + 1, b.y + 1));
        }
        EXPECT_EQ(s.dst->GetDirtyRect(), (engine::DirtyRect{0, 0, 800, 600}));
        Advance(1396);  // 2804 ms: level 254
        Frame();
        EXPECT_EQ(m_done, 0);
        Advance(1);
        Frame();
        EXPECT_EQ(m_done, 1);
        EXPECT_EQ(Px(*s.dst, 123, 45), place(123, 45));
    }
}

}  // namespace
}  // namespace effects_test
