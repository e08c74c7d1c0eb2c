// The vector code of the plain path and of the scalers against the scalar loops it replaces
// (KernelCode::Scalar), bit for bit, on random surfaces, alphas, sizes, scales and clips in
// every format, at each vector level and with the SIMD flag on and off.
#include <cstring>
#include <functional>

#include "blit_fixture.h"
#include "engine/graphics/simd.h"

namespace blit_test {
namespace {

using engine::blit::KernelCode;
using engine::blit::SimdLevel;

// Everything a blit can change: the pixels (spare rows left out) and the alpha plane.
struct Snapshot {
    std::vector<uint8_t> pixels, alpha;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(CDirectDrawSurface& s) {
    Snapshot shot;
    const int row = s.GetWidth() * Bpp(s.GetPixelFormatCode());
    for (int y = 0; y < s.GetHeight(); ++y)
        shot.pixels.insert(shot.pixels.end(), s.GetRowAddress(y), s.GetRowAddress(y) + row);
    const uint8_t* a = s.GetAlphaPlane().GetData();
    shot.alpha.assign(a, a + s.GetWidth() * s.GetHeight());
    return shot;
}

// The same pixels and alpha (spare rows included) in a second surface.
std::unique_ptr<CDirectDrawSurface> Clone(CDirectDrawSurface& s) {
    auto c = MakeSurface(s.GetWidth(), s.GetHeight(), s.GetPixelFormatCode());
    const int row = s.GetWidth() * Bpp(s.GetPixelFormatCode());
    for (int y = 0; y < s.GetHeight() + 2; ++y) std::memcpy(c->GetRowAddress(y), s.GetRowAddress(y), row);
    std::memcpy(c->GetAlphaPlane().GetData(), s.GetAlphaPlane().GetData(),
                static_cast<size_t>(s.GetWidth()) * (s.GetHeight() + 2));
    return c;
}

class CodeScope {
public:
    CodeScope(KernelCode code, SimdLevel level) {
        engine::blit::SetKernelCode(code);
        engine::blit::SetVectorLevel(level);
    }
    ~CodeScope() {
        engine::blit::SetKernelCode(KernelCode::Vector);
        engine::blit::SetVectorLevel(SimdLevel::Plain);
    }
};

std::vector<SimdLevel> VectorLevels() {
    std::vector<SimdLevel> levels = {SimdLevel::Sse2};
    if (engine::blit::SimdLevelSupported(SimdLevel::Avx2)) levels.push_back(SimdLevel::Avx2);
    return levels;
}

const char* LevelName(SimdLevel l) { return l == SimdLevel::Avx2 ? "avx2" : "sse2"; }

using Draw = std::function<int(CDirectDrawSurface& dst)>;

// Runs `draw` on a copy of dst with the scalar loops and on another with the vector code
// at `level`; both must return the same and leave the same bytes.
void ExpectSame(CDirectDrawSurface& dst, SimdLevel level, const Draw& draw) {
    auto want = Clone(dst), got = Clone(dst);
    int want_rc, got_rc;
    {
        CodeScope scope(KernelCode::Scalar, level);
        want_rc = draw(*want);
    }
    {
        CodeScope scope(KernelCode::Vector, level);
        got_rc = draw(*got);
    }
    EXPECT_EQ(got_rc, want_rc);
    const Snapshot w = Take(*want), g = Take(*got);
    if (w == g) return;
    size_t first = 0;
    while (first < w.pixels.size() && w.pixels[first] == g.pixels[first]) ++first;
    if (first < w.pixels.size()) {
        ADD_FAILURE() << "the vector code differs, first at pixel byte " << first << " of " << w.pixels.size()
                      << ": want " << int{w.pixels[first]} << ", got " << int{g.pixels[first]};
        return;
    }
    first = 0;
    while (first < w.alpha.size() && w.alpha[first] == g.alpha[first]) ++first;
    ADD_FAILURE() << "the vector code differs, first at alpha byte " << first << " of " << w.alpha.size() << ": want "
                  << int{w.alpha[first]} << ", got " << int{g.alpha[first]};
}

int Uniform(std::mt19937& rng, int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); }

// Every path and format, `rounds` random cases each, drawn by `make_case`.
void ForEveryPath(int rounds, const std::function<void(std::mt19937&, PixelFormatCode, SimdLevel)>& make_case) {
    for (SimdLevel level : VectorLevels()) {
        for (bool simd : {false, true}) {
            engine::SetSimdEnabled(simd);
            for (PixelFormatCode f : kFormats) {
                std::mt19937 rng(static_cast<unsigned>(f) * 31 + simd);
                for (int round = 0; round < rounds; ++round) {
                    SCOPED_TRACE(std::string(LevelName(level)) + (simd ? " simd " : " plain ") + FormatName(f) +
                                 " round " + std::to_string(round));
                    make_case(rng, f, level);
                }
            }
        }
    }
    engine::ClearSimdOverride();
}

// A random surface; some sizes are below the vector widths, some are not multiples of them.
std::unique_ptr<CDirectDrawSurface> RandomSurface(std::mt19937& rng, PixelFormatCode f, int max_w, int max_h) {
    auto s = MakeSurface(Uniform(rng, 1, max_w), Uniform(rng, 1, max_h), f);
    FillRandom(*s, rng);
    FillRuns(s->GetAlphaPlane(), rng);
    return s;
}

TEST(VectorCode, BlendsMatchTheTables) {
    ForEveryPath(40, [](std::mt19937& rng, PixelFormatCode f, SimdLevel level) {
        auto dst = RandomSurface(rng, f, 90, 20), src = RandomSurface(rng, f, 90, 20),
             to = RandomSurface(rng, f, 90, 20);
        const int x = Uniform(rng, -20, 60), y = Uniform(rng, -5, 15), w = Uniform(rng, 1, 100),
                  h = Uniform(rng, 1, 25);
        const int sx = Uniform(rng, -5, 40), sy = Uniform(rng, -3, 10);
        const int opacity = Uniform(rng, 0, 255), rate = Uniform(rng, 1, 254);
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) { return d.InnerAlphaBlt(x, y, w, h, src.get(), sx, sy); });
        ExpectSame(*dst, level,
                   [&](CDirectDrawSurface& d) { return d.BitBltAlpha(x, y, w, h, src.get(), sx, sy, opacity); });
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) {
            // `from` is the surface itself, as the transitions use it.
            return d.CrossBlend(&d, x, y, w, h, to.get(), sx, sy, rate) == engine::DirtyRect{} ? 1 : 0;
        });
        auto from = Clone(*dst);
        auto whole = MakeSurface(dst->GetWidth(), dst->GetHeight(), f);
        FillRandom(*whole, rng);
        CAlphaPlane mask;
        ASSERT_EQ(mask.Create(dst->GetWidth(), dst->GetHeight()), 0);
        FillRuns(mask, rng);
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) {
            return d.MaskBlend(from.get(), whole.get(), mask.GetData(),
                               static_cast<size_t>(dst->GetWidth()) * dst->GetHeight());
        });
    });
}

