// Row kernels of the alpha blends and mixes, one table per SIMD level, and the scalar
// formulas every level falls back to for the pixels after its last whole vector.
#pragma once
#include <cstdint>

#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/blit/blit_types.h"

namespace engine::blit {

/// How the 9-bit weight A (0..256) of a 16-bit blend is found for each pixel:
/// from an alpha byte a as A = a + (a > 0), optionally scaled by an opacity O (0..256) as
/// O x A >> 8; or one constant for the whole row when there is no alpha row.
struct Weight16 {
    const uint8_t* alpha = nullptr;  ///< one byte per pixel, or null for `constant`
    int opacity = -1;                ///< O in 0..256, or -1 for none
    int constant = 0;                ///< A when alpha is null
};

/// The row operations of one level. In all of them `out` may be the same memory as `s`
/// or `d`: every element is read before it is written.
struct RowOps {
    /// 565 (is565) or 555: each channel becomes (s x A + d x (256 - A)) >> 8.
    void (*blend16)(uint16_t* out, const uint16_t* s, const uint16_t* d, Weight16 w, int n, bool is565);
    /// Bytes with one weight per byte (`w`, nbytes long). SIMD levels: whole 8-byte blocks
    /// with all weights 0 give d, all 255 give s, others (s x w + d x (255 - w)) >> 8; the
    /// bytes after the last whole block, and every byte on the plain level, get
    /// `T1`[w][s] + `T2`[w][d].
    void (*blend_bytes)(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int nbytes);
    /// The same for 32-bit pixels with one weight per pixel (npix weights).
    void (*blend_px4)(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int npix);
    /// The same with one weight g (1..254) for every byte.
    void (*blend_const)(uint8_t* out, const uint8_t* s, const uint8_t* d, int g, int nbytes);
    /// The weights of a blend with opacity O (0..256): min(255, O x (a + (a > 0)) >> 8).
    void (*opacity_weights)(uint8_t* out, const uint8_t* a, int n, int O);
    /// The plain path's 16-bit cross-fade: each channel (f x (255 - g) + t x g') >> 8 with
    /// g' = g + 1 on 565 and g on 555 (g 1..254).
    void (*cross16)(uint16_t* out, const uint16_t* from, const uint16_t* to, int n, int g, bool is565);
    /// Each of n weights written three times (one per byte of a 24-bit pixel); `out` holds
    /// 3 x n + 1 bytes (the last one may be overwritten).
    void (*expand3)(uint8_t* out, const uint8_t* w, int n);
};

/// The operations of `level` (a level the processor does not run falls back to Sse2). The
/// plain level's operations run as vector code at VectorLevel(), bit for bit the same as
/// their table lookups, unless the kernel code is Scalar.
const RowOps& RowOpsFor(SimdLevel level);

// The scalar formulas, shared by every level.

inline void OpacityWeightsScalar(uint8_t* out, const uint8_t* a, int from, int n, int O) {
    for (int i = from; i < n; ++i) {
        const int w = (O * (a[i] + (a[i] > 0))) >> 8;
        out[i] = static_cast<uint8_t>(w > 255 ? 255 : w);
    }
}

inline int Weight16At(const Weight16& w, int i) {
    if (!w.alpha) return w.constant;
    const int a = w.alpha[i];
    const int A = a + (a > 0);
    return w.opacity < 0 ? A : (w.opacity * A) >> 8;
}

inline uint16_t Blend565(uint16_t s, uint16_t d, int A) {
    const int B = 256 - A;
    const int r = ((s >> 11) * A + (d >> 11) * B) >> 8;
    const int g = (((s >> 5) & 63) * A + ((d >> 5) & 63) * B) >> 8;
    const int b = ((s & 31) * A + (d & 31) * B) >> 8;
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

inline uint16_t Blend555(uint16_t s, uint16_t d, int A) {
    const int B = 256 - A;
    const int r = (((s >> 10) & 31) * A + ((d >> 10) & 31) * B) >> 8;
    const int g = (((s >> 5) & 31) * A + ((d >> 5) & 31) * B) >> 8;
    const int b = ((s & 31) * A + (d & 31) * B) >> 8;
    return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

inline void Blend16Scalar(uint16_t* out, const uint16_t* s, const uint16_t* d, Weight16 w, int from, int n,
                          bool is565) {
    for (int i = from; i < n; ++i) {
        const int A = Weight16At(w, i);
        out[i] = is565 ? Blend565(s[i], d[i], A) : Blend555(s[i], d[i], A);
    }
}

/// One 8-byte block of the SIMD blend, with its skip and copy rules.
inline void BlendBlock8(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w) {
    bool all0 = true, all255 = true;
    for (int k = 0; k < 8; ++k) {
        all0 = all0 && w[k] == 0;
        all255 = all255 && w[k] == 255;
    }
    if (all0) {
        for (int k = 0; k < 8; ++k) out[k] = d[k];
        return;
    }
    for (int k = 0; k < 8; ++k) out[k] = all255 ? s[k] : static_cast<uint8_t>((s[k] * w[k] + d[k] * (255 - w[k])) >> 8);
}

/// Whole blocks from byte `from` (a multiple of 8) on with the SIMD formula, then the tail
/// with the tables.
inline void BlendBytesTail(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int from, int nbytes) {
    int i = from;
    for (; i + 8 <= nbytes; i += 8) BlendBlock8(out + i, s + i, d + i, w + i);
    for (; i < nbytes; ++i) out[i] = static_cast<uint8_t>(T1[w[i]][s[i]] + T2[w[i]][d[i]]);
}

/// T1[w][s] + T2[w][d] for bytes from `from` on.
inline void TableBlendTail(uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int from, int nbytes) {
    for (int i = from; i < nbytes; ++i) out[i] = static_cast<uint8_t>(T1[w[i]][s[i]] + T2[w[i]][d[i]]);
}

inline void Cross16Scalar(uint16_t* out, const uint16_t* from, const uint16_t* to, int start, int n, int g,
                          bool is565) {
    const int gf = 255 - g, gt = is565 ? g + 1 : g;
    for (int i = start; i < n; ++i) {
        const int f = from[i], t = to[i];
        if (is565) {
            const int r = ((f >> 11) * gf + (t >> 11) * gt) >> 8;
            const int gr = (((f >> 5) & 63) * gf + ((t >> 5) & 63) * gt) >> 8;
            const int b = ((f & 31) * gf + (t & 31) * gt) >> 8;
            out[i] = static_cast<uint16_t>(r << 11 | gr << 5 | b);
        } else {
            const int r = (((f >> 10) & 31) * gf + ((t >> 10) & 31) * gt) >> 8;
            const int gr = (((f >> 5) & 31) * gf + ((t >> 5) & 31) * gt) >> 8;
            const int b = ((f & 31) * gf + (t & 31) * gt) >> 8;
            out[i] = static_cast<uint16_t>(r << 10 | gr << 5 | b);
        }
    }
}

inline void Expand3Scalar(uint8_t* out, const uint8_t* w, int from, int n) {
    for (int i = from; i < n; ++i) out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = w[i];
}

inline void BlendConstTail(uint8_t* out, const uint8_t* s, const uint8_t* d, int g, int from, int nbytes) {
    const int whole = nbytes & ~7;
    int i = from;
    for (; i < whole; ++i) out[i] = static_cast<uint8_t>((s[i] * g + d[i] * (255 - g)) >> 8);
    for (; i < nbytes; ++i) out[i] = static_cast<uint8_t>(T1[g][s[i]] + T2[g][d[i]]);
}

}  // namespace engine::blit
