// Reference formulas of the blends, written from their definitions, for the blitter tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/graphics/pixel_format_code.h"

namespace blit_test {

/// The exact /255 blend of s over d with weight a: floor(s a / 255) + d - floor(d a / 255).
inline int TableBlend(int s, int d, int a) { return s * a / 255 + d - d * a / 255; }

/// One row of 24/32-bit bytes as the vector path defines it: blocks of 8 bytes from the start
/// of the row; a block of all-0 weights keeps d, all-255 takes s, others (s w + d (255 - w)) >> 8;
/// the bytes after the last whole block use the exact blend. The plain path uses the exact
/// blend everywhere.
inline std::vector<uint8_t> BlendBytes(bool simd, const std::vector<uint8_t>& s, const std::vector<uint8_t>& d,
                                       const std::vector<uint8_t>& w) {
    std::vector<uint8_t> out(d.size());
    const size_t whole = simd ? d.size() / 8 * 8 : 0;
    for (size_t b = 0; b < whole; b += 8) {
        const bool all0 = std::all_of(w.begin() + b, w.begin() + b + 8, [](int v) { return v == 0; });
        const bool all255 = std::all_of(w.begin() + b, w.begin() + b + 8, [](int v) { return v == 255; });
        for (size_t k = b; k < b + 8; ++k)
            out[k] = all0 ? d[k] : all255 ? s[k] : static_cast<uint8_t>((s[k] * w[k] + d[k] * (255 - w[k])) >> 8);
    }
    for (size_t k = whole; k < d.size(); ++k) out[k] = static_cast<uint8_t>(TableBlend(s[k], d[k], w[k]));
    return out;
}

/// 16-bit pixels: each channel (s x A + d x (256 - A)) >> 8.
inline uint32_t Blend16(engine::PixelFormatCode f, uint32_t s, uint32_t d, int A) {
    const bool is565 = f == engine::PixelFormatCode::Rgb565;
    const int gbits = is565 ? 63 : 31, rshift = is565 ? 11 : 10;
    auto mix = [&](int sc, int dc) { return (sc * A + dc * (256 - A)) >> 8; };
    const int r = mix((s >> rshift) & 31, (d >> rshift) & 31);
    const int g = mix((s >> 5) & gbits, (d >> 5) & gbits);
    const int b = mix(s & 31, d & 31);
    return static_cast<uint32_t>(r << rshift | g << 5 | b);
}

/// Splits 24/32-bit pixels into their bytes, and joins them again.
inline void AppendBytes(std::vector<uint8_t>& out, uint32_t pixel, int bpp) {
    for (int k = 0; k < bpp; ++k) out.push_back(static_cast<uint8_t>(pixel >> (8 * k)));
}
inline uint32_t JoinBytes(const std::vector<uint8_t>& bytes, int index, int bpp) {
    uint32_t v = 0;
    for (int k = 0; k < bpp; ++k) v |= static_cast<uint32_t>(bytes[index * bpp + k]) << (8 * k);
    return v;
}

}  // namespace blit_test
