// The bilinear scalers and the rotation, against their formulas.
#include "blit_fixture.h"
#include "reference.h"

namespace blit_test {
namespace {

// The colour channels in place: masks of red, green, blue.
std::vector<uint32_t> Masks(PixelFormatCode f) {
    if (f == PixelFormatCode::Rgb565) return {0xF800, 0x07E0, 0x001F};
    if (f == PixelFormatCode::Rgb555) return {0x7C00, 0x03E0, 0x001F};
    // Leaves out the top byte of 8888, which the scalers carry over from the destination instead
    // of blending.
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

// Alpha blends by the sampled alpha alone, Weighted scales that alpha by the opacity first, and
// Additive adds the weighted source as light.
enum class Kind { Alpha, Weighted, Additive };

struct Scale {
    Kind kind;
    int x, y, dw, dh;    // destination rectangle
    int sx, sy, sw, sh;  // source rectangle
    int opacity;
    bool accumulate;
};

// The expected destination pixels and plane after one bilinear scale.
void Expect(CDirectDrawSurface& dst, CDirectDrawSurface& src, const Scale& c, std::vector<uint32_t>& want,
            std::vector<uint8_t>& want_alpha) {
    const PixelFormatCode f = dst.GetPixelFormatCode();
    // Steps are 16.16 fixed point, rounded down. For 23 columns onto 34 the step is 44333, so
    // column 1 samples source column 0 with fraction 44333 >> 8 = 173.
    const uint32_t step_x = static_cast<uint32_t>(c.sw << 16) / c.dw;
    const uint32_t step_y = static_cast<uint32_t>(c.sh << 16) / c.dh;
    auto P = [](uint64_t a, uint64_t v) { return a * v / 255; };
    auto alpha = [&](int x, int y) -> uint64_t { return src.GetAlphaPlane().GetRow(y)[x]; };
    // Opacity 1..255 becomes 2..256, so full opacity doesn't weaken the alpha in the shift by 8
    // below.
    const int O = c.opacity + (c.opacity > 0);
    for (int j = 0; j < c.dh; ++j) {
        for (int i = 0; i < c.dw; ++i) {
            const int ox = c.x + i, oy = c.y + j;
            // Clipping skips pixels but leaves i and j counting from the unclipped corner, so a
            // rectangle off the left edge keeps its sampling positions.
            if (ox < 0 || oy < 0 || ox >= dst.GetWidth() || oy >= dst.GetHeight()) continue;
            const uint32_t px = step_x * i, py = step_y * j;
            const int X = c.sx + static_cast<int>(px >> 16), Y = c.sy + static_cast<int>(py >> 16);
            const uint64_t fx = (px >> 8) & 255, fy = (py >> 8) & 255;
            // The upper left sample decides alone: when its alpha is 0 the pixel and its plane
            // byte stay, even if the other three samples are covered.
            if (alpha(X, Y) == 0) continue;
            // The neighbours at X + 1 and Y + 1 aren't held inside the source rectangle, so the
            // row below the last visible one is read from the spare rows. Four alphas of 255 give
            // exactly 255, since the two weights add up to 255.
            const uint64_t top = P(alpha(X, Y), 255 - fx) + P(alpha(X + 1, Y), fx);
            const uint64_t bottom = P(alpha(X, Y + 1), 255 - fx) + P(alpha(X + 1, Y + 1), fx);
            const uint64_t a = P(top, 255 - fy) + P(bottom, fy);
            uint64_t W = (O * (a + (a > 0))) >> 8;
            // Needed at the top of the range: alpha 255 and opacity 255 give 256 x 256 >> 8 = 256,
            // one more than the weights below allow.
            if (W > 255) W = 255;
            const uint32_t d = Get(dst, ox, oy);
            uint32_t out = f == PixelFormatCode::Argb8888 ? d & 0xFF000000u : 0;
            for (uint32_t m : Masks(f)) {
                auto ch = [&](int x, int y) -> uint64_t { return Get(src, x, y) & m; };
                // Colours are mixed in place under their mask, and the bits that fall below the
                // channel are carried on until the final mask removes them. Weights adding up to
                // 255 with a shift by 8 darken a little: a flat blue of 255 becomes 254 here and
                // 253 after the vertical step.
                const uint64_t t = (ch(X, Y) * (255 - fx) + ch(X + 1, Y) * fx) >> 8;
                const uint64_t b = (ch(X, Y + 1) * (255 - fx) + ch(X + 1, Y + 1) * fx) >> 8;
                const uint64_t v = (t * (255 - fy) + b * fy) >> 8;
                const uint64_t dc = d & m;
                if (c.kind == Kind::Alpha) {
                    out |= static_cast<uint32_t>((v * a + dc * (255 - a)) >> 8) & m;
                } else if (c.kind == Kind::Weighted) {
                    out |= static_cast<uint32_t>((v * W + dc * (255 - W)) >> 8) & m;
                } else {
                    const int shift = __builtin_ctz(m);
                    const uint64_t max = m >> shift;
                    // The light formula needs plain channel values, so the source is masked and
                    // shifted down before the weight is applied.
                    const uint64_t s = (((v & m) >> shift) * W) >> 8, dv = dc >> shift;
                    out |= static_cast<uint32_t>(dv + s * (max - dv) / (max + 1)) << shift;
                }
            }
            want[oy * dst.GetWidth() + ox] = out;
            if (c.accumulate) {
                uint8_t& da = want_alpha[oy * dst.GetWidth() + ox];
                // Adds the sampled alpha without the opacity and stops at 255: 200 plus 100 stays
                // at 255 rather than wrapping to 44.
                da = static_cast<uint8_t>(std::min<uint64_t>(255, da + a));
            }
        }
    }
}

std::vector<uint8_t> PlaneBytes(CDirectDrawSurface& s) {
    const uint8_t* p = s.GetAlphaPlane().GetData();
    return std::vector<uint8_t>(p, p + s.GetWidth() * s.GetHeight());
}

TEST(BilinearScalers, MatchTheFormulaOnRandomSurfaces) {
    struct Case {
        const char* name;
        Scale scale;
        // In units of 1/1024. The expected sizes follow from it, rounded down: 23 x 1536 / 1024 =
        // 34 and 17 x 1536 / 1024 = 25. A value of 0 selects StretchAlphaBlt, which takes its size
        // directly.
        int zoom;
        int additive;  // for ZoomBlt
    };
    // A 23 x 17 source onto a 47 x 33 destination.
    const Case cases[] = {
        {"ZoomAlphaBlt up, off the left", {Kind::Alpha, -7, 4, 34, 25, 0, 0, 23, 17, 0, true}, 1536, 0},
        {"ZoomAlphaBlt down", {Kind::Alpha, 30, 20, 15, 11, 0, 0, 23, 17, 0, true}, 700, 0},
        {"ZoomBlt", {Kind::Weighted, 20, -2, 19, 13, 3, 2, 15, 11, 180, false}, 1300, 0},
        {"ZoomBlt additive", {Kind::Additive, 20, 9, 19, 13, 3, 2, 15, 11, 230, false}, 1300, 1},
        {"StretchAlphaBlt", {Kind::Weighted, 5, -3, 30, 20, 2, 1, 19, 14, 255, false}, 0, 0},
        {"StretchAlphaBlt adding alpha", {Kind::Weighted, 30, 25, 41, 9, 0, 3, 23, 14, 90, true}, 0, 0},
    };
    for (const Path& path : AllPaths()) {
        PathScope scope(path);
        for (PixelFormatCode f : kFormats) {
            for (const Case& c : cases) {
                SCOPED_TRACE(path.name + " " + FormatName(f) + " " + c.name);
                // The seed depends on the case alone, so each path gets the same contents for a
                // given format.
                std::mt19937 rng(static_cast<unsigned>(c.scale.x * 7 + c.scale.y));
                auto dst = MakeSurface(47, 33, f), src = MakeSurface(23, 17, f);
                FillRandom(*dst, rng);
                FillRandom(*src, rng);
                FillRuns(src->GetAlphaPlane(), rng);
                FillRuns(dst->GetAlphaPlane(), rng);
                std::vector<uint32_t> want = Pixels(*dst);
                std::vector<uint8_t> want_alpha = PlaneBytes(*dst);
                // Has to run before the blit, because it reads the old destination pixels.
                Expect(*dst, *src, c.scale, want, want_alpha);
                const Scale& s = c.scale;
                int rc = -1;
                if (s.kind == Kind::Alpha) rc = dst->ZoomAlphaBlt(s.x, s.y, src.get(), c.zoom);
                else if (c.zoom)
                    rc = dst->ZoomBlt(s.x, s.y, src.get(), s.sx, s.sy, s.sw, s.sh, c.zoom, s.opacity, c.additive);
                else
                    rc = dst->StretchAlphaBlt(s.x, s.y, s.dw, s.dh, src.get(), s.sx, s.sy, s.sw, s.sh, s.opacity,
                                              s.accumulate ? 1 : 0);
                ASSERT_EQ(rc, 0);
                ExpectPixels(*dst, want);
                // Checked in the cases without accumulation as well, where the plane must come out
                // unchanged.
                EXPECT_EQ(PlaneBytes(*dst), want_alpha);
            }
        }
    }
}

TEST(BilinearScalers, DrawNothingOutsideTheirRanges) {
    auto dst = MakeSurface(20, 20, PixelFormatCode::Rgb565), src = MakeSurface(10, 10, PixelFormatCode::Rgb565);
    std::mt19937 rng(1);
    FillRandom(*src, rng);
    // Full alpha makes the source opaque, so a call that drew by mistake would show in the final
    // comparison.
    src->GetAlphaPlane().Fill(255);
    const std::vector<uint32_t> before = Pixels(*dst);
    // Opacity 0 and 256 lie just outside the accepted range of 1 to 255.
    EXPECT_NE(dst->ZoomBlt(0, 0, src.get(), 0, 0, 10, 10, 1024, 0, 0), 0);
    EXPECT_NE(dst->ZoomBlt(0, 0, src.get(), 0, 0, 10, 10, 1024, 256, 0), 0);
    EXPECT_EQ(dst->ZoomAlphaBlt(0, 0, src.get(), 100), 2);  // 10 x 100 / 1024 = 0
    EXPECT_EQ(dst->StretchAlphaBlt(0, 0, 0, 5, src.get(), 0, 0, 10, 10, 255, 0), 2);
    // A surface can't be scaled onto itself; this has its own return value, 4, apart from the 2
    // for an empty size.
    EXPECT_EQ(dst->ZoomAlphaBlt(0, 0, dst.get(), 1024), 4);
    ExpectPixels(*dst, before);
}

TEST(RotateBlt, TurnsAboutTheCentre) {
    for (PixelFormatCode f : kFormats) {
        SCOPED_TRACE(FormatName(f));
        std::mt19937 rng(41);
        auto src = MakeSurface(15, 15, f);
        FillRandom(*src, rng);
        // This pixel is (4, 2) within the source rectangle, so it falls inside all three turns and
        // must leave a gap: at (8, 5) for angle 0, (12, 7) for 256 and (10, 11) for 512.
        Put(*src, 6, 4, engine::KeyColor(f));
        // Source rectangle (2, 2, 11, 11): its centre (5, 5) lands on (4 + 5, 3 + 5).
        for (int angle : {0, 256, 1024 + 512}) {
            SCOPED_TRACE(angle);
            auto dst = MakeSurface(20, 20, f);
            std::vector<uint32_t> want = Pixels(*dst);
            for (int dy = -9; dy <= 9; ++dy) {
                for (int dx = -9; dx <= 9; ++dx) {
                    // Quarter turns read exactly: angle 0 (dx, dy), 256 (dy, -dx), 512 (-dx, -dy).
                    const int u = 5 + (angle == 0 ? dx : angle == 256 ? dy : -dx);
                    const int v = 5 + (angle == 0 ? dy : angle == 256 ? -dx : -dy);
                    // Must come before the write to the array: dy = -9 would mean row -1, but
                    // there v or u is already out of range.
                    if (u < 0 || u > 10 || v < 0 || v > 10) continue;
                    const uint32_t s = Get(*src, 2 + u, 2 + v);
                    if (s != engine::KeyColor(f)) want[(8 + dy) * 20 + 9 + dx] = s;
                }
            }
            ASSERT_EQ(dst->RotateBlt(4, 3, src.get(), 2, 2, 11, 11, angle, 1024.0f), 0);
            ExpectPixels(*dst, want);
        }
    }
}

TEST(RotateBlt, BlendsThroughAnAlphaPlaneAndRefusesTinyScales) {
    auto dst = MakeSurface(9, 9, PixelFormatCode::Rgb565), src = MakeSurface(9, 9, PixelFormatCode::Rgb565);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) Put(*src, x, y, 0xF800);
    dst->Fill(0, 0, 255);  // 001F
    // 127 is raised to 128, which is half of 256, so red and blue each become 31 x 128 >> 8 = 15.
    // The two pixels set next cover the ends: 255 copies the source exactly and 0 keeps the blue.
    src->GetAlphaPlane().Fill(127);
    src->GetAlphaPlane().GetRow(4)[4] = 255;
    src->GetAlphaPlane().GetRow(4)[5] = 0;
    ASSERT_EQ(dst->RotateBlt(0, 0, src.get(), 0, 0, 9, 9, 0, 1024.0f, &src->GetAlphaPlane()), 0);
    EXPECT_EQ(Get(*dst, 4, 4), 0xF800u);
    EXPECT_EQ(Get(*dst, 5, 4), 0x001Fu);
    EXPECT_EQ(Get(*dst, 0, 0), static_cast<uint32_t>(15 << 11 | 15));  // weight 128
    EXPECT_EQ(dst->RotateBlt(0, 0, src.get(), 0, 0, 9, 9, 0, 3.5f), 1);
}

}  // namespace
}  // namespace blit_test
