// The renderer's state and clamps, face lists, character split, the bounds rule of the
// message entry and what it asks the font service for.
#include "game/text/text_renderer.h"

#include <gtest/gtest.h>

#include "engine/graphics/pixel_conversion.h"
#include "fake_fonts.h"

namespace game {
namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;
using testing::FakeFonts;
using testing::MakeSurface;

// Exercises the text renderer through its setters and getters, its character split and its two
// drawing entries. The drawing tests give it a fake font service through Init, set size, style and
// position, and draw on a small surface. They then look at the recorded glyph requests, which show
// whether and how a glyph was asked for, and at the colour and alpha left at the pen position.
TEST(TextRenderer, SettersClampAsDocumented) {
    CTextRenderer r;
    // Weights are given in hundreds and held to 0..1000: 15 would be 1500 and becomes 1000, while
    // 4 becomes 400.
    r.SetWeight(15);
    EXPECT_EQ(r.GetWeight(), 1000);
    r.SetWeight(-1);
    EXPECT_EQ(r.GetWeight(), 0);
    r.SetWeight(4);
    EXPECT_EQ(r.GetWeight(), 400);
    r.SetSize(-3, -7);
    EXPECT_EQ(r.GetCharWidth(), 0);
    EXPECT_EQ(r.GetFontHeight(), 0);
    r.SetColor(-5, 300, 128);
    EXPECT_EQ(r.GetRed(), 0);
    EXPECT_EQ(r.GetGreen(), 255);
    EXPECT_EQ(r.GetBlue(), 128);
    // Degrees go in and tenths of a degree come out.
    r.SetAngle(270);
    EXPECT_EQ(r.GetAngle(), 2700);
    EXPECT_TRUE(r.SetStyle(4));
    // A refused style returns false and leaves the last accepted one, 4, in place.
    EXPECT_FALSE(r.SetStyle(6));
    EXPECT_FALSE(r.SetStyle(-1));
    EXPECT_EQ(r.GetStyle(), 4);
}

TEST(TextRenderer, FaceNameIsCutWithoutSplittingACharacter) {
    CTextRenderer r;
    std::string name(254, 'a');
    name += "\x82\xA0";  // a double-byte character across the 255-byte limit
    // 254 + 2 is 256 bytes. Cutting at 255 would keep the lead byte alone, so the whole character
    // goes and 254 bytes remain; single-byte names fill all 255.
    r.SetFace(name);
    EXPECT_EQ(r.GetFace(), std::string(254, 'a'));
    r.SetFace(std::string(300, 'b'));
    EXPECT_EQ(r.GetFace().size(), 255u);
}

TEST(TextRenderer, FaceListsAndLookup) {
    FakeFonts fonts;
    CTextRenderer r;
    r.Init(&fonts);
    EXPECT_EQ(r.FindFace("Beta"), 1);
    EXPECT_EQ(r.FindFace("Alpha"), 0);  // the first of two
    // A result of 0 therefore does not tell a caller whether the name was found.
    EXPECT_EQ(r.FindFace("beta"), 0);   // exactly that name, or the first face
    ASSERT_NE(r.GetFaceName(1, true), nullptr);
    EXPECT_EQ(*r.GetFaceName(1, true), "@Beta");
    EXPECT_EQ(*r.GetFaceName(1, false), "Beta");
    // The fake lists three faces, so 3 is the first index past the end.
    EXPECT_EQ(r.GetFaceName(3, false), nullptr);
    EXPECT_EQ(r.GetFaceName(-1, true), nullptr);
}

// The literal is broken after \xA0 because a hex escape takes in every hex digit that follows, and
// 'A' is one.
TEST(TextRenderer, SplitAdvancesFullAndHalfWidth) {
    // "あ" (82 A0), "A", half-width "ｱ" (B1), "漢" (8A BF), then a lead byte with no trail.
    const auto chars = CTextRenderer::SplitText(
        "\x82\xA0"
        "A\xB1\x8A\xBF\x82",
        100, 20);
    // The lone lead byte at the end still yields an entry, with its own value as the code.
    ASSERT_EQ(chars.size(), 5u);
    const uint16_t codes[] = {0x82A0, 'A', 0xB1, 0x8ABF, 0x82};
    // At height 20 a double-byte character advances 20 and a single-byte one 10: 100 + 20 = 120, +
    // 10 = 130, + 10 = 140, + 20 = 160.
    const int xs[] = {100, 120, 130, 140, 160};
    for (size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chars[i].code, codes[i]);
        EXPECT_EQ(chars[i].x, xs[i]);
    }
    // The text ends at the NUL, so only "a" and "b" are split.
    EXPECT_EQ(CTextRenderer::SplitText("ab\0cd", 0, 21).size(), 2u);
    EXPECT_EQ(CTextRenderer::SplitText("ab", 0, 21)[1].x, 10);  // 21 / 2
    EXPECT_TRUE(CTextRenderer::SplitText("", 0, 20).empty());
}

