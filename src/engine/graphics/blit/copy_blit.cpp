// Plain, keyed and mirrored copies.
#include <cstring>
#include <vector>

#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/pixel_access.h"

namespace engine::blit {
namespace {

// A copy within one surface whose destination lies below its source must run bottom-up,
// or it would read rows it has already written.
bool RunsBottomUp(const PixelView& dst, const PixelView& src, const ClippedCopy& c) {
    return dst.bits == src.bits && c.dy > c.sy;
}

}  // namespace

void CopyPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c) {
    const size_t bytes = static_cast<size_t>(c.w) * dst.Bpp();
    // Whole rows of surfaces without padding lie back to back: one move does them all.
    if (bytes == static_cast<size_t>(dst.pitch) && dst.pitch == src.pitch) {
        std::memmove(dst.Row(c.dy), src.Row(c.sy), bytes * c.h);
        return;
    }
    const bool up = RunsBottomUp(dst, src, c);
    for (int k = 0; k < c.h; ++k) {
        const int j = up ? c.h - 1 - k : k;
        std::memmove(dst.Row(c.dy + j) + c.dx * dst.Bpp(), src.Row(c.sy + j) + c.sx * src.Bpp(), bytes);
    }
}

namespace {

// The keyed row copy for one pixel size, so the compiler sees fixed-width loads and stores.
// `key` and `mask` select the colour bits compared (8888 ignores its top byte).
template <int kBpp>
void KeyCopyRow(uint8_t* d, const uint8_t* s, int n, uint32_t key, uint32_t mask) {
    for (int i = 0; i < n; ++i) {
        uint32_t v;
        if constexpr (kBpp == 2) {
            uint16_t w;
            std::memcpy(&w, s + 2 * i, 2);
            if (w != key) std::memcpy(d + 2 * i, &w, 2);
            continue;
        } else if constexpr (kBpp == 4) {
            std::memcpy(&v, s + 4 * i, 4);
        } else {
            v = static_cast<uint32_t>(s[3 * i] | s[3 * i + 1] << 8 | s[3 * i + 2] << 16);
        }
        if ((v & mask) != key) std::memcpy(d + kBpp * i, s + kBpp * i, kBpp);
    }
}

}  // namespace

void KeyCopyPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c) {
    const int bpp = dst.Bpp();
    const bool up = RunsBottomUp(dst, src, c);
    const bool same_surface = dst.bits == src.bits;
    const uint32_t key = dst.format == PixelFormat::Rgb565   ? 0x07E0
                         : dst.format == PixelFormat::Rgb555 ? 0x03E0
                                                             : 0x00FF00;
    std::vector<uint8_t> row(same_surface ? static_cast<size_t>(c.w) * bpp : 0);
    for (int k = 0; k < c.h; ++k) {
        const int j = up ? c.h - 1 - k : k;
        uint8_t* d = dst.Row(c.dy + j) + c.dx * bpp;
        const uint8_t* s = src.Row(c.sy + j) + c.sx * bpp;
        if (same_surface) {
            std::memcpy(row.data(), s, row.size());
            s = row.data();
        }
        // 8888 tests the colour bits and moves the whole word, top byte included.
        switch (bpp) {
        case 2: KeyCopyRow<2>(d, s, c.w, key, 0xFFFF); break;
        case 3: KeyCopyRow<3>(d, s, c.w, key, 0xFFFFFF); break;
        default: KeyCopyRow<4>(d, s, c.w, key, 0xFFFFFF); break;
        }
    }
}

void MirrorPixels(const PixelView& dst, const PixelView& src, const PlaneView& alpha, const ClippedCopy& c, int mode) {
    const int bpp = dst.Bpp();
    const bool up = RunsBottomUp(dst, src, c);
    std::vector<uint8_t> row(static_cast<size_t>(c.w) * bpp);
    const ChannelSet ch = ChannelsOf(dst.format);
    for (int k = 0; k < c.h; ++k) {
        const int j = up ? c.h - 1 - k : k;
        uint8_t* d = dst.Row(c.dy + j) + c.dx * bpp;
        // A reversed copy cannot run in place, so the source row is taken first.
        std::memcpy(row.data(), src.Row(c.sy + j) + c.sx * bpp, row.size());
        const uint8_t* a = mode == 2 ? alpha.Row(c.sy + j) + c.sx : nullptr;
        for (int i = 0; i < c.w; ++i) {
            const int si = c.w - 1 - i;
            const uint32_t s = LoadPixel(row.data() + si * bpp, bpp);
            if (mode == 0) {
                StorePixel(d + i * bpp, bpp, s);
            } else if (mode == 1) {
                if (!IsKeyPixel(dst.format, s)) StorePixel(d + i * bpp, bpp, s);
            } else {
                const int av = a[si];
                const int A = av + (av > 0);
                if (A == 0) continue;
                uint8_t* dp = d + i * bpp;
                if (bpp == 2) {
                    const uint32_t dv = LoadPixel(dp, 2);
                    uint32_t out = 0;
                    for (const Channel& cc : ch.c) {
                        const uint32_t sc = (s & cc.mask) >> cc.shift, dc = (dv & cc.mask) >> cc.shift;
                        out |= ((sc * A + dc * (256 - A)) >> 8) << cc.shift;
                    }
                    StorePixel(dp, 2, out);
                } else {
                    const uint8_t* sp = row.data() + si * bpp;
                    for (int b = 0; b < bpp; ++b) dp[b] = static_cast<uint8_t>((sp[b] * A + dp[b] * (256 - A)) >> 8);
                }
            }
        }
    }
}

}  // namespace engine::blit
