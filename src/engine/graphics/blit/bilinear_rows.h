// The vector kernels of the bilinear scalers, one set per SIMD level, bit for bit the same
// as the pixel loop in bilinear_blit.cpp.
//
// The work is split in two passes. Sampling a source row at every destination column gives,
// per colour channel, C(X) x (255 - fx) + C(X + 1) x fx, and the same for the alpha through
// the product table; a row sampled once serves every destination row that reads it. Blending
// a destination row then combines two sampled rows with the row fraction. Everything runs in
// 16-bit lanes: the pixel loop's 64-bit sums are rebuilt exactly from their high and low
// parts.
#pragma once
#include <cstdint>

#include "engine/graphics/blit/blit_kernels.h"

namespace engine::blit {

/// Columns are processed in groups of this many; the arrays below are padded to a multiple.
inline constexpr int kBilinearGroup = 16;

/// One source row sampled at the destination columns (each array padded to the group).
struct SampledRow {
    uint16_t* c[3] = {};     ///< red, green, blue: C(X) x (255 - fx) + C(X + 1) x fx
    uint16_t* a = nullptr;   ///< P[a(X)][255 - fx] + P[a(X + 1)][fx]
    uint16_t* a0 = nullptr;  ///< a(X): 0 leaves the destination pixel alone
};

/// The columns of one scaling: source column X and fraction fx (0..255) per destination
/// column, padded to the group with a column that is safe to read.
struct BilinearColumns {
    const int32_t* x = nullptr;
    const uint16_t* fx = nullptr;
    int padded = 0;
    bool wide_alpha = false;  ///< alpha rows may be read up to two bytes after a(X + 1)
    /// Source columns first..last are all that the columns read (X + 1 included).
    int first = 0, last = 0;
    /// Per group: 1 when each half of it (8 columns) reads within 16 source columns from
    /// its first one, base[2g] and base[2g + 1]; then idx0 and idx1 (16 bytes per group)
    /// are the offsets of X and X + 1 from the half's base (X again where fx is 0).
    const uint8_t* near = nullptr;
    const int32_t* base = nullptr;
    const uint8_t* idx0 = nullptr;
    const uint8_t* idx1 = nullptr;
};

struct BilinearOps {
    /// Samples source row `row` (pixels) and `alpha_row` at every padded column.
    void (*sample_row)(const uint8_t* row, const uint8_t* alpha_row, const BilinearColumns& cols,
                       const SampledRow& out);
    /// Blends n destination pixels from `dst` on (and adds the alpha into `dst_alpha` when it
    /// is not null) from the rows above and below, weighted 255 - fy and fy. `O` is the
    /// opacity plus one (Weighted, Additive).
    void (*blend_row)(uint8_t* dst, uint8_t* dst_alpha, const SampledRow& top, const SampledRow& bottom, int fy, int n,
                      int O);
    /// The same at 1:1, straight from the n source pixels at `src` and their alpha.
    void (*blend_row_direct)(uint8_t* dst, uint8_t* dst_alpha, const uint8_t* src, const uint8_t* src_alpha, int n,
                             int O);
};

/// The kernels of a vector level (Sse2 or Avx2) for one format and mode.
const BilinearOps& BilinearOpsFor(SimdLevel level, PixelFormat format, BilinearJob::Mode mode);

/// The channels of each format: bytes per pixel, and per channel its shift and width.
template <PixelFormat F>
struct FormatLayout {
    static constexpr int kBpp = 4;
    static constexpr int kShift[3] = {16, 8, 0};
    static constexpr int kBits[3] = {8, 8, 8};
};
template <>
struct FormatLayout<PixelFormat::Rgb888> {
    static constexpr int kBpp = 3;
    static constexpr int kShift[3] = {16, 8, 0};
    static constexpr int kBits[3] = {8, 8, 8};
};
template <>
struct FormatLayout<PixelFormat::Rgb565> {
    static constexpr int kBpp = 2;
    static constexpr int kShift[3] = {11, 5, 0};
    static constexpr int kBits[3] = {5, 6, 5};
};
template <>
struct FormatLayout<PixelFormat::Rgb555> {
    static constexpr int kBpp = 2;
    static constexpr int kShift[3] = {10, 5, 0};
    static constexpr int kBits[3] = {5, 5, 5};
};

}  // namespace engine::blit
