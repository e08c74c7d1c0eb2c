// CrossBlend and MaskBlend: the end rates and a reference written from the formulas, on
// every format and path.
#include "blit_fixture.h"
#include "reference.h"

namespace blit_test {
namespace {

// The cross-fade of one pixel at rate g (1..254).
uint32_t Cross(PixelFormatCode f, bool simd, uint32_t from, uint32_t to, int g) {
    if (f == PixelFormatCode::Rgb565 || f == PixelFormatCode::Rgb555) {
        // The vector path weighs `to` by g and `from` by 256 - g, which add up to 256.
        if (simd) return Blend16(f, to, from, g);
        // Plain: from x (255 - g), and to x g (555) or to x (g + 1) (565).
        const bool is565 = f == PixelFormatCode::Rgb565;
        const int gt = is565 ? g + 1 : g;
        const int gbits = is565 ? 63 : 31, rshift = is565 ? 11 : 10;
        // At g = 128 with both channels at 31, 565 gives 31 x (127 + 129) >> 8 = 31, but 555 gives
        // 31 x (127 + 128) >> 8 = 30. The plain 555 fade therefore darkens slightly even between
        // equal pixels.
        auto mix = [&](int fc, int tc) { return (fc * (255 - g) + tc * gt) >> 8; };
        return static_cast<uint32_t>(mix((from >> rshift) & 31, (to >> rshift) & 31) << rshift |
                                     mix((from >> 5) & gbits, (to >> 5) & gbits) << 5 | mix(from & 31, to & 31));
    }
    return 0;  // 24/32-bit rows are worked out by BlendBytes
}

struct Trio {
    std::unique_ptr<CDirectDrawSurface> dst, from, to;
};

Trio MakeTrio(PixelFormatCode f, std::mt19937& rng) {
    // `to` is smaller than the other two, so its size takes part in the clipping.
    Trio t{MakeSurface(47, 33, f), MakeSurface(47, 33, f), MakeSurface(41, 29, f)};
    FillRandom(*t.dst, rng);
    FillRandom(*t.from, rng);
    FillRandom(*t.to, rng);
    return t;
}

TEST(CrossBlend, RatesZeroAndFull) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            SCOPED_TRACE(path.name + " " + FormatName(f));
            std::mt19937 rng(3);
            Trio t = MakeTrio(f, rng);
            const std::vector<uint32_t> before = Pixels(*t.dst);
            // Rate 0 writes nothing at all: the destination keeps its own pixels rather than
            // receiving those of `from`, and it is not marked dirty.
            EXPECT_EQ(t.dst->CrossBlend(t.from.get(), 9, 5, 45, 40, t.to.get(), 3, 2, 0), engine::DirtyRect{});
            ExpectPixels(*t.dst, before);
            EXPECT_FALSE(t.dst->IsDirty());
            // Rate 255 copies `to`; (9, 5) with `to` at (3, 2) is clipped by `to` to 38 x 27.
            const engine::DirtyRect written{9, 5, 47, 32};
            EXPECT_EQ(t.dst->CrossBlend(t.from.get(), 9, 5, 45, 40, t.to.get(), 3, 2, 255), written);
            // The array taken earlier still holds, because the rate 0 call left the destination
            // unchanged. Column x reads `to` at x - 9 + 3, and row y at y - 5 + 2.
            std::vector<uint32_t> want = before;
            for (int y = 5; y < 32; ++y)
                for (int x = 9; x < 47; ++x) want[y * 47 + x] = Get(*t.to, x - 6, y - 3);
            ExpectPixels(*t.dst, want);
            EXPECT_EQ(t.dst->GetDirtyRect(), written);
        }
    }
}

