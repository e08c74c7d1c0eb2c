// InnerAlphaBlt and BitBltAlpha: the documented pixels and a reference written from the
// formulas, on every format and every path.
#include <algorithm>

#include "blit_fixture.h"
#include "reference.h"

namespace blit_test {
namespace {

// The expected destination after blending (sx, sy, w, h) of src at (x, y); the rectangle must
// lie inside both. opacity < 0 is InnerAlphaBlt.
std::vector<uint32_t> Expected(CDirectDrawSurface& dst, CDirectDrawSurface& src, int x, int y, int w, int h, int sx,
                               int sy, int opacity, bool simd) {
    // Starting from the destination as it stands makes the pixels outside the rectangle expected
    // to stay unchanged. It also means that this must run before the blit under test.
    std::vector<uint32_t> want = Pixels(dst);
    const PixelFormatCode f = dst.GetPixelFormatCode();
    const int bpp = Bpp(f);
    // Stretches 1 to 255 onto 2 to 256 and keeps 0, so that full opacity divides out exactly in
    // the shift by 8. For InnerAlphaBlt the value is not used.
    const int O = opacity + (opacity > 0);
    for (int j = 0; j < h; ++j) {
        // Bytes are gathered for a whole row and blended in one call, because the bytes left over
        // at a row's end may round differently from those in whole blocks.
        std::vector<uint8_t> s, d, wt;
        for (int i = 0; i < w; ++i) {
            const int a = src.GetAlphaPlane().GetRow(sy + j)[sx + i];
            const int A = a + (a > 0);
            // The weight for 16-bit pixels runs from 0 to 256. Opacity 77 over alpha 127 gives 78
            // x 128 = 9984, and 9984 >> 8 = 39.
            const int weight16 = opacity < 0 ? A : (O * A) >> 8;
            // The weight for byte channels has to fit a byte. Full opacity over full alpha gives
            // 256, which the cast below would turn into 0, so it is held at 255. InnerAlphaBlt
            // takes the alpha byte as it is.
            const int weight = opacity < 0 ? a : std::min(255, (O * A) >> 8);
            const uint32_t sp = Get(src, sx + i, sy + j), dp = Get(dst, x + i, y + j);
            if (bpp == 2) {
                want[(y + j) * dst.GetWidth() + x + i] = Blend16(f, sp, dp, weight16);
                continue;
            }
            AppendBytes(s, sp, bpp);
            AppendBytes(d, dp, bpp);
            // The pixel's weight is repeated for each of its bytes, which keeps the three vectors
            // in step.
            wt.insert(wt.end(), bpp, static_cast<uint8_t>(weight));
        }
        // The 16-bit pixels were stored one by one above and left the byte vectors empty.
        if (bpp == 2) continue;
        const std::vector<uint8_t> out = BlendBytes(simd, s, d, wt);
        for (int i = 0; i < w; ++i) want[(y + j) * dst.GetWidth() + x + i] = JoinBytes(out, i, bpp);
    }
    return want;
}

TEST(InnerAlphaBlt, DocumentedPixelsOn565) {
    struct Case {
        int alpha;
        uint32_t want;
    };
    // Red 31 over blue 31: alpha 127 gives the weight 128, so both channels become 15.
    const Case cases[] = {{255, 0xF800}, {0, 0x001F}, {127, 15 << 11 | 15}};
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(path.name + " alpha " + std::to_string(c.alpha));
            auto dst = MakeSurface(37, 3, PixelFormatCode::Rgb565);
            auto src = MakeSurface(37, 3, PixelFormatCode::Rgb565);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 37; ++x) Put(*src, x, y, 0xF800), Put(*dst, x, y, 0x001F);
            // Alpha 255 has to count as 256 for an exact copy: 31 x 256 >> 8 is 31, while 31 x 255
            // >> 8 would be 30. Alpha 0 stays 0 and keeps the blue.
            src->GetAlphaPlane().Fill(static_cast<uint8_t>(c.alpha));
            ASSERT_EQ(dst->InnerAlphaBlt(0, 0, 37, 3, src.get(), 0, 0), 0);
            ExpectPixels(*dst, std::vector<uint32_t>(37 * 3, c.want));
        }
    }
}

