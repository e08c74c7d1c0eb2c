// Scaling: the frame's rectangle in each mode and drawable size, and the pointer mapping in the
// picture, on the bars and on high-density displays.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/scaling.h"
#include "engine/platform/window_memory.h"

namespace {

using namespace platform;

// A drawable size left at 0 copies the window's size, which is a display with one pixel per point.
// High-density cases pass both sizes. A window width of 0 gives a drawable width of 0 as well, and
// the "no drawable" row below relies on that.
Viewport View(ScaleMode mode, int window_w, int window_h, int drawable_w = 0, int drawable_h = 0) {
    Viewport v;
    v.mode = mode;
    v.window_width = window_w, v.window_height = window_h;
    v.drawable_width = drawable_w ? drawable_w : window_w;
    v.drawable_height = drawable_h ? drawable_h : window_h;
    return v;
}

TEST(Scaling, EachModePlacesTheFrameAsItPromises) {
    // Each row gives the drawable size and the layout expected from the 800 x 600 frame. For
    // Integer at 1920 x 1080 the width would hold two multiples but the height only one, so the
    // picture stays 800 x 600 at x = (1920 - 800) / 2 = 560 and y = (1080 - 600) / 2 = 240. Sharp
    // at 1000 x 700 is limited by its height: 700 * 800 / 600 gives 933 once the fraction is
    // dropped, and the 67 columns left over put x at 33.
    struct Case {
        ScaleMode mode;
        int drawable_w, drawable_h;
        int x, y, w, h, prescale;
        Filter filter;
        const char* why;
    };
    constexpr auto I = ScaleMode::Integer, S = ScaleMode::Sharp, M = ScaleMode::Smooth;
    constexpr auto N = Filter::Nearest, L = Filter::Linear;
    // clang-format off
    const Case cases[] = {
        {I,  800,  600,   0,   0,  800,  600, 1, N, "the frame's own size"},
        {I, 1920, 1080, 560, 240,  800,  600, 1, N, "1080 rows hold one whole multiple"},
        {I, 1920, 1200, 160,   0, 1600, 1200, 1, N, "two whole multiples, bars left and right"},
        {I,  700,  700,   0,  87,  700,  525, 1, L, "smaller than the frame: shrunk smoothly"},
        {S, 2560, 1440, 320,   0, 1920, 1440, 2, L, "twice with nearest, then smoothly to fit"},
        {S, 1600, 1200,   0,   0, 1600, 1200, 1, N, "an exact multiple takes no smoothing step"},
        {S, 1000,  700,  33,   0,  933,  700, 1, L, "one whole multiple: the same as smooth"},
        {M, 1000,  600, 100,   0,  800,  600, 1, L, "wider than the frame: bars left and right"},
        {M, 1024,  900,   0,  66, 1024,  768, 1, L, "taller: bars above and below"},
        {M,  400,  300,   0,   0,  400,  300, 1, L, "half the size"},
        {M,    0,  600,   0,   0,    0,    0, 1, L, "no drawable: nothing to draw"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ScaleLayout l = LayoutFrame(View(c.mode, c.drawable_w, c.drawable_h));
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.y, c.y);
        EXPECT_EQ(l.width, c.w);
        EXPECT_EQ(l.height, c.h);
        // Above 1 only for Sharp with a remainder: 2560 x 1440 fits the frame 2.4 times, so it is
        // enlarged twice with nearest and the rest is left to the linear filter. At exactly 1600 x
        // 1200 the prescale stays 1 and nearest does it all.
        EXPECT_EQ(l.prescale, c.prescale);
        EXPECT_EQ(l.filter, c.filter);
    }
}

TEST(Scaling, PointsMapToFramePixelsAndTheBarsHitNothing) {
    // Here x and y are window points, while fx and fy are frame pixels. A point on a bar is not
    // clamped: it keeps counting past the frame's edge, so fx can be -100 or 800. Fractions round
    // down, not towards zero: in the 1024 x 900 view the picture starts at row 66, and row 10
    // comes out at about -43.4, which becomes -44. The half-size window fits taking the middle of
    // a point: 399.5 * 2 = 799, where its left edge would give 798.
    struct Case {
        Viewport view;
        int x, y;
        int fx, fy;
        bool on_picture;
        const char* why;
    };
    constexpr auto I = ScaleMode::Integer, S = ScaleMode::Sharp, M = ScaleMode::Smooth;
    // clang-format off
    const Case cases[] = {
        {View(M,  800,  600),            0,    0,   0,   0, true,  "the original window: one to one"},
        {View(M,  800,  600),          799,  599, 799, 599, true,  "its last pixel"},
        {View(M, 1000,  600),           99,  300,  -1, 300, false, "the left bar, next to the picture"},
        {View(M, 1000,  600),          100,  300,   0, 300, true,  "the picture's first column"},
        {View(M, 1000,  600),          899,    0, 799,   0, true,  "its last column"},
        {View(M, 1000,  600),          900,    0, 800,   0, false, "the right bar"},
        {View(M, 1000,  600),            0,    0,-100,   0, false, "the far end of the left bar"},
        {View(M, 1024,  900),          512,   10, 400, -44, false, "the top bar, above the system bar's band"},
        {View(I, 1920, 1080),          560,  240,   0,   0, true,  "integer: the top-left pixel"},
        {View(I, 1920, 1080),          559,  240,  -1,   0, false, "integer: the bar left of it"},
        {View(I, 1920, 1080),         1359,  839, 799, 599, true,  "integer: the last pixel"},
        {View(I, 1920, 1080),         1360,  839, 800, 599, false, "integer: the bar right of it"},
        {View(I, 1920, 1200),          161,    1,   0,   0, true,  "two by two points make one pixel"},
        {View(I, 1920, 1200),          162,    2,   1,   1, true,  "and the next two the next"},
        {View(S, 2560, 1440),          320,    0,   0,   0, true,  "sharp: the first pixel"},
        {View(S, 2560, 1440),         2239, 1439, 799, 599, true,  "sharp: the last pixel"},
        {View(S, 2560, 1440),         2240,  700, 800, 291, false, "sharp: the right bar"},
        {View(M,  400,  300),          399,  299, 799, 599, true,  "a window half the size"},
        {View(I,  800,  600, 1600, 1200), 0,   0,   0,   0, true,  "high density: points are two pixels"},
        {View(I,  800,  600, 1600, 1200), 799, 599, 799, 599, true, "high density: the last point"},
        {View(I,  960,  600, 1920, 1200), 79,  0,  -1,   0, false, "high density: the bar is 80 points"},
        {View(I,  960,  600, 1920, 1200), 80,  0,   0,   0, true,  "high density: the picture after it"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const FramePoint p = WindowToFrame(c.view, c.x, c.y);
        EXPECT_EQ(p.x, c.fx);
        EXPECT_EQ(p.y, c.fy);
        // Checked apart from the coordinates, since a caller has to tell a bar from the picture
        // even one pixel off its edge.
        EXPECT_EQ(p.on_picture, c.on_picture);
    }
}

TEST(Scaling, AWarpedPointerLandsOnThePixelItWasSentTo) {
    // Each picture here is at least 800 x 600 points. In a smaller one several frame pixels would
    // share a window point, and the way back could not return each of them.
    const Viewport views[] = {
        View(ScaleMode::Smooth, 800, 600),
        View(ScaleMode::Smooth, 1000, 600),
        View(ScaleMode::Smooth, 1366, 768),
        View(ScaleMode::Integer, 1920, 1080),
        View(ScaleMode::Integer, 1920, 1200),
        View(ScaleMode::Sharp, 2560, 1440),
        View(ScaleMode::Sharp, 1280, 1024),
        View(ScaleMode::Integer, 800, 600, 1600, 1200),
        View(ScaleMode::Smooth, 1001, 601, 2002, 1202),
    };
    for (const Viewport& v : views) {
        SCOPED_TRACE(testing::Message() << ScaleModeName(v.mode) << " " << v.window_width << "x" << v.window_height);
        // Misses are counted and checked once per view, so a broken mapping gives one failure and
        // not thousands.
        int bad = 0;
        // Every column is tried, but only every seventh row, which still meets many different
        // vertical fractions in the uneven scales.
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; ++x) {
                int wx = 0, wy = 0;
                FrameToWindow(v, x, y, wx, wy);
                const FramePoint p = WindowToFrame(v, wx, wy);
                if (p.x != x || p.y != y || !p.on_picture) ++bad;
            }
        EXPECT_EQ(bad, 0);
    }
}

TEST(Scaling, ModesParseAndCycle) {
    EXPECT_EQ(ParseScaleMode("integer"), ScaleMode::Integer);
    EXPECT_EQ(ParseScaleMode("sharp"), ScaleMode::Sharp);
    EXPECT_EQ(ParseScaleMode("smooth"), ScaleMode::Smooth);
    // Names match by exact case, and an unknown name gives an empty result, not a default mode.
    EXPECT_FALSE(ParseScaleMode("Smooth"));
    EXPECT_FALSE(ParseScaleMode(""));
    // From the game's own window through the three modes and back to it.
    std::optional<ScaleMode> m;
    // An empty mode stands for the game's own window, so the first step goes from empty to
    // integer. The step after smooth has to be empty again.
    for (const char* expected : {"integer", "sharp", "smooth"}) {
        m = NextScaleMode(m);
        ASSERT_TRUE(m);
        EXPECT_STREQ(ScaleModeName(*m), expected);
    }
    EXPECT_FALSE(NextScaleMode(m));
}

TEST(WindowMemory, KeepsModeAndSizeAndIgnoresWhatItCannotUse) {
    const std::filesystem::path file = testing::TempDir() + "lumo_window_memory/window.conf";
    // Clears what an earlier run left, including the folder that this test puts in the file's
    // place at its end. Without this the first load could find old settings.
    std::filesystem::remove_all(file.parent_path());
    EXPECT_FALSE(LoadWindowMemory(file).scale);  // no file: nothing known
    WindowMemory m;
    m.scale = ScaleMode::Integer;
    m.width = 1600, m.height = 1200;
    ASSERT_TRUE(SaveWindowMemory(file, m));  // the folder is made too
    WindowMemory back = LoadWindowMemory(file);
    EXPECT_EQ(back.scale, ScaleMode::Integer);
    EXPECT_EQ(back.width, 1600);
    EXPECT_EQ(back.height, 1200);

    // A width of 0 means no usable size was read. Mode and size are separate lines, and a size
    // counts only as a whole: "size 1024" has no height, so its width is dropped too. 50 is
    // refused as too small and 99999 as too large, even beside a usable height of 768.
    struct Case {
        const char* text;
        bool has_scale;
        int width;
    };
    const Case cases[] = {
        {"scale sharp\nsize 1024 768\n", true, 1024},
        {"scale huge\nsize 1024\n", false, 0},
        {"size 50 50\n", false, 0},
        {"size 99999 768\n", false, 0},
        {"\x01\xff garbage\nscale\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream replaces the previous case's text and closes at the end of this
        // statement, so the bytes are in the file before it is loaded.
        std::ofstream(file, std::ios::binary) << c.text;
        back = LoadWindowMemory(file);
        EXPECT_EQ(back.scale.has_value(), c.has_scale);
        EXPECT_EQ(back.width, c.width);
    }
    // The file from the last case has to go first, because a folder cannot be created under a name
    // that a file holds.
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file);  // a folder where the file should be
    // A path that exists but cannot be read as a file must act like a missing one: no mode, and no
    // exception.
    EXPECT_FALSE(LoadWindowMemory(file).scale);
}

}  // namespace
