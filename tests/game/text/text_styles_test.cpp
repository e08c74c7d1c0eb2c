// What each style writes, checked pixel by pixel on hand-made glyphs in every surface format.
// Expected values are worked out from the kernels and blending rules by hand.
#include <gtest/gtest.h>

#include <climits>

#include "engine/graphics/pixel_conversion.h"
#include "fake_fonts.h"
#include "game/text/text_renderer.h"

namespace game {
namespace {

using engine::CDirectDrawSurface;
using engine::LoadPixel;
using engine::PixelFormatCode;
using testing::FakeFonts;
using testing::MakeSurface;

constexpr PixelFormatCode kFormats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888,
                                        PixelFormatCode::Argb8888};

uint32_t PixelOf(CDirectDrawSurface& s, int x, int y) {
    return LoadPixel(s.GetPixelFormatCode(), s.GetRowAddress(y) + x * engine::BytesPerPixel(s.GetPixelFormatCode()));
}
uint8_t AlphaOf(CDirectDrawSurface& s, int x, int y) { return s.GetAlphaPlane().GetRow(y)[x]; }
// A grey level 0..255 as the format stores it.
uint32_t Grey(PixelFormatCode f, int v) { return engine::EncodeRgb(f, v, v, v); }

struct Fixture {
    FakeFonts fonts;
    CTextRenderer r;
    CDirectDrawSurface s;
    Fixture(PixelFormatCode f, int style, uint8_t bg = 0, uint8_t alpha = 0) {
        r.Init(&fonts);
        r.SetSize(20, 20);
        r.SetStyle(style);
        r.SetPosition(10, 10);
        MakeSurface(s, 47, 33, f, bg, bg, bg, alpha);
    }
};

// A 4 x 4 block of the doubled glyph at the box's corner: samples 8..11 of the work image,
// output pixels 4 and 5, surface pixels 10 and 11.
void BlockGlyph(FakeFonts& f) {
    f.SetGlyph(0, 0, 4, 4,
               {{0, 0},
                {1, 0},
                {2, 0},
                {3, 0},
                {0, 1},
                {1, 1},
                {2, 1},
                {3, 1},
                {0, 2},
                {1, 2},
                {2, 2},
                {3, 2},
                {0, 3},
                {1, 3},
                {2, 3},
                {3, 3}});
}

// K16 of the 4 x 4 block at the surface pixels around it (rows 9..12, columns 9..12).
constexpr int kBlockCoverage[4][4] = {
    {0, 0, 0, 0},
    {0, 7, 11, 2},
    {0, 11, 16, 3},
    {0, 2, 3, 1},
};

TEST(TextStyles, SmoothTextBlendsSixteenLevels) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(static_cast<int>(f));
        Fixture t(f, 2);
        BlockGlyph(t.fonts);
        t.r.DrawText(t.s, "A");
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(::testing::Message() << "pixel " << 9 + i << "," << 9 + j);
                const int c = kBlockCoverage[j][i];
                // White over black: each channel in the format's bits is channel max x c / 16.
                uint32_t want;
                switch (f) {
                case PixelFormatCode::Rgb565: want = (31 * c / 16) << 11 | (63 * c / 16) << 5 | 31 * c / 16; break;
                case PixelFormatCode::Rgb555: want = (31 * c / 16) << 10 | (31 * c / 16) << 5 | 31 * c / 16; break;
                default: want = Grey(f, 255 * c / 16);
                }
                EXPECT_EQ(PixelOf(t.s, 9 + i, 9 + j), want);
                EXPECT_EQ(AlphaOf(t.s, 9 + i, 9 + j), 0);  // DrawText leaves alpha alone
            }
        }
    }
    // Worked numbers for one format: c = 7 gives 111, c = 11 gives 175.
    Fixture t(PixelFormatCode::Rgb888, 2);
    BlockGlyph(t.fonts);
    t.r.DrawText(t.s, "A");
    EXPECT_EQ(PixelOf(t.s, 10, 10), 0x6F6F6Fu);
    EXPECT_EQ(PixelOf(t.s, 11, 10), 0xAFAFAFu);
}

