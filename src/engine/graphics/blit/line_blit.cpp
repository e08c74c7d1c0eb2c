// Lightened lines: Cohen-Sutherland clipping, then Bresenham steps along the major axis.
#include <algorithm>
#include <cstdlib>

#include "engine/graphics/blit/blit_kernels.h"
#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/blit/pixel_access.h"

namespace engine::blit {
namespace {

constexpr int kLeft = 1, kRight = 2, kTop = 4, kBottom = 8;

int RegionCode(int64_t x, int64_t y, int w, int h) {
    int code = 0;
    if (x < 0) code |= kLeft;
    else if (x > w - 1) code |= kRight;
    if (y < 0) code |= kTop;
    else if (y > h - 1) code |= kBottom;
    return code;
}

// Clips the segment to [0, w) x [0, h). The outside end point is replaced by the
// intersection with the first edge it lies beyond, in the order left, right, top, bottom.
bool ClipSegment(int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1, int w, int h) {
    // Each pass moves one end point onto an edge line; rounding can need one more pass for
    // the same point, and a segment still outside after that is rejected.
    for (int pass = 0; pass < 8; ++pass) {
        const int c0 = RegionCode(x0, y0, w, h), c1 = RegionCode(x1, y1, w, h);
        if ((c0 | c1) == 0) return true;
        if (c0 & c1) return false;
        const int c = c0 ? c0 : c1;
        int64_t x, y;
        if (c & kLeft) {
            x = 0, y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0);
        } else if (c & kRight) {
            x = w - 1, y = y0 + (y1 - y0) * (w - 1 - x0) / (x1 - x0);
        } else if (c & kTop) {
            y = 0, x = x0 + (x1 - x0) * (0 - y0) / (y1 - y0);
        } else {
            y = h - 1, x = x0 + (x1 - x0) * (h - 1 - y0) / (y1 - y0);
        }
        if (c == c0) x0 = x, y0 = y;
        else x1 = x, y1 = y;
    }
    return false;
}

// One pixel moved towards white by v / 256, in place.
template <PixelFormat F>
inline void Lighten(uint8_t* p, int v) {
    if constexpr (F == PixelFormat::Rgb555) {
        // Every channel moves towards white (31) by v / 256.
        const uint32_t px = LoadPixel(p, 2);
        uint32_t out = 0;
        for (int shift = 0; shift <= 10; shift += 5) {
            const uint32_t c = (px >> shift) & 31;
            out |= ((c * (256 - v) + 31 * v) >> 8) << shift;
        }
        StorePixel(p, 2, out);
    } else if constexpr (F == PixelFormat::Rgb565) {
        // Saturating add of the grey (v >> 3, v >> 2, v >> 3).
        const uint32_t px = LoadPixel(p, 2);
        const uint32_t r = std::min<uint32_t>(31, (px >> 11) + (v >> 3));
        const uint32_t g = std::min<uint32_t>(63, ((px >> 5) & 63) + (v >> 2));
        const uint32_t b = std::min<uint32_t>(31, (px & 31) + (v >> 3));
        StorePixel(p, 2, r << 11 | g << 5 | b);
    } else {
        // Each byte (the top one of 8888 too) becomes T2[v][byte] + v.
        constexpr int kBytes = F == PixelFormat::Rgb888 ? 3 : 4;
        const uint8_t* t2 = T2[v];
        for (int k = 0; k < kBytes; ++k) p[k] = static_cast<uint8_t>(t2[p[k]] + v);
    }
}

// Bresenham from (x, y) to (ex, ey), both inside dst, end points included.
template <PixelFormat F>
void LineSteps(const PixelView& dst, const PlaneView& test, int x, int y, int ex, int ey, int v) {
    constexpr int kBpp = F == PixelFormat::Rgb888 ? 3 : F == PixelFormat::Argb8888 ? 4 : 2;
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int stepx = x < ex ? 1 : -1, stepy = y < ey ? 1 : -1;
    const bool tested = !test.Empty();
    int err = dx + dy;
    for (;;) {
        const bool free = !tested || x >= test.width || y >= test.height || test.Row(y)[x] == 0;
        if (free) Lighten<F>(dst.Row(y) + x * kBpp, v);
        if (x == ex && y == ey) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += stepx;
        if (e2 <= dx) err += dx, y += stepy;
    }
}

}  // namespace

void LinePixels(const PixelView& dst, const PlaneView& test, int x0, int y0, int x1, int y1, int strength) {
    int64_t ax = x0, ay = y0, bx = x1, by = y1;
    if (dst.width <= 0 || dst.height <= 0) return;
    if (!ClipSegment(ax, ay, bx, by, dst.width, dst.height)) return;
    const int v = Clamp(strength, 0, 255);
    const int x = static_cast<int>(ax), y = static_cast<int>(ay);
    const int ex = static_cast<int>(bx), ey = static_cast<int>(by);
    switch (dst.format) {
    case PixelFormat::Rgb565: LineSteps<PixelFormat::Rgb565>(dst, test, x, y, ex, ey, v); break;
    case PixelFormat::Rgb555: LineSteps<PixelFormat::Rgb555>(dst, test, x, y, ex, ey, v); break;
    case PixelFormat::Rgb888: LineSteps<PixelFormat::Rgb888>(dst, test, x, y, ex, ey, v); break;
    case PixelFormat::Argb8888: LineSteps<PixelFormat::Argb8888>(dst, test, x, y, ex, ey, v); break;
    }
}

}  // namespace engine::blit
