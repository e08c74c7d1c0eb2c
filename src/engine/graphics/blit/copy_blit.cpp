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
    const bool up = RunsBottomUp(dst, src, c);
    for (int k = 0; k < c.h; ++k) {
        const int j = up ? c.h - 1 - k : k;
        std::memmove(dst.Row(c.dy + j) + c.dx * dst.Bpp(), src.Row(c.sy + j) + c.sx * src.Bpp(),
                     bytes);
    }
}

void KeyCopyPixels(const PixelView& dst, const PixelView& src, const ClippedCopy& c) {
    const int bpp = dst.Bpp();
    const bool up = RunsBottomUp(dst, src, c);
    const bool same_row_overlap = dst.bits == src.bits;
    std::vector<uint8_t> row(same_row_overlap ? static_cast<size_t>(c.w) * bpp : 0);
    for (int k = 0; k < c.h; ++k) {
        const int j = up ? c.h - 1 - k : k;
        uint8_t* d = dst.Row(c.dy + j) + c.dx * bpp;
        const uint8_t* s = src.Row(c.sy + j) + c.sx * bpp;
        if (same_row_overlap) {
            std::memcpy(row.data(), s, row.size());
            s = row.data();
        }
        for (int i = 0; i < c.w; ++i) {
            // 8888 tests the colour bits and moves the whole word, top byte included.
            const uint32_t v = LoadPixel(s + i * bpp, bpp);
            if (!IsKeyPixel(dst.format, v)) StorePixel(d + i * bpp, bpp, v);
        }
    }
}

void MirrorPixels(const PixelView& dst, const PixelView& src, const PlaneView& alpha,
                  const ClippedCopy& c, int mode) {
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
                    for (int b = 0; b < bpp; ++b)
                        dp[b] = static_cast<uint8_t>((sp[b] * A + dp[b] * (256 - A)) >> 8);
                }
            }
        }
    }
}

}  // namespace engine::blit
