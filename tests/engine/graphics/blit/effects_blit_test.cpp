// Noise, lines, colour blends, light blends, saturating stretched adds and the grey view
// of a plane, against their formulas.
#include "blit_fixture.h"
#include "engine/graphics/blit/blit_kernels.h"
#include "reference.h"

namespace blit_test {
namespace {

// The channels of a 16-bit format as (shift, maximum), red first.
struct Chan {
    // The maximum is also the channel's mask once the pixel is shifted down, since each one is a
    // power of two less one.
    int shift, max;
};
// 8888 lists its top byte as a fourth channel, ahead of red, so loops over this list cover that
// byte in the add tests.
std::vector<Chan> Channels(PixelFormatCode f) {
    if (f == PixelFormatCode::Rgb565) return {{11, 31}, {5, 63}, {0, 31}};
    if (f == PixelFormatCode::Rgb555) return {{10, 31}, {5, 31}, {0, 31}};
    if (f == PixelFormatCode::Rgb888) return {{16, 255}, {8, 255}, {0, 255}};
    return {{24, 255}, {16, 255}, {8, 255}, {0, 255}};
}

// The multipliers repeat one value in each colour channel: 0421 has bits 0, 5 and 10 set. For g =
// 100, 565 gives 12, 25, 12 = 632C and 555 gives 12 x 0421 = 318C. In 8888 the top byte stays 0.
uint32_t Grey(PixelFormatCode f, int g) {
    switch (f) {
    case PixelFormatCode::Rgb565: return static_cast<uint32_t>((g >> 3) << 11 | (g >> 2) << 5 | g >> 3);
    case PixelFormatCode::Rgb555: return static_cast<uint32_t>((g >> 3) * 0x0421);
    default: return static_cast<uint32_t>(g * 0x010101);
    }
}

TEST(Noise, PaintsPairsAndLeavesAnOddLastColumn) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        auto s = MakeSurface(8, 6, f);
        s->Fill(1, 2, 3);
        const uint32_t back = Get(*s, 0, 0);
        // The generator state is shared by all noise calls, so it is set here to make the result
        // repeatable.
        engine::blit::SetNoiseState(1);
        // Width 3 from column 2 holds one pair, columns 2 and 3; column 4 must keep the
        // background.
        ASSERT_EQ(s->Noise(2, 1, 3, 4), 0);
        std::vector<uint32_t> want(8 * 6, back);
        uint32_t state = 1;
        for (int y = 1; y < 5; ++y) {
            state = state * 1103515245u + 12345u;  // one value per pair, carried across rows
            // Bits 16 to 23 of the state are the grey. From state 1 the first value is 1103527590,
            // whose bits give 198.
            want[y * 8 + 2] = want[y * 8 + 3] = Grey(f, (state >> 16) & 0xFF);
        }
        ExpectPixels(*s, want);
        // Equal states show that the generator advanced exactly four times, once for each row's
        // pair, and not for the odd column.
        EXPECT_EQ(engine::blit::NoiseState(), state);
    }
}

TEST(DrawLine, ClipsAtTheLeftEdge) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        auto s = MakeSurface(32, 12, f);
        ASSERT_EQ(s->DrawLine(-10, 5, 10, 5, 255), 0);
        // Full strength on black: 555 (31 x 255) >> 8 = 30 per channel; 565 adds (31, 63, 31);
        // 888 and 8888 every byte T2[255][0] + 255 = 255.
        uint32_t lit = 0;
        switch (f) {
        case PixelFormatCode::Rgb555: lit = 30 * 0x0421; break;
        case PixelFormatCode::Rgb565: lit = 0xFFFF; break;
        case PixelFormatCode::Rgb888: lit = 0xFFFFFF; break;
        default: lit = 0xFFFFFFFF; break;
        }
        std::vector<uint32_t> want(32 * 12, 0);
        // Both ends of a line belong to it, so 11 pixels remain, columns 0 to 10.
        for (int x = 0; x <= 10; ++x) want[5 * 32 + x] = lit;
        ExpectPixels(*s, want);
    }
}