// One pen position and whether the box fits there: 79 + 20 = 99 is below the width of 100, but 80
// + 20 = 100 is not.
struct BoundsCase {
    const char* name;
    int x, y;
    bool fits;
};
// A 100 x 50 surface and a 20 x 20 character box: the box must end before the last pixel.
const BoundsCase kBoundsCases[] = {
    {"top left", 0, 0, true},
    {"last x that fits", 79, 0, true},
    {"x = width - character width", 80, 0, false},
    {"last y that fits", 0, 29, true},
    {"y = height - font height", 0, 30, false},
    {"negative x", -1, 5, false},
    {"negative y", 5, -1, false},
    {"x past the surface", 100, 0, false},
};

TEST(TextRenderer, MessageTextBoundsRule) {
    FakeFonts fonts;
    // A single pixel at the reference point, so the pen position is the very pixel that gets
    // drawn.
    fonts.SetGlyph(0, 0, 1, 1, {{0, 0}});
    CTextRenderer r;
    r.Init(&fonts);
    r.SetSize(20, 20);
    for (const auto& c : kBoundsCases) {
        SCOPED_TRACE(c.name);
        CDirectDrawSurface s;
        MakeSurface(s, 100, 50, PixelFormatCode::Rgb888);
        fonts.requests.clear();
        r.SetPosition(c.x, c.y);
        EXPECT_EQ(r.DrawMessageText(s, "A"), c.fits);
        // Text that does not fit is turned away before any glyph is requested.
        EXPECT_EQ(fonts.requests.size(), c.fits ? 1u : 0u);
        // The clamp and the remainder keep the lookup inside the plane for rejected positions: -1
        // reads column 0, and so does 100.
        EXPECT_EQ(s.GetAlphaPlane().GetRow(std::max(c.y, 0) % 50)[std::max(c.x, 0) % 100], c.fits ? 255 : 0);
    }
    // A surface that was never created is refused even at (0, 0).
    CDirectDrawSurface none;
    r.SetPosition(0, 0);
    EXPECT_FALSE(r.DrawMessageText(none, "A"));
}

