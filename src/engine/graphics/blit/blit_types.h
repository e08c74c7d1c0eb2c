// Raw views of pixel memory and alpha planes, and the SIMD levels, that the blit kernels
// work with. The kernels never see a surface object: the members of
// CDirectDrawSurface lock their surfaces, clip (engine/graphics/rect_clip.h), and hand
// these views down.
#pragma once
#include <cstdint>

#include "engine/platform/pixel_format.h"

namespace engine::blit {

using platform::PixelFormat;

/// Pixel rows of one surface. Row y starts at bits + y x pitch. The memory holds two
/// spare rows below the last one, which bilinear reads of row y + 1 may touch.
struct PixelView {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Rgb565;

    uint8_t* Row(int y) const { return bits + static_cast<intptr_t>(y) * pitch; }
    int Bpp() const { return platform::BytesPerPixel(format); }
};

/// An 8-bit plane (alpha or mask): rows of exactly width bytes, two spare rows below.
struct PlaneView {
    uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;

    uint8_t* Row(int y) const { return bytes + static_cast<intptr_t>(y) * width; }
    bool Empty() const { return bytes == nullptr || width <= 0 || height <= 0; }
};

/// Which code path runs. Plain uses the tables; Sse2 and Avx2 reproduce, bit for bit,
/// the results of the engine's original 64-bit SIMD path (block skips and copies of
/// whole 8-byte blocks included).
enum class SimdLevel { Plain, Sse2, Avx2 };

/// The best level this processor runs (Avx2 or Sse2; x86-64 always has SSE2).
SimdLevel BestSimdLevel();
/// True when the processor can run `level`.
bool SimdLevelSupported(SimdLevel level);
/// Makes the members take `level` (Sse2 or Avx2) whenever the process-wide SIMD flag is
/// on, instead of the best level, so both vector levels can be run on one processor.
/// Plain clears the choice.
void SetVectorLevel(SimdLevel level);
/// The vector level the members take while the SIMD flag is on.
SimdLevel VectorLevel();

/// Which code computes the results that the SIMD flag does not choose between: the plain
/// path's blends and the scalers. Vector (the default) runs vector code at VectorLevel(),
/// bit for bit the same as Scalar, the byte-at-a-time table lookups and pixel loops that
/// define those results and that the tests hold the vector code against.
enum class KernelCode { Vector, Scalar };
void SetKernelCode(KernelCode code);
KernelCode CurrentKernelCode();
/// The level a kernel whose results do not depend on the level runs at: Plain (its scalar
/// loop) when the kernel code is Scalar, else `level`, or VectorLevel() for Plain.
SimdLevel CodeLevel(SimdLevel level);

}  // namespace engine::blit