TEST(InnerAlphaBlt, DocumentedBytesOn888) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        SCOPED_TRACE(path.name);
        // Opaque everywhere: every path copies the source exactly.
        std::mt19937 rng(7);
        auto dst = MakeSurface(29, 5, PixelFormatCode::Rgb888);
        auto src = MakeSurface(29, 5, PixelFormatCode::Rgb888);
        FillRandom(*dst, rng);
        FillRandom(*src, rng);
        // A weight of 255 cannot simply go through a division by 256, since (255 x 255) >> 8 = 254
        // would darken white by one. Random pixels would show such a loss.
        src->GetAlphaPlane().Fill(255);
        const std::vector<uint32_t> source = Pixels(*src);
        ASSERT_EQ(dst->InnerAlphaBlt(0, 0, 29, 5, src.get(), 0, 0), 0);
        ExpectPixels(*dst, source);
        // Alpha 128, white over black: the vector path divides by 256 ((255 x 128) >> 8 = 127);
        // the plain path is exact (T1[128][255] + T2[128][0] = 128).
        dst->Fill(0, 0, 0);
        src->Fill(255, 255, 255);
        src->GetAlphaPlane().Fill(128);
        ASSERT_EQ(dst->InnerAlphaBlt(0, 0, 29, 5, src.get(), 0, 0), 0);
        const uint32_t v = path.simd ? 127 : 128;
        // 29 pixels are 87 bytes: 10 whole blocks, and the last 7 bytes (pixels 27 and 28,
        // and the last byte of pixel 26) go through the table on every path.
        std::vector<uint32_t> want(29 * 5, v * 0x010101);
        for (int y = 0; y < 5; ++y) {
            // Pixel 26 holds bytes 78 to 80 of the row and the ten blocks of 8 end after byte 79,
            // so only its top byte comes from the table. On the plain path v is 128 already and
            // these two lines change nothing.
            want[y * 29 + 26] = 128u << 16 | v << 8 | v;
            want[y * 29 + 27] = want[y * 29 + 28] = 128 * 0x010101;
        }
        ExpectPixels(*dst, want);
    }
}

TEST(BitBltAlpha, OpacityZeroAndFull) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            SCOPED_TRACE(path.name + " " + FormatName(f));
            std::mt19937 rng(11);
            auto dst = MakeSurface(23, 7, f);
            auto src = MakeSurface(23, 7, f);
            FillRandom(*dst, rng);
            FillRandom(*src, rng);
            src->GetAlphaPlane().Fill(255);
            const std::vector<uint32_t> before = Pixels(*dst);
            // Opacity 0 makes the weight 0 even where alpha is 255. The call still counts as drawn
            // and returns 0, though no pixel may change.
            ASSERT_EQ(dst->BitBltAlpha(0, 0, 23, 7, src.get(), 0, 0, 0), 0);
            ExpectPixels(*dst, before);
            // Opacity 255 with alpha 255 is the weight 256 x 256 >> 8 = 256 on 16-bit pixels
            // (and 255 on the others): a copy, but 555 pixels lose their unused top bit.
            ASSERT_EQ(dst->BitBltAlpha(0, 0, 23, 7, src.get(), 0, 0, 255), 0);
            std::vector<uint32_t> want = Pixels(*src);
            // The blend rebuilds a 555 pixel from its three 5-bit channels, so bit 15 of the
            // source does not arrive. The other formats are expected back bit for bit.
            if (f == PixelFormatCode::Rgb555)
                for (uint32_t& v : want) v &= 0x7FFF;
            ExpectPixels(*dst, want);
        }
    }
}

