// Clipping of a copy between two pixel areas (surfaces or alpha planes), and of a
// rectangle against one area.
#pragma once

namespace engine {

/// The part of a copy that is valid on both sides: destination position, source position
/// and the common size. `empty()` means nothing is drawn.
struct ClippedCopy {
    int dx = 0, dy = 0;
    int sx = 0, sy = 0;
    int w = 0, h = 0;
    constexpr bool empty() const { return w <= 0 || h <= 0; }
};

/// Clips the destination rectangle (dx, dy, w, h) to [0, dst_w) x [0, dst_h) and the equally
/// sized source rectangle at (sx, sy) to [0, src_w) x [0, src_h), keeping the correspondence.
/// A width or height of 0 or less, an area of size 0 or an empty result gives an empty copy.
constexpr ClippedCopy ClipCopy(int dx, int dy, int w, int h, int dst_w, int dst_h, int sx, int sy, int src_w,
                               int src_h) {
    ClippedCopy c{};
    if (w <= 0 || h <= 0 || dst_w <= 0 || dst_h <= 0 || src_w <= 0 || src_h <= 0) return c;
    // Work in 64 bits: positions near INT_MAX plus a width must not wrap around.
    long long x0 = dx, y0 = dy, x1 = static_cast<long long>(dx) + w, y1 = static_cast<long long>(dy) + h;
    const long long ox = static_cast<long long>(sx) - dx, oy = static_cast<long long>(sy) - dy;
    auto max = [](long long a, long long b) { return a > b ? a : b; };
    auto min = [](long long a, long long b) { return a < b ? a : b; };
    x0 = max(x0, max(0, -ox));
    y0 = max(y0, max(0, -oy));
    x1 = min(x1, min(dst_w, src_w - ox));
    y1 = min(y1, min(dst_h, src_h - oy));
    if (x1 <= x0 || y1 <= y0) return c;
    c.dx = static_cast<int>(x0);
    c.dy = static_cast<int>(y0);
    c.sx = static_cast<int>(x0 + ox);
    c.sy = static_cast<int>(y0 + oy);
    c.w = static_cast<int>(x1 - x0);
    c.h = static_cast<int>(y1 - y0);
    return c;
}

/// The rectangle (x, y, w, h) clipped to [0, area_w) x [0, area_h).
constexpr ClippedCopy ClipRect(int x, int y, int w, int h, int area_w, int area_h) {
    return ClipCopy(x, y, w, h, area_w, area_h, x, y, area_w, area_h);
}

}  // namespace engine