TEST(TextStyles, SmoothMessageTextIsLaidOverTheLayer) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(static_cast<int>(f));
        // A transparent layer: alpha becomes the coverage's alpha, colour the text colour.
        Fixture t(f, 2);
        BlockGlyph(t.fonts);
        t.r.SetColor(200, 100, 40);
        ASSERT_TRUE(t.r.DrawMessageText(t.s, "A"));
        const uint32_t text = engine::EncodeRgb(f, 200, 100, 40);
        EXPECT_EQ(AlphaOf(t.s, 10, 10), 111);  // 7 x 255 / 16
        EXPECT_EQ(AlphaOf(t.s, 11, 10), 175);
        EXPECT_EQ(AlphaOf(t.s, 11, 11), 255);
        EXPECT_EQ(AlphaOf(t.s, 12, 12), 15);
        EXPECT_EQ(AlphaOf(t.s, 9, 10), 0);
        EXPECT_EQ(PixelOf(t.s, 10, 10), text);
        EXPECT_EQ(PixelOf(t.s, 12, 12), text);
        EXPECT_EQ(PixelOf(t.s, 9, 10), 0u);
    }
    // A half-covered grey layer: a 111, h 72, alpha 183, channel (72 x 100 + 111 x 255) / 183.
    Fixture t(PixelFormatCode::Argb8888, 2, 100, 128);
    BlockGlyph(t.fonts);
    t.r.SetColor(255, 255, 255);
    t.r.DrawMessageText(t.s, "A");
    EXPECT_EQ(AlphaOf(t.s, 10, 10), 183);
    EXPECT_EQ(PixelOf(t.s, 10, 10), 0xC2C2C2u);  // 194
}

TEST(TextStyles, HardGlyphInEveryFormat) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(static_cast<int>(f));
        for (bool message : {false, true}) {
            Fixture t(f, 0, 0, 9);
            t.fonts.SetGlyph(0, 0, 2, 1, {{0, 0}});
            t.r.SetColor(255, 128, 8);
            if (message) t.r.DrawMessageText(t.s, "A");
            else t.r.DrawText(t.s, "A");
            EXPECT_EQ(PixelOf(t.s, 10, 10), engine::EncodeRgb(f, 255, 128, 8));
            EXPECT_EQ(PixelOf(t.s, 11, 10), 0u);
            EXPECT_EQ(AlphaOf(t.s, 10, 10), message ? 255 : 9);
            EXPECT_EQ(AlphaOf(t.s, 11, 10), 9);
        }
    }
}

TEST(TextStyles, EdgedTextHasABlackRimInsideItsRegion) {
    // The glyph starts 3 pixels left of the box: its left neighbour is the region's outermost
    // column, which is not copied back.
    Fixture t(PixelFormatCode::Rgb565, 3, 255);
    t.fonts.SetGlyph(-3, 0, 1, 1, {{0, 0}});
    t.r.SetColor(0, 255, 0);
    t.r.DrawText(t.s, "A");
    EXPECT_EQ(PixelOf(t.s, 7, 10), 0x07E0u);
    for (auto [x, y] : {std::pair{8, 10}, {8, 9}, {8, 11}, {7, 9}, {7, 11}})
        EXPECT_EQ(PixelOf(t.s, x, y), 0u) << x << "," << y;
    for (auto [x, y] : {std::pair{6, 10}, {6, 9}, {6, 11}, {9, 10}, {7, 12}})
        EXPECT_EQ(PixelOf(t.s, x, y), 0xFFFFu) << x << "," << y;
}

TEST(TextStyles, OutlinedTextAveragesTheRingWithTheBackground) {
    // One doubled sample at (9, 9): output pixel 4 holds it, two grey neighbours and one
    // unmarked sample, which is the background.
    Fixture t(PixelFormatCode::Rgb888, 4);
    t.s.FillRect(0, 0, 47, 33, 0, 0, 200);
    t.fonts.SetGlyph(1, 1, 1, 1, {{0, 0}});
    t.r.DrawText(t.s, "A");
    EXPECT_EQ(PixelOf(t.s, 10, 10), 0x7F7FB1u);  // (255 + 2 x 128 + 0) / 4, (255 + 256 + 200) / 4
    // Output pixel 5: grey (10, 9), black (11, 9), unmarked (10, 10) and (11, 10).
    EXPECT_EQ(PixelOf(t.s, 11, 10), 0x202084u);  // 128 / 4, (128 + 0 + 400) / 4
    EXPECT_EQ(PixelOf(t.s, 12, 10), 0x0000C8u);  // nothing marked: untouched
    // Output pixel 3 of a sample at (8, 8) holds the black (6, 8), the grey (7, 8) and two
    // unmarked samples of a black background: a quarter of each format's ring grey.
    for (auto [f, want] : {std::pair{PixelFormatCode::Argb8888, 0x2A2A2Au},                 // 0xAA / 4
                           std::pair{PixelFormatCode::Rgb565, 3u << 11 | 7u << 5 | 3u},     // 0x7BEF
                           std::pair{PixelFormatCode::Rgb555, 3u << 10 | 3u << 5 | 3u}}) {  // 0x3DEF
        SCOPED_TRACE(static_cast<int>(f));
        Fixture g(f, 4);
        g.fonts.SetGlyph(0, 0, 1, 1, {{0, 0}});
        g.r.DrawText(g.s, "A");
        EXPECT_EQ(PixelOf(g.s, 9, 10), want);
    }
}