TEST(InnerAlphaBlt, MatchesTheFormulaOnRandomSurfaces) {
    // -1 stands for a call of InnerAlphaBlt, which takes no opacity; the others go to BitBltAlpha.
    // 1 is the smallest that draws at all and is scaled to 2.
    const int opacities[] = {-1, 1, 77, 200, 255};
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            for (int opacity : opacities) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " opacity " + std::to_string(opacity));
                // The seed depends only on the format and the opacity, so each path meets the same
                // pixels and a failing combination can be repeated.
                std::mt19937 rng(static_cast<unsigned>(static_cast<int>(f) * 31 + opacity));
                auto dst = MakeSurface(47, 33, f);
                auto src = MakeSurface(41, 29, f);
                FillRandom(*dst, rng);
                FillRandom(*src, rng);
                FillRuns(src->GetAlphaPlane(), rng);
                // (9, 5) with source (3, 2): the source runs out first, at 38 x 27.
                const auto want = Expected(*dst, *src, 9, 5, 38, 27, 3, 2, opacity, path.simd);
                // The call asks for 45 x 40, but the source has only 41 - 3 = 38 columns and 29 -
                // 2 = 27 rows from its start. The members must clip to the rectangle the reference
                // was given.
                const int rc = opacity < 0 ? dst->InnerAlphaBlt(9, 5, 45, 40, src.get(), 3, 2)
                                           : dst->BitBltAlpha(9, 5, 45, 40, src.get(), 3, 2, opacity);
                ASSERT_EQ(rc, 0);
                ExpectPixels(*dst, want);
            }
        }
    }
}

// A frame's plane: long clear and opaque stretches (longer than a register of weights, and
// placed across its edges) between soft edges, on rows that are never of one alpha.
TEST(InnerAlphaBlt, LongClearAndOpaqueStretchesMatchTheFormula) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            for (int opacity : {-1, 150, 255}) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " opacity " + std::to_string(opacity));
                std::mt19937 rng(static_cast<unsigned>(static_cast<int>(f) * 7 + opacity));
                auto dst = MakeSurface(203, 9, f);
                auto src = MakeSurface(203, 9, f);
                FillRandom(*dst, rng);
                FillRandom(*src, rng);
                CAlphaPlane& plane = src->GetAlphaPlane();
                for (int y = 0; y < 9; ++y) {
                    uint8_t* row = plane.GetRow(y);
                    for (int x = 0; x < 203;) {
                        const int len = 1 + static_cast<int>(rng() % 90);
                        // The first stretch goes by the row number, so that clear, opaque and soft
                        // starts each get three of the nine rows; later stretches are drawn at
                        // random.
                        const int kind = x == 0 ? y % 3 : static_cast<int>(rng() % 3);
                        for (int k = 0; k < len && x < 203; ++k, ++x)
                            row[x] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(1 + rng() % 254);
                    }
                    // Column 202 is also the last one the blend reads, 3 + 200 - 1, so this value
                    // takes part in the result.
                    row[202] = row[0] == 0 ? 255 : 0;  // never one alpha throughout
                }
                // The blend starts at source column 3, so the stretches fall across registers.
                const auto want = Expected(*dst, *src, 1, 0, 200, 9, 3, 0, opacity, path.simd);
                // The destination starts at column 1 and the source at column 3, so the two rows
                // are offset differently from their starts.
                const int rc = opacity < 0 ? dst->InnerAlphaBlt(1, 0, 200, 9, src.get(), 3, 0)
                                           : dst->BitBltAlpha(1, 0, 200, 9, src.get(), 3, 0, opacity);
                ASSERT_EQ(rc, 0);
                ExpectPixels(*dst, want);
            }
        }
    }
}

