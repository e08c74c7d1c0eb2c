// Surfaces, random contents, paths and comparisons shared by the blitter tests.
#include "blit_fixture.h"

#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/simd.h"

namespace blit_test {

// Gives the blitter tests their surfaces, repeatable random contents and pixel comparisons, with
// pixels handled as plain integers. Get and Put join and split a pixel byte by byte, lowest byte
// first, and Pixels and ExpectPixels build on Get, so tests can state expected values the same way
// for each format. PathScope changes process-wide settings, so it has to stay alive around the
// blits it steers.
std::vector<Path> AllPaths() {
    using engine::blit::SimdLevel;
    std::vector<Path> paths = {{"plain", false, SimdLevel::Plain}, {"sse2", true, SimdLevel::Sse2}};
    if (engine::blit::SimdLevelSupported(SimdLevel::Avx2)) paths.push_back({"avx2", true, SimdLevel::Avx2});
    return paths;
}

PathScope::PathScope(const Path& path) {
    engine::SetSimdEnabled(path.simd);
    engine::blit::SetVectorLevel(path.level);
}

// Sets fixed defaults rather than the values the constructor found, so scopes are used one after
// another, not nested.
PathScope::~PathScope() {
    engine::ClearSimdOverride();
    engine::blit::SetVectorLevel(engine::blit::SimdLevel::Plain);
}

std::string FormatName(PixelFormatCode code) { return std::to_string(static_cast<int>(code)); }

int Bpp(PixelFormatCode code) { return engine::BytesPerPixel(code); }

std::unique_ptr<CDirectDrawSurface> MakeSurface(int w, int h, PixelFormatCode code) {
    engine::BuildBlitTables();
    auto s = std::make_unique<CDirectDrawSurface>();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(s->Create(w, h, engine::kDdsCapsSystemMemory, code), 0);
    return s;
}

uint32_t Get(CDirectDrawSurface& s, int x, int y) {
    const int bpp = Bpp(s.GetPixelFormatCode());
    const uint8_t* p = s.GetRowAddress(y) + x * bpp;
    uint32_t v = 0;
    for (int k = 0; k < bpp; ++k) v |= static_cast<uint32_t>(p[k]) << (8 * k);
    return v;
}

void Put(CDirectDrawSurface& s, int x, int y, uint32_t v) {
    const int bpp = Bpp(s.GetPixelFormatCode());
    uint8_t* p = s.GetRowAddress(y) + x * bpp;
    for (int k = 0; k < bpp; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

void FillRandom(CDirectDrawSurface& s, std::mt19937& rng) {
    const int bytes = s.GetWidth() * Bpp(s.GetPixelFormatCode());
    // The two rows past the height need known contents too: a bilinear sample on the last row also
    // reads the row below it.
    for (int y = 0; y < s.GetHeight() + 2; ++y) {
        uint8_t* row = s.GetRowAddress(y);
        for (int i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(rng());
    }
}

void FillRuns(CAlphaPlane& plane, std::mt19937& rng) {
    // Treats the plane as one packed array, so a run may continue from one row into the next.
    const int n = plane.GetWidth() * (plane.GetHeight() + 2);
    uint8_t* p = plane.GetData();
    for (int i = 0; i < n;) {
        const int kind = static_cast<int>(rng() % 3);
        const int len = 1 + static_cast<int>(rng() % 20);
        for (int k = 0; k < len && i < n; ++k, ++i)
            p[i] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
    }
}

std::vector<uint32_t> Pixels(CDirectDrawSurface& s) {
    std::vector<uint32_t> v;
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x) v.push_back(Get(s, x, y));
    return v;
}

void ExpectPixels(CDirectDrawSurface& s, const std::vector<uint32_t>& want) {
    const std::vector<uint32_t> got = Pixels(s);
    ASSERT_EQ(got.size(), want.size());
    int bad = 0, first = -1;
    for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            if (first < 0) first = static_cast<int>(i);
            ++bad;
        }
    }
    if (bad == 0) return;
    const int w = s.GetWidth();
    // The index turns back into a position: with width 47, index 100 is (6, 2).
    ADD_FAILURE() << bad << " pixels differ; first at (" << first % w << ", " << first / w << "): want 0x" << std::hex
                  << want[first] << ", got 0x" << got[first];
}

}  // namespace blit_test
