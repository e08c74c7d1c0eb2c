// Rotated and scaled copies about a centre, stepping the source position in 16.16 fixed
// point along destination rows and columns.
//
// A destination pixel at (dx, dy) from the centre reads the source at the centre plus
// (dx cos + dy sin, -dx sin + dy cos) x 1024 / scale, with cos and sin from the 1024-step
// tables. So a source point to the right of the centre appears at angle j below the
// horizontal: increasing angles turn the picture clockwise on the screen.
#include <algorithm>
#include <cmath>

#include "engine/graphics/blit/blend_rows.h"
#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/blit/pixel_access.h"

namespace engine::blit {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [lo, hi] to the i for which 0 <= p + i x s < limit.
void Narrow(int64_t p, int64_t s, int64_t limit, int64_t& lo, int64_t& hi) {
    if (s == 0) {
        if (p < 0 || p >= limit) hi = lo - 1;
        return;
    }
    const int64_t a = -p, b = limit - 1 - p;  // a <= i s <= b
    if (s > 0) {
        lo = std::max(lo, CeilDiv(a, s));
        hi = std::min(hi, FloorDiv(b, s));
    } else {
        lo = std::max(lo, CeilDiv(b, s));
        hi = std::min(hi, FloorDiv(a, s));
    }
}

// The vector levels' loop: the same pixels, with each row cut in advance to the span whose
// source position lies inside the source rectangle (and the alpha plane), so that the inner
// loop tests nothing but the key colour or the alpha.
template <int kBpp>
void RotateSpans(const PixelView& dst, const PixelView& src, const PlaneView& alpha, const ClippedCopy& area, int cx,
                 int cy, int sx, int sy, int sw, int sh, int64_t ux, int64_t uy) {
    const int64_t vx = -uy, vy = ux;
    const int64_t u_centre = int64_t{sw / 2} << 16, v_centre = int64_t{sh / 2} << 16;
    const bool blend = !alpha.Empty();
    // Outside the alpha plane nothing is drawn either.
    const int64_t lu = blend ? std::min<int64_t>(sw, int64_t{alpha.width} - sx) : sw;
    const int64_t lv = blend ? std::min<int64_t>(sh, int64_t{alpha.height} - sy) : sh;
    if (lu <= 0 || lv <= 0) return;
    const bool is565 = dst.format == PixelFormat::Rgb565;
    const uint32_t key = kBpp == 2 ? (is565 ? 0x07E0u : 0x03E0u) : 0x00FF00u;
    const uint32_t colour = kBpp == 2 ? 0xFFFFu : 0xFFFFFFu;
    const int64_t first_dx = area.dx - cx;
    for (int j = 0; j < area.h; ++j) {
        const int64_t ddy = area.dy + j - cy;
        const int64_t u = u_centre + first_dx * ux + ddy * uy;
        const int64_t v = v_centre + first_dx * vx + ddy * vy;
        int64_t lo = 0, hi = area.w - 1;
        Narrow(u, ux, lu << 16, lo, hi);
        Narrow(v, vx, lv << 16, lo, hi);
        uint8_t* drow = dst.Row(area.dy + j) + static_cast<intptr_t>(area.dx) * kBpp;
        int64_t pu = u + lo * ux, pv = v + lo * vx;
        for (int64_t i = lo; i <= hi; ++i, pu += ux, pv += vx) {
            const int px = sx + static_cast<int>(pu >> 16), py = sy + static_cast<int>(pv >> 16);
            const uint8_t* sp = src.Row(py) + px * kBpp;
            uint8_t* dp = drow + i * kBpp;
            if (!blend) {
                const uint32_t s = LoadPixel(sp, kBpp);
                if ((s & colour) != key) StorePixel(dp, kBpp, s);
                continue;
            }
            const int a = alpha.Row(py)[px];
            if (a == 0) continue;
            if constexpr (kBpp == 2) {
                const uint16_t s = static_cast<uint16_t>(LoadPixel(sp, 2));
                const uint16_t d = static_cast<uint16_t>(LoadPixel(dp, 2));
                StorePixel(dp, 2, is565 ? Blend565(s, d, a + 1) : Blend555(s, d, a + 1));
            } else {
                for (int b = 0; b < kBpp; ++b) dp[b] = static_cast<uint8_t>(T1[a][sp[b]] + T2[a][dp[b]]);
            }
        }
    }
}

}  // namespace

