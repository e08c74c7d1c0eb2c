// The coverage kernels, ring marking and blending rules on small hand-made doubled glyphs.
#include "game/text/glyph_kernels.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace game {
namespace {

using Samples = std::initializer_list<std::pair<int, int>>;

GlyphImage Make(Samples set) {
    GlyphImage g;
    for (auto [x, y] : set) g.Set(x, y, 1);
    return g;
}

struct KernelCase {
    const char* name;
    Samples glyph;
    int k16;  // at (10, 10)
    int k8;
};

// Worked out from the kernel definitions, centre (10, 10).
const KernelCase kKernelCases[] = {
    {"empty", {}, 0, 0},
    {"centre alone", {{10, 10}}, 4, 1},
    {"3x3 block", {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}, 16, 8},
    {"vertical stroke", {{10, 9}, {10, 10}, {10, 11}}, 8, 4},  // 4 + U + D + 2; 1 + U + D + 1
    {"horizontal stroke", {{9, 10}, {10, 10}, {11, 10}}, 8, 4},
    {"diagonal UR-DL", {{11, 9}, {10, 10}, {9, 11}}, 6, 4},  // 4 + UR + DL; 1 + UR + DL + 1
    {"diagonal UL-DR", {{9, 9}, {10, 10}, {11, 11}}, 6, 2},  // K8 counts neither UL nor DR alone
    {"ring around an empty centre", {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}, 8, 6},
    {"corner neighbour only", {{11, 11}}, 1, 0},
    {"left and right without centre", {{9, 10}, {11, 10}}, 2, 2},
};

TEST(TextKernels, CoverageOfHandMadeGlyphs) {
    for (const auto& c : kKernelCases) {
        SCOPED_TRACE(c.name);
        const GlyphImage g = Make(c.glyph);
        EXPECT_EQ(CoverageK16(g, 10, 10), c.k16);
        EXPECT_EQ(CoverageK8(g, 10, 10), c.k8);
    }
}

TEST(TextKernels, KernelsReadZeroBeyondTheWorkArea) {
    GlyphImage g;
    g.Set(0, 0, 1);
    g.Set(GlyphImage::kWidth - 1, GlyphImage::kHeight - 1, 1);
    EXPECT_EQ(CoverageK16(g, 0, 0), 4);
    EXPECT_EQ(CoverageK16(g, GlyphImage::kWidth, GlyphImage::kHeight), 1);
    EXPECT_EQ(CoverageK8(g, -1, 0), 1);  // the right neighbour
}

TEST(TextKernels, RingMarksACrossAroundOneSample) {
    GlyphImage marks;
    MarkRing(Make({{10, 10}}), marks);
    EXPECT_EQ(marks.At(10, 10), kMarkText);
    for (auto [x, y] : Samples{{9, 10}, {11, 10}, {10, 9}, {10, 11}})
        EXPECT_EQ(marks.At(x, y), kMarkGrey) << x << "," << y;
    for (auto [x, y] : Samples{{8, 10}, {12, 10}, {10, 8}, {10, 12}})
        EXPECT_EQ(marks.At(x, y), kMarkBlack) << x << "," << y;
    // Diagonals are neither next to the glyph nor two samples straight from it.
    for (auto [x, y] : Samples{{9, 9}, {11, 11}, {9, 11}, {11, 9}, {8, 8}, {13, 10}})
        EXPECT_EQ(marks.At(x, y), kUnmarked) << x << "," << y;
}

TEST(TextKernels, RingPrefersTextOverGreyOverBlack) {
    // Two samples with one gap: the gap is next to both (grey), not black.
    GlyphImage marks;
    MarkRing(Make({{10, 10}, {12, 10}}), marks);
    EXPECT_EQ(marks.At(11, 10), kMarkGrey);
    EXPECT_EQ(marks.At(12, 10), kMarkText);
    EXPECT_EQ(marks.At(14, 10), kMarkBlack);
    EXPECT_EQ(marks.At(15, 10), kUnmarked);
}

TEST(TextKernels, RingIsCutAtTheWorkAreaEdge) {
    GlyphImage marks;
    MarkRing(Make({{0, 0}}), marks);
    EXPECT_EQ(marks.At(1, 0), kMarkGrey);
    EXPECT_EQ(marks.At(2, 0), kMarkBlack);
    EXPECT_EQ(marks.At(-1, 0), kUnmarked);
    EXPECT_EQ(marks.left(), 0);
}

TEST(TextKernels, OpaqueBlendWeighsByCoverage) {
    EXPECT_EQ(BlendOpaque(0, 255, 7, 4), 111);  // 255 x 7 / 16
    EXPECT_EQ(BlendOpaque(200, 0, 16, 4), 0);
    EXPECT_EQ(BlendOpaque(200, 0, 0, 4), 200);
    EXPECT_EQ(BlendOpaque(31, 0, 3, 3), 19);  // 31 x 5 / 8 = 19.4
}

struct OverCase {
    const char* name;
    int c, shift, dest_alpha, surface, text;
    int alpha, channel;
};
const OverCase kOverCases[] = {
    // a = c x 255 / n; h = (255 - a) x dest / 255; channel = (h s + a t) / (a + h)
    {"transparent layer takes the text colour", 7, 4, 0, 90, 255, 111, 255},
    {"full coverage", 16, 4, 37, 90, 200, 255, 200},
    {"opaque layer", 8, 4, 255, 0, 255, 255, 127},          // a 127, h 128
    {"half-covered layer", 7, 4, 128, 100, 255, 183, 194},  // a 111, h 72, 35505 / 183
    {"eight levels", 6, 3, 0, 0, 127, 191, 127},
};

TEST(TextKernels, OverRule) {
    for (const auto& c : kOverCases) {
        SCOPED_TRACE(c.name);
        const OverWeights w = OverFor(c.c, c.shift, c.dest_alpha);
        EXPECT_EQ(w.alpha, c.alpha);
        EXPECT_EQ(BlendOver(c.surface, c.text, w), c.channel);
    }
}

}  // namespace
}  // namespace game
