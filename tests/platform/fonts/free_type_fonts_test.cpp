// The FreeType rasteriser on the installed IPA faces: cell placement, emboldening, rotation
// and the vertical alternates of brackets and punctuation.
#include "engine/platform/fonts/free_type_fonts.h"

#include <gtest/gtest.h>

#include "engine/platform/cp932.h"

namespace platform {
namespace {

uint16_t Code(const char* utf8) {
    const std::string cp = Utf8ToCp932(utf8);
    return cp.size() == 2 ? static_cast<uint16_t>(static_cast<uint8_t>(cp[0]) << 8 | static_cast<uint8_t>(cp[1]))
                          : static_cast<uint8_t>(cp[0]);
}

int Count(const GlyphBitmap& g) {
    int n = 0;
    for (uint8_t b : g.bits) n += b;
    return n;
}

class TextFreeTypeFonts : public ::testing::Test {
protected:
    void SetUp() override {
        fonts = FreeTypeFonts::Create();
        ASSERT_TRUE(fonts);
        auto face = fonts->catalog().Resolve("IPAGothic");
        if (!face || face->family != "IPAGothic") GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
        gothic = Utf8ToCp932("ＭＳ ゴシック");
        vertical = "@" + gothic;
    }
    // A copy: the service's result lives only until its next call.
    GlyphBitmap Glyph(const std::string& face, const char* ch, int height = 22, int weight = 400, int escapement = 0) {
        const GlyphBitmap* g = fonts->RasterizeGlyph({face, height, weight, escapement, Code(ch)});
        EXPECT_TRUE(g) << ch;
        return g ? *g : GlyphBitmap{};
    }
    std::unique_ptr<FreeTypeFonts> fonts;
    std::string gothic, vertical;
};

TEST_F(TextFreeTypeFonts, GlyphsSitInTheirCell) {
    // The cell is the font height from the box's top; full-width glyphs stay inside it,
    // and a baseline character (the low line) sits in its lower part.
    for (int height : {12, 22, 26, 44}) {
        SCOPED_TRACE(height);
        for (const char* ch : {"あ", "漢", "Ｍ", "A"}) {
            SCOPED_TRACE(ch);
            const GlyphBitmap g = Glyph(gothic, ch, height);
            ASSERT_FALSE(g.empty());
            EXPECT_GE(g.left, 0);
            EXPECT_GE(g.top, 0);
            EXPECT_LE(g.top + g.height, height);
            EXPECT_LE(g.left + g.width, height);
        }
        const GlyphBitmap underscore = Glyph(gothic, "_", height);
        EXPECT_GT(underscore.top, height / 2);
    }
}

TEST_F(TextFreeTypeFonts, BoldWidensTheGlyphKeepingItsLeftEdge) {
    const GlyphBitmap regular = Glyph(gothic, "川", 22, 400);
    const GlyphBitmap bold = Glyph(gothic, "川", 22, 1000);
    const GlyphBitmap semibold = Glyph(gothic, "川", 22, 600);
    const GlyphBitmap medium = Glyph(gothic, "川", 22, 500);
    EXPECT_GT(Count(bold), Count(regular));
    EXPECT_EQ(bold.left, regular.left);
    EXPECT_EQ(bold.top, regular.top);
    EXPECT_EQ(bold.height, regular.height);
    EXPECT_EQ(semibold.bits, bold.bits);
    EXPECT_EQ(medium.bits, regular.bits);
    EXPECT_EQ(Glyph(gothic, "川", 22, 0).bits, regular.bits);
}

TEST_F(TextFreeTypeFonts, EscapementTurnsTheCellAboutTheReferencePoint) {
    const GlyphBitmap flat = Glyph(gothic, "A", 22);
    const GlyphBitmap down = Glyph(gothic, "A", 22, 400, 2700);
    // A quarter turn clockwise: pixel (x, y) goes to (-y - 1, x).
    ASSERT_EQ(down.width, flat.height);
    ASSERT_EQ(down.height, flat.width);
    EXPECT_EQ(down.left, -flat.top - flat.height);
    EXPECT_EQ(down.top, flat.left);
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) ASSERT_EQ(down.at(flat.height - 1 - y, x), flat.at(x, y)) << x << "," << y;
    // A single-byte character of a vertical face lies on its side, as in horizontal text.
    const GlyphBitmap vertical_a = Glyph(vertical, "A", 22, 400, 2700);
    EXPECT_EQ(vertical_a.bits, down.bits);
    EXPECT_EQ(vertical_a.left, down.left);
}

TEST_F(TextFreeTypeFonts, VerticalFacesStandUprightWithTheirAlternates) {
    // "漢" has no alternate: upright at 2700 it is the horizontal glyph, moved one font
    // height left of the reference point (where the renderer's shift brings it back).
    const GlyphBitmap flat = Glyph(gothic, "漢", 22);
    const GlyphBitmap upright = Glyph(vertical, "漢", 22, 400, 2700);
    EXPECT_EQ(upright.bits, flat.bits);
    EXPECT_EQ(upright.left + 22, flat.left);
    EXPECT_EQ(upright.top, flat.top);

    // "（" turns into an arch over the column: wider than tall, where the horizontal one is
    // taller than wide.
    const GlyphBitmap paren = Glyph(gothic, "（", 22);
    const GlyphBitmap paren_v = Glyph(vertical, "（", 22, 400, 2700);
    EXPECT_GT(paren.height, paren.width);
    EXPECT_GT(paren_v.width, paren_v.height);

    // "。" moves from the bottom left of its box to the top right.
    const GlyphBitmap stop = Glyph(gothic, "。", 22);
    const GlyphBitmap stop_v = Glyph(vertical, "。", 22, 400, 2700);
    EXPECT_LT(stop.left + stop.width / 2, 11);
    EXPECT_GT(stop.top + stop.height / 2, 11);
    EXPECT_GT(stop_v.left + 22 + stop_v.width / 2, 11);
    EXPECT_LT(stop_v.top + stop_v.height / 2, 11);

    // At escapement 0 a vertical face shows the same glyph turned the other way.
    const GlyphBitmap stop_side = Glyph(vertical, "。", 22, 400, 0);
    EXPECT_EQ(stop_side.width, stop_v.height);
}

TEST_F(TextFreeTypeFonts, WhatCannotBeDrawn) {
    const GlyphBitmap* space = fonts->RasterizeGlyph({gothic, 22, 400, 0, ' '});
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->empty());
    EXPECT_TRUE(fonts->RasterizeGlyph({gothic, 22, 400, 0, '\n'})->empty());
    EXPECT_EQ(fonts->RasterizeGlyph({gothic, 22, 400, 0, 0x85A0}), nullptr);  // no such code
    EXPECT_EQ(fonts->RasterizeGlyph({gothic, 5000, 400, 0, 'A'}), nullptr);
    EXPECT_EQ(fonts->RasterizeGlyph({gothic, -3, 400, 0, 'A'}), nullptr);
    EXPECT_TRUE(fonts->RasterizeGlyph({gothic, 0, 400, 0, 'A'}));  // the default height
}