TEST(TextStyles, MessageOutlines) {
    for (PixelFormatCode f : {PixelFormatCode::Rgb888, PixelFormatCode::Argb8888}) {
        SCOPED_TRACE(static_cast<int>(f));
        // One doubled sample at (8, 8). Hard outline: pixels whose top-left sample is marked
        // take the block's mean (unmarked samples are black) at alpha 255.
        Fixture hard(f, 3);
        hard.fonts.SetGlyph(0, 0, 1, 1, {{0, 0}});
        ASSERT_TRUE(hard.r.DrawMessageText(hard.s, "A"));
        const int grey = f == PixelFormatCode::Rgb888 ? 128 : 170;
        EXPECT_EQ(PixelOf(hard.s, 10, 10), Grey(f, (255 + 2 * grey) / 4));
        EXPECT_EQ(AlphaOf(hard.s, 10, 10), 255);
        EXPECT_EQ(PixelOf(hard.s, 11, 10), 0u);  // (10, 8) black, the rest unmarked
        EXPECT_EQ(AlphaOf(hard.s, 11, 10), 255);
        EXPECT_EQ(PixelOf(hard.s, 9, 10), Grey(f, grey / 4));  // (6, 8) black, (7, 8) grey
        EXPECT_EQ(AlphaOf(hard.s, 9, 9), 0);                   // (6, 6) unmarked
        EXPECT_EQ(AlphaOf(hard.s, 11, 11), 0);                 // (10, 10) unmarked

        // Soft outline: K8 of the marks with alpha over at 8 levels, colour the same mean.
        Fixture soft(f, 4);
        soft.fonts.SetGlyph(0, 0, 1, 1, {{0, 0}});
        ASSERT_TRUE(soft.r.DrawMessageText(soft.s, "A"));
        EXPECT_EQ(AlphaOf(soft.s, 10, 10), 191);  // K8 = 6
        EXPECT_EQ(PixelOf(soft.s, 10, 10), Grey(f, (255 + 2 * grey) / 4));
        EXPECT_EQ(AlphaOf(soft.s, 11, 10), 63);  // K8 = 2: C and L
        EXPECT_EQ(PixelOf(soft.s, 11, 10), 0u);
        EXPECT_EQ(AlphaOf(soft.s, 9, 10), 63);  // C and R
        EXPECT_EQ(PixelOf(soft.s, 9, 10), Grey(f, grey / 4));
        EXPECT_EQ(AlphaOf(soft.s, 10, 9), 63);  // C and D
        EXPECT_EQ(AlphaOf(soft.s, 9, 9), 0);
        EXPECT_EQ(AlphaOf(soft.s, 11, 11), 0);
    }
}

TEST(TextStyles, VerticalGlyphsLandInTheBox) {
    // At angle 2700 the rasteriser turns the cell into the space left of the reference
    // point; the renderer moves the point right by the font height.
    Fixture t(PixelFormatCode::Rgb888, 0);
    t.r.SetAngle(270);
    t.fonts.SetGlyph(-20, 0, 20, 1, {{0, 0}, {19, 0}});
    t.r.DrawText(t.s, "A");
    EXPECT_EQ(PixelOf(t.s, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(t.s, 29, 10), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(t.s, 9, 10), 0u);
}

TEST(TextStyles, DrawingIsClippedToTheSurface) {
    // A solid 60 x 50 glyph starting 5 pixels up and left of a box at (-6, -6) covers the whole
    // 47 x 33 surface and reaches past every edge.
    std::initializer_list<std::pair<int, int>> none = {};
    for (bool message : {false, true}) {
        for (int style : {0, 2, 3, 4}) {
            SCOPED_TRACE(::testing::Message() << "style " << style << (message ? " message" : ""));
            Fixture t(PixelFormatCode::Rgb565, style);
            t.fonts.SetGlyph(-5, -5, 60, 50, none);
            t.fonts.Fill();
            for (auto [x, y] : {std::pair{-6, -6}, {40, 28}, {-100, 0}, {0, 1000}, {INT_MAX - 3, INT_MIN + 3}}) {
                t.r.SetPosition(x, y);
                if (message) t.r.DrawMessageText(t.s, "AAAA\x82\xA0");
                else t.r.DrawText(t.s, "AAAA\x82\xA0");
            }
            if (style == 0 && !message) {
                EXPECT_EQ(PixelOf(t.s, 0, 0), 0xFFFFu);
                EXPECT_EQ(PixelOf(t.s, 46, 32), 0xFFFFu);
            }
        }
    }
}

}  // namespace
}  // namespace game
