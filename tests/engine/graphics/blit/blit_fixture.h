// Surfaces, random contents, paths and comparisons shared by the blitter tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/blit/blit_types.h"
#include "engine/graphics/direct_draw_surface.h"

namespace blit_test {

using engine::CAlphaPlane;
using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

inline constexpr PixelFormatCode kFormats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555,
                                               PixelFormatCode::Rgb888, PixelFormatCode::Argb8888};

/// One way through the blitters: the plain path, or one vector level.
struct Path {
    std::string name;
    bool simd;
    engine::blit::SimdLevel level;
};
/// Plain, SSE2, and AVX2 when the processor has it.
std::vector<Path> AllPaths();

/// Sets the process-wide flag and vector level for one path; restores both on destruction.
class PathScope {
public:
    explicit PathScope(const Path& path);
    ~PathScope();
};

std::string FormatName(PixelFormatCode code);
int Bpp(PixelFormatCode code);

/// A blank system-memory surface (tables built).
std::unique_ptr<CDirectDrawSurface> MakeSurface(int w, int h, PixelFormatCode code);

/// Pixel at (x, y) as one integer (16-bit word, 24-bit 0xRRGGBB, 32-bit word); rows
/// height and height + 1 are the spare rows.
uint32_t Get(CDirectDrawSurface& s, int x, int y);
void Put(CDirectDrawSurface& s, int x, int y, uint32_t v);

/// Random bytes in every row, spare rows included.
void FillRandom(CDirectDrawSurface& s, std::mt19937& rng);
/// Random alpha in runs of 0, 255 and other values (lengths 1 to 20), spare rows included,
/// so that whole 8-byte blocks of each kind and blocks mixing them all occur.
void FillRuns(CAlphaPlane& plane, std::mt19937& rng);

/// All visible pixels, row by row.
std::vector<uint32_t> Pixels(CDirectDrawSurface& s);

/// Compares the surface with the expected pixels; on a mismatch reports how many differ
/// and the first one.
void ExpectPixels(CDirectDrawSurface& s, const std::vector<uint32_t>& want);

}  // namespace blit_test