void RotatePixels(const PixelView& dst, const PixelView& src, const PlaneView& alpha, int x, int y, int sx, int sy,
                  int sw, int sh, int angle, float scale, SimdLevel level) {
    if (sw <= 0 || sh <= 0 || !(scale >= 4.0f)) return;
    const int cx = x + sw / 2, cy = y + sh / 2;
    const double half_w = sw * static_cast<double>(scale) / 1024.0 / 2.0;
    const double half_h = sh * static_cast<double>(scale) / 1024.0 / 2.0;
    const double half_side_f = std::sqrt(2.0) * std::max(half_w, half_h);
    if (!(half_side_f < 1 << 20)) return;  // larger than any surface
    const int half = static_cast<int>(half_side_f);
    const ClippedCopy area = ClipRect(cx - half, cy - half, 2 * half, 2 * half, dst.width, dst.height);
    if (area.empty()) return;

    const int index = angle & 1023;
    const double k = 65536.0 / scale;
    const int64_t ux = static_cast<int64_t>(g_cos_table[index] * k);  // source u per destination x
    const int64_t uy = static_cast<int64_t>(g_sin_table[index] * k);  // source u per destination y
    if (CodeLevel(level) != SimdLevel::Plain) {
        switch (dst.Bpp()) {
        case 2: RotateSpans<2>(dst, src, alpha, area, cx, cy, sx, sy, sw, sh, ux, uy); break;
        case 3: RotateSpans<3>(dst, src, alpha, area, cx, cy, sx, sy, sw, sh, ux, uy); break;
        default: RotateSpans<4>(dst, src, alpha, area, cx, cy, sx, sy, sw, sh, ux, uy); break;
        }
        return;
    }
    const int64_t vx = -uy, vy = ux;
    const int64_t u_centre = int64_t{sw / 2} << 16, v_centre = int64_t{sh / 2} << 16;
    const int bpp = dst.Bpp();
    const ChannelSet ch = ChannelsOf(dst.format);
    const bool blend = !alpha.Empty();

    const int64_t first_dx = area.dx - cx;
    for (int j = 0; j < area.h; ++j) {
        const int64_t ddy = area.dy + j - cy;
        int64_t u = u_centre + first_dx * ux + ddy * uy;
        int64_t v = v_centre + first_dx * vx + ddy * vy;
        uint8_t* drow = dst.Row(area.dy + j);
        for (int i = 0; i < area.w; ++i, u += ux, v += vx) {
            const int64_t iu = u >> 16, iv = v >> 16;  // floor, also for negative positions
            if (iu < 0 || iu >= sw || iv < 0 || iv >= sh) continue;
            const int px = sx + static_cast<int>(iu), py = sy + static_cast<int>(iv);
            const uint32_t s = LoadPixel(src.Row(py) + px * bpp, bpp);
            uint8_t* dp = drow + (area.dx + i) * bpp;
            if (!blend) {
                if (!IsKeyPixel(dst.format, s)) StorePixel(dp, bpp, s);
                continue;
            }
            if (px >= alpha.width || py >= alpha.height) continue;
            const int a = alpha.Row(py)[px];
            if (a == 0) continue;
            if (bpp == 2) {
                const int A = a + 1;
                const uint32_t d = LoadPixel(dp, 2);
                uint32_t out = 0;
                for (const Channel& c : ch.c) {
                    const uint32_t sc = (s & c.mask) >> c.shift, dc = (d & c.mask) >> c.shift;
                    out |= ((sc * A + dc * (256 - A)) >> 8) << c.shift;
                }
                StorePixel(dp, 2, out);
            } else {
                const uint8_t* sp = src.Row(py) + px * bpp;
                for (int b = 0; b < bpp; ++b) dp[b] = static_cast<uint8_t>(T1[a][sp[b]] + T2[a][dp[b]]);
            }
        }
    }
}

}  // namespace engine::blit