TEST(VectorCode, ColorBlendMatchesTheTables) {
    ForEveryPath(40, [](std::mt19937& rng, PixelFormatCode f, SimdLevel level) {
        auto dst = RandomSurface(rng, f, 120, 12);
        // Rows long and short against the 48-byte blocks, strengths at both ends.
        const int a = rng() % 4 == 0 ? 255 * Uniform(rng, 0, 1) : Uniform(rng, 0, 300);
        const int red = Uniform(rng, 0, 255), green = Uniform(rng, 0, 255), blue = Uniform(rng, 0, 255);
        const int x = Uniform(rng, -10, 60), y = Uniform(rng, -3, 8), w = Uniform(rng, 1, 130), h = Uniform(rng, 1, 14);
        ExpectSame(*dst, level,
                   [&](CDirectDrawSurface& d) { return d.ColorBlendRect(x, y, w, h, a, red, green, blue); });
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) { return d.ColorBlend(a, red, green, blue); });
    });
}

TEST(VectorCode, BilinearScalersMatchThePixelLoop) {
    ForEveryPath(60, [](std::mt19937& rng, PixelFormatCode f, SimdLevel level) {
        auto dst = RandomSurface(rng, f, 120, 50), src = RandomSurface(rng, f, 70, 40);
        const int sw = src->GetWidth(), sh = src->GetHeight();
        // Exact 1:1, whole multiples (no fraction), near 1, far up and far down.
        auto size = [&](int s) {
            switch (rng() % 5) {
            case 0: return s;
            case 1: return 2 * s;
            case 2: return std::max(1, s + Uniform(rng, -2, 2));
            case 3: return std::max(1, s / Uniform(rng, 2, 9));
            default: return Uniform(rng, 1, 150);
            }
        };
        const int w = size(sw), h = size(sh);
        const int x = Uniform(rng, -w, dst->GetWidth()), y = Uniform(rng, -h, dst->GetHeight());
        const int rx = Uniform(rng, 0, sw - 1), ry = Uniform(rng, 0, sh - 1);
        const int rw = Uniform(rng, 1, sw - rx + 3), rh = Uniform(rng, 1, sh - ry + 3);  // may reach outside
        const int zoom = rng() % 4 == 0 ? 1024 : Uniform(rng, 100, 4000);
        const int opacity = rng() % 3 == 0 ? 255 : Uniform(rng, 1, 255);
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) { return d.ZoomAlphaBlt(x, y, src.get(), zoom); });
        ExpectSame(*dst, level,
                   [&](CDirectDrawSurface& d) { return d.ZoomBlt(x, y, src.get(), rx, ry, rw, rh, zoom, opacity, 0); });
        ExpectSame(*dst, level,
                   [&](CDirectDrawSurface& d) { return d.ZoomBlt(x, y, src.get(), rx, ry, rw, rh, zoom, opacity, 1); });
        for (int flag : {0, 1}) {
            ExpectSame(*dst, level, [&](CDirectDrawSurface& d) {
                return d.StretchAlphaBlt(x, y, w, h, src.get(), rx, ry, rw, rh, opacity, flag);
            });
        }
    });
}