TEST(TextRenderer, StylesOneAndFiveDrawNothing) {
    FakeFonts fonts;
    fonts.SetGlyph(0, 0, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    CTextRenderer r;
    r.Init(&fonts);
    for (int style : {1, 5}) {
        SCOPED_TRACE(style);
        CDirectDrawSurface s;
        MakeSurface(s, 64, 64, PixelFormatCode::Argb8888);
        r.SetStyle(style);
        r.SetPosition(4, 4);
        EXPECT_TRUE(r.DrawText(s, "AB"));
        EXPECT_TRUE(r.DrawMessageText(s, "AB"));
        // The bounds rule still applies to a style that draws nothing, so the result is false
        // here.
        r.SetPosition(60, 4);
        EXPECT_FALSE(r.DrawMessageText(s, "AB"));
        EXPECT_TRUE(fonts.requests.empty());
        // 16 bytes are four pixels of 4 bytes, which makes this the pen position (4, 4).
        EXPECT_EQ(engine::LoadPixel(PixelFormatCode::Argb8888, s.GetRowAddress(4) + 16), 0u);
    }
}

TEST(TextRenderer, RequestsCarryTheFontAndDoubleForSupersampling) {
    FakeFonts fonts;
    fonts.SetGlyph(0, 0, 1, 1, {{0, 0}});
    CTextRenderer r;
    r.Init(&fonts);
    CDirectDrawSurface s;
    MakeSurface(s, 200, 100, PixelFormatCode::Rgb565);
    r.SetFace("Beta");
    r.SetSize(22, 22);
    r.SetWeight(10);
    r.SetAngle(270);
    r.SetStyle(2);
    r.SetPosition(10, 10);
    r.DrawText(s,
               "\x82\xA0"
               "A");
    // The checks below index both requests, so the test must stop here if one is absent.
    ASSERT_EQ(fonts.requests.size(), 2u);
    EXPECT_EQ(fonts.requests[0].face, "Beta");
    // Style 2 rasterises at twice the size, so 22 becomes 44.
    EXPECT_EQ(fonts.requests[0].height, 44);
    EXPECT_EQ(fonts.requests[0].weight, 1000);
    EXPECT_EQ(fonts.requests[0].escapement, 2700);
    EXPECT_EQ(fonts.requests[0].code, 0x82A0);
    EXPECT_EQ(fonts.requests[1].code, 'A');
    // The pen and the colour stay where they were.
    EXPECT_EQ(r.GetX(), 10);
    EXPECT_EQ(r.GetY(), 10);
    EXPECT_EQ(r.GetRed(), 255);

    fonts.requests.clear();
    r.SetStyle(3);  // the edged style of DrawText works at 1x
    r.DrawText(s, "A");
    EXPECT_EQ(fonts.requests.at(0).height, 22);
}

TEST(TextRenderer, SmallMessageTextIsDrawnPlain) {
    FakeFonts fonts;
    fonts.SetGlyph(0, 0, 1, 1, {{0, 0}});
    CTextRenderer r;
    r.Init(&fonts);
    // 12 is the last height drawn plain and 13 the first that keeps style 2.
    for (int height : {12, 13}) {
        SCOPED_TRACE(height);
        CDirectDrawSurface s;
        MakeSurface(s, 64, 64, PixelFormatCode::Rgb888);
        fonts.requests.clear();
        r.SetSize(height, height);
        r.SetStyle(2);
        r.SetColor(10, 20, 30);
        r.SetPosition(5, 6);
        ASSERT_TRUE(r.DrawMessageText(s, "A"));
        ASSERT_EQ(fonts.requests.size(), 1u);
        // Three bytes per pixel, stored blue first: px[0] is the blue 30 and px[2] the red 10.
        const uint8_t* px = s.GetRowAddress(6) + 5 * 3;
        if (height == 12) {
            // Style 0: one sample at 1x, the text colour at alpha 255.
            EXPECT_EQ(fonts.requests[0].height, 12);
            EXPECT_EQ(px[0], 30);
            EXPECT_EQ(px[2], 10);
            EXPECT_EQ(s.GetAlphaPlane().GetRow(6)[5], 255);
        } else {
            // Style 2: one sample of the doubled glyph covers 4 of 16 at its own pixel.
            EXPECT_EQ(fonts.requests[0].height, 26);
            EXPECT_EQ(px[0], 30);
            // 4 x 255 / 16 is 63 in whole numbers. The layer was transparent, so the colour above
            // is the full text colour.
            EXPECT_EQ(s.GetAlphaPlane().GetRow(6)[5], 4 * 255 / 16);
        }
    }
}

TEST(TextRenderer, WithoutFontsNothingIsDrawn) {
    CTextRenderer r;
    CDirectDrawSurface s;
    MakeSurface(s, 64, 64, PixelFormatCode::Rgb888);
    // Having no font service is not an error: both entries return true, before any Init and after
    // Init with null.
    EXPECT_TRUE(r.DrawText(s, "A"));
    EXPECT_TRUE(r.DrawMessageText(s, "A"));
    r.Init(nullptr);
    EXPECT_TRUE(r.DrawText(s, "A"));
    EXPECT_EQ(r.GetFaceCount(false), 0);
    EXPECT_EQ(s.GetAlphaPlane().GetRow(0)[0], 0);
}

}  // namespace
}  // namespace game