TEST(DrawLine, StepsDiagonalsAndHonoursTheMask) {
    auto s = MakeSurface(10, 10, PixelFormatCode::Rgb888);
    CAlphaPlane mask;
    ASSERT_EQ(mask.Create(10, 10), 0);
    mask.GetRow(3)[3] = 1;  // a covered pixel stays
    // Strength 100 on grey 50: T2[100][50] + 100 = 50 - 19 + 100 = 131.
    s->Fill(50, 50, 50);
    // Drawn from the lower right to the upper left, so both steps are negative.
    ASSERT_EQ(s->DrawLine(7, 7, 1, 1, 100, &mask), 0);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const uint32_t want = (i >= 1 && i <= 7 && i != 3) ? 131 * 0x010101 : 50 * 0x010101;
        EXPECT_EQ(Get(*s, i, i), want);
    }
    // The neighbour of the diagonal stays untouched: the line is one pixel wide, with no corner
    // filled in between steps.
    EXPECT_EQ(Get(*s, 2, 1), 50u * 0x010101);
    // A segment entirely beyond one edge draws nothing.
    EXPECT_EQ(s->DrawLine(-5, 0, -1, 9, 255), 0);
    // The segment beyond the edge returned 0 although it drew nothing. Had its ends been clamped
    // to column 0, this pixel would have changed.
    EXPECT_EQ(Get(*s, 0, 0), 50u * 0x010101);
}

TEST(ColorBlend, MatchesTheFormula) {
    for (PixelFormatCode f : kFormats) {
        // Both ends of the strength range and one value between them. At 0 the formulas give back
        // the old pixel exactly.
        for (int a : {0, 90, 255}) {
            SCOPED_TRACE(FormatName(f) + " strength " + std::to_string(a));
            std::mt19937 rng(static_cast<unsigned>(a) + 17);
            auto s = MakeSurface(47, 33, f);
            FillRandom(*s, rng);
            const int R = 200, G = 100, B = 30;
            std::vector<uint32_t> want = Pixels(*s);
            for (int y = 4; y < 20; ++y) {
                // The rectangle reaches column 60 but the surface ends at 47, so 7 columns are
                // left, an odd number.
                for (int x = 40; x < 47; ++x) {
                    const uint32_t p = Get(*s, x, y);
                    uint32_t out = 0;
                    if (Bpp(f) == 2) {
                        const bool is565 = f == PixelFormatCode::Rgb565;
                        const int k[3] = {R >> 3, is565 ? G >> 2 : G >> 3, B >> 3};
                        const auto ch = Channels(f);
                        for (int c = 0; c < 3; ++c) {
                            const int pc = (p >> ch[c].shift) & ch[c].max;
                            // The weights add up to 256, so strength 255 stops just short of the
                            // colour: red 200 becomes 25, and over 0 it gives (255 x 25) >> 8 =
                            // 24.
                            out |= static_cast<uint32_t>((a * k[c] + pc * (256 - a)) >> 8) << ch[c].shift;
                        }
                    } else {
                        // Bytes blue, green, red, then in 8888 the fourth, pulled towards a.
                        const int k[4] = {B, G, R, a};
                        for (int b = 0; b < Bpp(f); ++b) {
                            const int pb = (p >> (8 * b)) & 0xFF;
                            // Each product is cut down separately, and the order matters to the
                            // last unit. For pb = 100, a = 90 and k = 200 this is 100 - 35 + 70 =
                            // 135. At a = 255 the result is exactly k.
                            out |= static_cast<uint32_t>(pb - pb * a / 255 + k[b] * a / 255) << (8 * b);
                        }
                    }
                    want[y * 47 + x] = out;
                }
            }
            ASSERT_EQ(s->ColorBlendRect(40, 4, 20, 16, a, R, G, B), 0);
            ExpectPixels(*s, want);
        }
    }
}

