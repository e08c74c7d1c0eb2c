// A small drawing surface for the sample game's generated pictures: 0xRRGGBB pixels, with
// the few shapes the recipes need (rectangles, frames, discs, gradients), and an 8-bit plane
// for alpha rows and masks.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace demo_builder {

inline uint32_t Mix(uint32_t a, uint32_t b, int t256) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(ca + (cb - ca) * t256 / 256) << shift;
    }
    return out;
}

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    void Set(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
    }
    void Rect(int x, int y, int rw, int rh, uint32_t c) {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) Set(i, j, c);
    }
    void Frame(int x, int y, int rw, int rh, uint32_t c) {
        Rect(x, y, rw, 1, c);
        Rect(x, y + rh - 1, rw, 1, c);
        Rect(x, y, 1, rh, c);
        Rect(x + rw - 1, y, 1, rh, c);
    }
    /// Rows from top colour to bottom colour.
    void VerticalGradient(int y0, int y1, uint32_t top, uint32_t bottom) {
        for (int y = y0; y < y1; ++y) Rect(0, y, w, 1, Mix(top, bottom, (y - y0) * 256 / (y1 - y0)));
    }
    void Disc(int cx, int cy, int r, uint32_t c) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, c);
    }
    /// Everything below the curve y = base + amp * sin(x * freq + phase).
    void Hill(int base, int amp, double freq, double phase, uint32_t c) {
        for (int x = 0; x < w; ++x) {
            const int top = base + static_cast<int>(amp * std::sin(x * freq + phase));
            for (int y = top; y < h; ++y) Set(x, y, c);
        }
    }
};

}  // namespace demo_builder
