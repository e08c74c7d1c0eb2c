// Blt and BltMirror: clipping, keyed copies, mirroring and the dirty rectangle.
#include "blit_fixture.h"
#include "reference.h"

namespace blit_test {
namespace {

// Checks Blt and BltMirror by working out the expected pixels in plain loops and comparing the
// whole visible surface, so a stray write beside the target area fails as well. In the clipping
// cases one rectangle serves both to build the expected pixels and as the expected dirty
// rectangle. Ramps give each source pixel its own value where its position matters, while the
// mirror test uses random bytes and works out its expectation before the blit changes the
// destination.
struct ClipCase {
    const char* name;
    int x, y, w, h;
    engine::DirtyRect want;  // the rectangle written; empty when nothing is
};
// A 16 x 16 source onto a 32 x 32 destination, source position (0, 0).
constexpr ClipCase kClipCases[] = {
    {"inside", 8, 8, 16, 16, {8, 8, 24, 24}},
    {"off the top left", -4, -4, 16, 16, {0, 0, 12, 12}},
    {"off the bottom right", 24, 20, 16, 16, {24, 20, 32, 32}},
    {"wider than the source", 2, 3, 40, 8, {2, 3, 18, 11}},
    {"fully outside", 40, 0, 16, 16, {}},
    {"zero width", 4, 4, 0, 16, {}},
    {"negative height", 4, 4, 8, -2, {}},
};

TEST(Blt, ClipsToBothSurfaces) {
    for (PixelFormatCode f : kFormats) {
        for (const ClipCase& c : kClipCases) {
            SCOPED_TRACE(FormatName(f) + " " + c.name);
            auto dst = MakeSurface(32, 32, f);
            auto src = MakeSurface(16, 16, f);
            // The ramp runs from 1 to 1 + 15 + 16 x 15 = 256: no value repeats, none equals the 0
            // of the blank destination, and all fit in 16 bits.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) Put(*src, x, y, static_cast<uint32_t>(1 + x + 16 * y));
            // Right edges are exclusive, so a drawn rectangle has right of at least 1. A blit
            // clipped to nothing must return 3 and leave the dirty rectangle empty.
            const bool drawn = c.want.right > 0;
            EXPECT_EQ(dst->Blt(c.x, c.y, c.w, c.h, src.get(), 0, 0, 0), drawn ? 0 : 3);
            std::vector<uint32_t> want(32 * 32, 0);
            // Subtracting the unclipped position gives the source pixel. For "off the top left",
            // destination (0, 0) shows source (4, 4), which is 1 + 4 + 64 = 69.
            for (int y = c.want.top; y < c.want.bottom; ++y)
                for (int x = c.want.left; x < c.want.right; ++x)
                    want[y * 32 + x] = static_cast<uint32_t>(1 + (x - c.x) + 16 * (y - c.y));
            ExpectPixels(*dst, want);
            EXPECT_EQ(dst->GetDirtyRect(), c.want);
        }
    }
}

TEST(Blt, KeyedCopySkipsPureGreen) {
    struct Case {
        PixelFormatCode f;
        // The second value is a near miss that must be copied. For 555 it is 07E0, the key of 565,
        // so mixing up the two keys would show.
        uint32_t key, other;
    };
    // 8888 tests the low 24 bits only and carries the top byte of the pixels it copies.
    const Case cases[] = {{PixelFormatCode::Rgb565, 0x07E0, 0x07E1},
                          {PixelFormatCode::Rgb555, 0x03E0, 0x07E0},
                          {PixelFormatCode::Rgb888, 0x00FF00, 0x00FF01},
                          {PixelFormatCode::Argb8888, 0xAB00FF00, 0xAB00FF01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatName(c.f));
        auto dst = MakeSurface(9, 2, c.f);
        auto src = MakeSurface(9, 2, c.f);
        dst->Fill(10, 20, 30);
        // Read back from the surface because the stored form of the fill colour depends on the
        // format.
        const uint32_t back = Get(*dst, 0, 0);
        std::vector<uint32_t> want;
        for (int i = 0; i < 18; ++i) {
            const uint32_t v = i % 3 == 0 ? c.key : c.other;
            Put(*src, i % 9, i / 9, v);
            want.push_back(i % 3 == 0 ? back : v);
        }
        EXPECT_EQ(dst->Blt(0, 0, 9, 2, src.get(), 0, 0, 1), 0);
        ExpectPixels(*dst, want);
    }
}

TEST(Blt, CopyWithinOneSurfaceReadsBeforeItWrites) {
    // Moving a ramp two rows down and one column right inside one surface.
    auto s = MakeSurface(8, 8, PixelFormatCode::Argb8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Put(*s, x, y, static_cast<uint32_t>(x + 8 * y));
    std::vector<uint32_t> want = Pixels(*s);
    // Expected values come from the ramp formula, not from the surface. A plain top-down copy
    // would fail here: row 4 would read row 2 after row 2 had been overwritten. Rows 0 and 1 and
    // column 0 keep their old values.
    for (int y = 2; y < 8; ++y)
        for (int x = 1; x < 8; ++x) want[y * 8 + x] = static_cast<uint32_t>((x - 1) + 8 * (y - 2));
    EXPECT_EQ(s->Blt(1, 2, 8, 8, s.get(), 0, 0, 0), 0);
    ExpectPixels(*s, want);
}

TEST(BltMirror, NegativeWidthMirrorsEveryMode) {
    for (PixelFormatCode f : kFormats) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(FormatName(f) + " mode " + std::to_string(mode));
            std::mt19937 rng(5 + mode);
            auto dst = MakeSurface(20, 6, f);
            auto src = MakeSurface(13, 6, f);
            FillRandom(*dst, rng);
            FillRandom(*src, rng);
            FillRuns(src->GetAlphaPlane(), rng);
            // Random bytes can't be relied on to contain the key. Source (4, 1) lands on visible
            // column 8 - 4 = 4, so mode 1 has a pixel to skip.
            Put(*src, 4, 1, engine::KeyColor(f));
            // Width -10 at x = -3 from source column 2: destination columns 0..6 remain,
            // column i showing source column 2 + 9 - (i + 3).
            std::vector<uint32_t> want = Pixels(*dst);
            for (int y = 0; y < 6; ++y) {
                for (int x = 0; x < 7; ++x) {
                    const int sx = 2 + 9 - (x + 3);
                    const uint32_t s = Get(*src, sx, y), d = Get(*dst, x, y);
                    // Moving weights 1..255 up to 2..256 makes 255 an exact copy of the source
                    // after the shift by 8, and 0 still leaves the destination alone.
                    const int a = src->GetAlphaPlane().GetRow(y)[sx], A = a + (a > 0);
                    uint32_t& out = want[y * 20 + x];
                    if (mode == 0) out = s;
                    if (mode == 1 && s != engine::KeyColor(f)) out = s;
                    if (mode == 2 && A > 0) {
                        if (Bpp(f) == 2) {
                            out = Blend16(f, s, d, A);
                        } else {
                            out = 0;
                            for (int k = 0; k < Bpp(f); ++k) {
                                const int sb = (s >> (8 * k)) & 0xFF, db = (d >> (8 * k)) & 0xFF;
                                out |= static_cast<uint32_t>((sb * A + db * (256 - A)) >> 8) << (8 * k);
                            }
                        }
                    }
                }
            }
            EXPECT_EQ(dst->BltMirror(-3, 0, -10, 6, src.get(), 2, 0, mode), 0);
            ExpectPixels(*dst, want);
            EXPECT_EQ(dst->GetDirtyRect(), (engine::DirtyRect{0, 0, 7, 6}));
        }
    }
}

}  // namespace
}  // namespace blit_test