TEST(CrossBlend, MatchesTheFormulaOnRandomSurfaces) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            // 1 and 254 are the outermost rates that really blend; 0 and 255 take the special
            // cases tested above.
            for (int g : {1, 64, 128, 254}) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " rate " + std::to_string(g));
                std::mt19937 rng(static_cast<unsigned>(g));
                Trio t = MakeTrio(f, rng);
                std::vector<uint32_t> want = Pixels(*t.dst);
                const int bpp = Bpp(f);
                for (int y = 5; y < 32; ++y) {
                    // Bytes are gathered row by row from the clipped left edge, because the 8-byte
                    // blocks count from there and not from surface column 0. In 888 a row of 38
                    // pixels has 114 bytes, that is 14 blocks and 2 bytes blended exactly.
                    std::vector<uint8_t> to, from;
                    for (int x = 9; x < 47; ++x) {
                        const uint32_t fp = Get(*t.from, x, y), tp = Get(*t.to, x - 6, y - 3);
                        if (bpp == 2) want[y * 47 + x] = Cross(f, path.simd, fp, tp, g);
                        AppendBytes(from, fp, bpp);
                        AppendBytes(to, tp, bpp);
                    }
                    if (bpp == 2) continue;
                    // The first byte list is the one that gains weight, so `to` goes before
                    // `from`. With g between 1 and 254, the keep and copy shortcuts for whole
                    // blocks don't apply.
                    const auto out = BlendBytes(path.simd, to, from, std::vector<uint8_t>(to.size(), g));
                    for (int x = 9; x < 47; ++x) want[y * 47 + x] = JoinBytes(out, x - 9, bpp);
                }
                EXPECT_EQ(t.dst->CrossBlend(t.from.get(), 9, 5, 45, 40, t.to.get(), 3, 2, g),
                          (engine::DirtyRect{9, 5, 47, 32}));
                ExpectPixels(*t.dst, want);
            }
        }
    }
}

TEST(MaskBlend, MatchesTheFormulaOnRandomSurfaces) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            SCOPED_TRACE(path.name + " " + FormatName(f));
            std::mt19937 rng(static_cast<unsigned>(f));
            auto dst = MakeSurface(47, 33, f), from = MakeSurface(47, 33, f), to = MakeSurface(47, 33, f);
            FillRandom(*dst, rng);
            FillRandom(*from, rng);
            FillRandom(*to, rng);
            CAlphaPlane plane;
            ASSERT_EQ(plane.Create(47, 33), 0);
            FillRuns(plane, rng);
            const uint8_t* mask = plane.GetData();
            // Starts without the old destination pixels because each one is replaced: even where
            // the mask is 0 the result is `from`, not what `dst` held.
            std::vector<uint32_t> want(47 * 33);
            const int bpp = Bpp(f);
            for (int y = 0; y < 33; ++y) {
                std::vector<uint8_t> fb, tb, wb;
                for (int x = 0; x < 47; ++x) {
                    const int m = mask[y * 47 + x];
                    const uint32_t fp = Get(*from, x, y), tp = Get(*to, x, y);
                    // Mask 255 becomes 256 and copies `to` exactly, while 0 stays 0 and copies
                    // `from`. The same rule applies on the plain and vector paths.
                    if (bpp == 2) want[y * 47 + x] = Blend16(f, tp, fp, m + (m > 0));
                    AppendBytes(fb, fp, bpp);
                    AppendBytes(tb, tp, bpp);
                    // The weight is repeated for each byte of the pixel. In 888 an 8-byte block
                    // ends inside a pixel, so whether a block is all 0 or all 255 has to be judged
                    // on bytes, not on pixels.
                    wb.insert(wb.end(), bpp, static_cast<uint8_t>(m));
                }
                if (bpp == 2) continue;
                const auto out = BlendBytes(path.simd, tb, fb, wb);
                for (int x = 0; x < 47; ++x) want[y * 47 + x] = JoinBytes(out, x, bpp);
            }
            ASSERT_EQ(dst->MaskBlend(from.get(), to.get(), mask, 47 * 33), 0);
            ExpectPixels(*dst, want);
            EXPECT_EQ(dst->GetDirtyRect(), (engine::DirtyRect{0, 0, 47, 33}));
            // A mask shorter than the surface is refused before anything is read.
            EXPECT_EQ(dst->MaskBlend(from.get(), to.get(), mask, 47 * 33 - 1), 3);
        }
    }
}

}  // namespace
}  // namespace blit_test