TEST(InnerAlphaBlt, RowsOfOneAlphaMatchTheFormula) {
    // Rows holding a single alpha byte (opaque and clear pictures, a layer at one opacity)
    // between rows of mixed ones; 38 and 37 pixels wide, so that 888 and 8888 rows end in
    // part blocks and an odd pixel, and 555 pixels carry their unused top bit into weight 0.
    const int opacities[] = {-1, 1, 77, 200, 255};
    const int alphas[] = {0, 1, 127, 128, 254, 255};
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            for (int opacity : opacities) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " opacity " + std::to_string(opacity));
                std::mt19937 rng(static_cast<unsigned>(static_cast<int>(f) * 17 + opacity));
                auto src = MakeSurface(41, 29, f);
                FillRandom(*src, rng);
                FillRuns(src->GetAlphaPlane(), rng);
                for (int y = 0; y < 29; ++y) {
                    // This row keeps what FillRuns wrote, so that one blit has to switch between
                    // rows of a single alpha and mixed ones.
                    if (y % 7 == 6) continue;  // a mixed row
                    const int a = y % 7 == 5 ? static_cast<int>(rng() % 256) : alphas[y % 7];
                    std::fill_n(src->GetAlphaPlane().GetRow(y), 41, static_cast<uint8_t>(a));
                }
                for (int sx : {3, 4}) {
                    // A fresh destination for each width, since the blit before has changed the
                    // last one. The source is shared, because blending only reads it.
                    auto dst = MakeSurface(47, 33, f);
                    FillRandom(*dst, rng);
                    const int w = 41 - sx;
                    const auto want = Expected(*dst, *src, 9 - sx, 5, w, 27, sx, 2, opacity, path.simd);
                    // The destination start moves with sx, to 6 or 5. From there it has at least
                    // 41 columns left, so the source alone limits the width to 38 or 37.
                    const int rc = opacity < 0 ? dst->InnerAlphaBlt(9 - sx, 5, 45, 40, src.get(), sx, 2)
                                               : dst->BitBltAlpha(9 - sx, 5, 45, 40, src.get(), sx, 2, opacity);
                    ASSERT_EQ(rc, 0);
                    ExpectPixels(*dst, want);
                }
            }
        }
    }
}