TEST(VectorCode, RotateBltMatchesThePixelLoop) {
    ForEveryPath(40, [](std::mt19937& rng, PixelFormatCode f, SimdLevel level) {
        auto dst = RandomSurface(rng, f, 90, 70), src = RandomSurface(rng, f, 50, 40);
        // Key-coloured source pixels, which the copy skips.
        for (int k = 0; k < 40; ++k)
            Put(*src, Uniform(rng, 0, src->GetWidth() - 1), Uniform(rng, 0, src->GetHeight() - 1), engine::KeyColor(f));
        const int sx = Uniform(rng, 0, src->GetWidth() - 1), sy = Uniform(rng, 0, src->GetHeight() - 1);
        const int sw = Uniform(rng, 1, src->GetWidth()), sh = Uniform(rng, 1, src->GetHeight());
        const int x = Uniform(rng, -40, 80), y = Uniform(rng, -40, 60);
        // Quarter turns and other angles, negative and past a full turn.
        const int angle = rng() % 4 == 0 ? 256 * Uniform(rng, -4, 4) : Uniform(rng, -3000, 3000);
        const float scale = rng() % 4 == 0 ? 1024.0f : static_cast<float>(Uniform(rng, 4, 4000)) + 0.5f;
        // An alpha plane smaller than the source limits what is drawn.
        CAlphaPlane small;
        ASSERT_EQ(small.Create(std::max(1, src->GetWidth() - 5), std::max(1, src->GetHeight() - 3)), 0);
        FillRuns(small, rng);
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) {
            return d.RotateBlt(x, y, src.get(), sx, sy, sw, sh, angle, scale, nullptr);
        });
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) {
            return d.RotateBlt(x, y, src.get(), sx, sy, sw, sh, angle, scale, &src->GetAlphaPlane());
        });
        ExpectSame(*dst, level, [&](CDirectDrawSurface& d) {
            return d.RotateBlt(x, y, src.get(), sx, sy, sw, sh, angle, scale, &small);
        });
    });
}

}  // namespace
}  // namespace blit_test