TEST_F(TextFreeTypeFonts, CachedGlyphsAreTheSameAsFreshOnes) {
    // Glyphs differing in one key field each, asked twice through the cache and once afresh.
    const std::string mincho = Utf8ToCp932("ＭＳ 明朝");
    struct Ask {
        const std::string* face;
        const char* ch;
        int height, weight, escapement;
    };
    // clang-format off
    const Ask asks[] = {{&gothic, "字", 26, 1000, 0},   {&gothic, "字", 26, 400, 0},   {&mincho, "字", 26, 1000, 0},
                        {&gothic, "字", 27, 1000, 0},   {&gothic, "字", 26, 1000, 2700}, {&vertical, "字", 26, 1000, 2700},
                        {&vertical, "。", 26, 1000, 2700}, {&gothic, "。", 26, 1000, 2700}, {&gothic, "A", 26, 1000, 0}};
    // clang-format on
    std::vector<GlyphBitmap> cached;
    for (int round = 0; round < 2; ++round)
        for (const auto& a : asks) cached.push_back(Glyph(*a.face, a.ch, a.height, a.weight, a.escapement));
    fonts->SetCacheEnabled(false);
    for (size_t i = 0; i < std::size(asks); ++i) {
        SCOPED_TRACE(i);
        const GlyphBitmap fresh = Glyph(*asks[i].face, asks[i].ch, asks[i].height, asks[i].weight, asks[i].escapement);
        for (const GlyphBitmap* c : {&cached[i], &cached[i + std::size(asks)]}) {
            EXPECT_EQ(c->bits, fresh.bits);
            EXPECT_EQ(c->left, fresh.left);
            EXPECT_EQ(c->top, fresh.top);
            EXPECT_EQ(c->width, fresh.width);
        }
        // Every key field makes a difference somewhere in the list.
        if (i > 0) {
            EXPECT_FALSE(cached[i].bits == cached[0].bits && cached[i].left == cached[0].left);
        }
    }
}

TEST_F(TextFreeTypeFonts, ListsAreTheCatalogueAndItsVerticalTwin) {
    const auto& h = fonts->HorizontalFaces();
    const auto& v = fonts->VerticalFaces();
    ASSERT_EQ(h.size(), v.size());
    for (size_t i = 0; i < h.size(); ++i) EXPECT_EQ(v[i], "@" + h[i]);
    EXPECT_EQ(h.at(0), gothic);
}

}  // namespace
}  // namespace platform