TEST(BitBltAlphaPlane, IsACopyThroughThePlaneThenABitBltAlpha) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            std::mt19937 rng(static_cast<unsigned>(f) + 5);
            for (int round = 0; round < 30; ++round) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " round " + std::to_string(round));
                // Both ends are included, and lo must not exceed hi. uniform(1, 60) takes rng() %
                // 60 and adds 1.
                auto uniform = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
                auto dst = MakeSurface(uniform(1, 60), uniform(1, 30), f);
                auto src = MakeSurface(uniform(1, 70), uniform(1, 30), f);
                FillRandom(*dst, rng);
                FillRandom(*src, rng);
                CAlphaPlane plane;
                ASSERT_EQ(plane.Create(uniform(1, 50), uniform(1, 25)), 0);
                FillRuns(plane, rng);
                // The start is kept inside the source, because one outside it is refused with 3,
                // as the calls after the loop show. The destination position below may lie far
                // outside.
                const int sx = uniform(0, src->GetWidth() - 1), sy = uniform(0, src->GetHeight() - 1);
                const int x = uniform(-20, 50), y = uniform(-10, 25), w = uniform(1, 60), h = uniform(1, 30);
                // Full opacity would turn up about once in 256 draws, so each fifth round asks for
                // it.
                const int opacity = round % 5 == 0 ? 255 : uniform(0, 255);
                // The reference: the part of the source the plane covers, as a picture of its own.
                const int pw = std::min(src->GetWidth() - sx, plane.GetWidth());
                const int ph = std::min(src->GetHeight() - sy, plane.GetHeight());
                auto part = MakeSurface(pw, ph, f);
                // The part gets its colours from the source at (sx, sy) and its alpha from the
                // plane at (0, 0). The plane's start thus belongs to the source's start, and
                // pixels beyond the plane are not drawn.
                ASSERT_EQ(part->Blt(0, 0, pw, ph, src.get(), sx, sy, 0), 0);
                for (int j = 0; j < ph; ++j)
                    std::copy_n(plane.GetRow(j), pw, part->GetAlphaPlane().GetRow(j));
                auto want = MakeSurface(dst->GetWidth(), dst->GetHeight(), f);
                ASSERT_EQ(want->Blt(0, 0, dst->GetWidth(), dst->GetHeight(), dst.get(), 0, 0, 0), 0);
                // BitBltAlpha serves as the reference here because the tests above hold it against
                // the formula. Its result code is compared too, so a rectangle that misses the
                // destination must be reported in the same way.
                const int want_rc = want->BitBltAlpha(x, y, w, h, part.get(), 0, 0, opacity);
                EXPECT_EQ(dst->BitBltAlphaPlane(x, y, w, h, src.get(), sx, sy, plane, opacity), want_rc);
                ExpectPixels(*dst, Pixels(*want));
            }
        }
    }
    auto dst = MakeSurface(16, 16, PixelFormatCode::Rgb565);
    auto src = MakeSurface(16, 16, PixelFormatCode::Rgb565);
    CAlphaPlane plane, none;
    ASSERT_EQ(plane.Create(8, 8), 0);
    // Columns -1 and 16 lie just outside a source 16 wide, and a plane never created covers
    // nothing: each gives 3. A surface drawn onto itself gives 4.
    EXPECT_EQ(dst->BitBltAlphaPlane(0, 0, 8, 8, src.get(), -1, 0, plane, 128), 3);
    EXPECT_EQ(dst->BitBltAlphaPlane(0, 0, 8, 8, src.get(), 16, 0, plane, 128), 3);
    EXPECT_EQ(dst->BitBltAlphaPlane(0, 0, 8, 8, src.get(), 0, 0, none, 128), 3);
    EXPECT_EQ(dst->BitBltAlphaPlane(0, 0, 8, 8, dst.get(), 0, 0, plane, 128), 4);
    EXPECT_FALSE(dst->IsDirty());
}