TEST(AddBlt, LightBlendSkipsTheKey) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        std::mt19937 rng(23);
        auto dst = MakeSurface(47, 33, f), src = MakeSurface(47, 33, f);
        FillRandom(*dst, rng);
        FillRandom(*src, rng);
        // Plants the key in ten columns of row 7, since random contents may hold none.
        for (int x = 0; x < 47; x += 5) Put(*src, x, 7, engine::KeyColor(f));
        std::vector<uint32_t> want = Pixels(*dst);
        // Every channel d + floor(s (M - d) / (M + 1)); 8888 also the fourth byte; 555 keeps
        // no top bit.
        for (int y = 0; y < 33; ++y) {
            for (int x = 0; x < 47; ++x) {
                const uint32_t s = Get(*src, x, y), d = Get(*dst, x, y);
                const uint32_t key = engine::KeyColor(f);
                // In 8888 the top byte is left out of the test, so a pixel with the key's colour
                // is skipped whatever that byte holds.
                if ((f == PixelFormatCode::Argb8888 ? (s & 0xFFFFFF) : s) == key) continue;
                uint32_t out = 0;
                for (const Chan& c : Channels(f)) {
                    const uint32_t sc = (s >> c.shift) & c.max, dc = (d >> c.shift) & c.max;
                    // The sum can't pass the channel's maximum, so no clamp is needed and nothing
                    // carries into the next channel. In a 5-bit channel, s = 31 over d = 10 gives
                    // 10 + 31 x 21 / 32 = 30.
                    out |= (dc + sc * (c.max - dc) / (c.max + 1)) << c.shift;
                }
                want[y * 47 + x] = out;
            }
        }
        ASSERT_EQ(dst->AddBlt(0, 0, 47, 33, src.get(), 0, 0), 0);
        ExpectPixels(*dst, want);
    }
}

TEST(StretchAddBlt, NearestPixelSaturatingAddOutsideTheMask) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        std::mt19937 rng(29);
        auto dst = MakeSurface(47, 33, f), src = MakeSurface(13, 9, f);
        FillRandom(*dst, rng);
        FillRandom(*src, rng);
        CAlphaPlane mask;
        ASSERT_EQ(mask.Create(47, 33), 0);
        FillRuns(mask, rng);
        std::vector<uint32_t> want = Pixels(*dst);
        // The whole source onto (-5, 3, 40, 27): steps 13 x 65536 / 40 and 9 x 65536 / 27.
        const uint32_t step_x = (13u << 16) / 40, step_y = (9u << 16) / 27;
        for (int y = 3; y < 30; ++y) {
            for (int x = 0; x < 35; ++x) {
                // Here 255 alone protects a pixel and lower values still draw, unlike DrawLine,
                // where a mask value of 1 already blocks. The x + 5 below counts from the
                // unclipped left edge, so destination column 0 shows source column 1.
                if (mask.GetRow(y)[x] == 255) continue;
                const uint32_t s =
                    Get(*src, static_cast<int>((step_x * (x + 5)) >> 16), static_cast<int>((step_y * (y - 3)) >> 16));
                const uint32_t d = Get(*dst, x, y);
                uint32_t out = 0;
                for (const Chan& c : Channels(f)) {
                    const uint32_t v = ((s >> c.shift) & c.max) + ((d >> c.shift) & c.max);
                    // Clamped channel by channel, so a bright red can't spill over into its
                    // neighbour.
                    out |= std::min<uint32_t>(v, c.max) << c.shift;
                }
                want[y * 47 + x] = out;
            }
        }
        ASSERT_EQ(dst->StretchAddBlt(-5, 3, 40, 27, src.get(), &mask), 0);
        ExpectPixels(*dst, want);
    }
}

TEST(AlphaToSurface, DrawsGreys) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        auto s = MakeSurface(6, 2, f);
        CAlphaPlane plane;
        ASSERT_EQ(plane.Create(4, 2), 0);
        const uint8_t bytes[] = {0, 8, 127, 255, 1, 2, 3, 4};
        ASSERT_EQ(plane.SetBytes(bytes, 8), 0);
        // Reading starts at plane column 1, so the first row shows 8, 127, 255 and the second 2,
        // 3, 4. The bytes in plane column 0 must not appear.
        ASSERT_EQ(s->AlphaToSurface(3, 0, 4, 2, &plane, 1, 0), 0);  // 3 columns remain
        std::vector<uint32_t> want(12, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 3; x < 6; ++x) want[y * 6 + x] = Grey(f, bytes[y * 4 + x - 2]);
        ExpectPixels(*s, want);
    }
    // 555 grey of 255 is (255 >> 3) x 0421 = 7FFF.
    EXPECT_EQ(Grey(PixelFormatCode::Rgb555, 255), 0x7FFFu);
}

}  // namespace
}  // namespace blit_test