TEST(BitBltAlphaOver, IsACopyOfTheSurfaceBelowThenABitBltAlpha) {
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            std::mt19937 rng(static_cast<unsigned>(f) + 11);
            for (int round = 0; round < 40; ++round) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " round " + std::to_string(round));
                auto uniform = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
                auto dst = MakeSurface(uniform(1, 70), uniform(1, 30), f);
                auto under = MakeSurface(uniform(1, 70), uniform(1, 30), f);
                auto src = MakeSurface(uniform(1, 70), uniform(1, 30), f);
                FillRandom(*dst, rng);
                FillRandom(*under, rng);
                FillRandom(*src, rng);
                // Some sources opaque throughout, as the menu layer is.
                if (round % 4 == 0) src->GetAlphaPlane().Fill(255);
                const int x = uniform(-20, 50), y = uniform(-10, 25), w = uniform(1, 80), h = uniform(1, 35);
                const int sx = uniform(-10, 50), sy = uniform(-5, 20);
                // Multiples of five come first, so round 35 gets 255, while rounds 7, 14, 21 and
                // 28 get 0. With opacity 0 the surface below must still be copied in.
                const int opacity = round % 5 == 0 ? 255 : round % 7 == 0 ? 0 : uniform(1, 254);
                // The reference: the part of `under` that the blend reaches (inside the
                // destination, `under` and the source) copied, then blended over.
                const int lo = std::max({0, -x, -sx});
                // lo, hi, top and bottom are offsets within the rectangle. The surface below is
                // read at the destination's own coordinates, so both widths are measured from x,
                // and the source from sx. With x = -20 and sx = -10, lo is 20 and the source is
                // read from column 10.
                const int hi = std::min({w, std::min(dst->GetWidth(), under->GetWidth()) - x, src->GetWidth() - sx});
                const int top = std::max({0, -y, -sy});
                const int bottom =
                    std::min({h, std::min(dst->GetHeight(), under->GetHeight()) - y, src->GetHeight() - sy});
                auto want = MakeSurface(dst->GetWidth(), dst->GetHeight(), f);
                ASSERT_EQ(want->Blt(0, 0, dst->GetWidth(), dst->GetHeight(), dst.get(), 0, 0, 0), 0);
                // Stays 3 when the three surfaces have no pixel in common under the rectangle; the
                // destination is then expected unchanged.
                int want_rc = 3;
                if (lo < hi && top < bottom) {
                    // The copy must come first: the blend then mixes the source with the surface
                    // below, and the destination's earlier pixels inside the rectangle play no
                    // part.
                    ASSERT_EQ(want->Blt(x + lo, y + top, hi - lo, bottom - top, under.get(), x + lo, y + top, 0), 0);
                    want->BitBltAlpha(x + lo, y + top, hi - lo, bottom - top, src.get(), sx + lo, sy + top, opacity);
                    want_rc = 0;
                }
                EXPECT_EQ(dst->BitBltAlphaOver(x, y, w, h, src.get(), sx, sy, opacity, under.get()), want_rc);
                ExpectPixels(*dst, Pixels(*want));
            }
        }
    }
    auto dst = MakeSurface(16, 16, PixelFormatCode::Rgb565);
    auto src = MakeSurface(16, 16, PixelFormatCode::Rgb565);
    auto other = MakeSurface(16, 16, PixelFormatCode::Argb8888);
    // A missing surface below and one of another format give 3. The destination may be neither the
    // surface below nor the source, and both of these give 4.
    EXPECT_EQ(dst->BitBltAlphaOver(0, 0, 8, 8, src.get(), 0, 0, 128, nullptr), 3);
    EXPECT_EQ(dst->BitBltAlphaOver(0, 0, 8, 8, src.get(), 0, 0, 128, other.get()), 3);
    EXPECT_EQ(dst->BitBltAlphaOver(0, 0, 8, 8, src.get(), 0, 0, 128, dst.get()), 4);
    EXPECT_EQ(dst->BitBltAlphaOver(0, 0, 8, 8, dst.get(), 0, 0, 128, src.get()), 4);
    // Refused calls must not mark the destination as changed.
    EXPECT_FALSE(dst->IsDirty());
}

TEST(InnerAlphaBlt, ResultCodes) {
    auto dst = MakeSurface(16, 16, PixelFormatCode::Rgb565);
    auto src = MakeSurface(16, 16, PixelFormatCode::Rgb565);
    auto other = MakeSurface(16, 16, PixelFormatCode::Argb8888);
    CDirectDrawSurface empty;
    struct Case {
        const char* name;
        CDirectDrawSurface* source;
        int x;
        int rc;
    };
    // Each source fails for one reason, or for none in the first case. Column 16 is one past the
    // last of the destination, so that rectangle is clipped away; only drawing onto itself has a
    // code of its own, 4.
    const Case cases[] = {
        {"drawn", src.get(), 0, 0},
        {"no source", nullptr, 0, 3},
        {"source without pixels", &empty, 0, 3},
        {"other format", other.get(), 0, 3},
        {"clipped away", src.get(), 16, 3},
        {"onto itself", dst.get(), 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dst->InnerAlphaBlt(c.x, 0, 8, 8, c.source, 0, 0), c.rc);
        // Both members must agree on the code for each case, whatever the opacity adds to the
        // weights.
        EXPECT_EQ(dst->BitBltAlpha(c.x, 0, 8, 8, c.source, 0, 0, 128), c.rc);
    }
    // A destination without pixels is answered with 3, as a source without them is.
    EXPECT_EQ(empty.InnerAlphaBlt(0, 0, 8, 8, src.get(), 0, 0), 3);
    EXPECT_FALSE(dst->IsDirty());  // the alpha members leave the dirty rectangle to their callers
}

}  // namespace
}  // namespace blit_test
