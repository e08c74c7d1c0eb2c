// The alpha blend (with and without opacity), the cross-fade and the mask blend, row by
// row over the level's row kernels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/graphics/blit/blend_rows.h"
#include "engine/graphics/blit/blit_kernels.h"

namespace engine::blit {
namespace {

bool Is16(PixelFormat f) { return f == PixelFormat::Rgb565 || f == PixelFormat::Rgb555; }

uint16_t* Px16(const PixelView& v, int x, int y) { return reinterpret_cast<uint16_t*>(v.Row(y) + 2 * x); }

uint8_t* Px(const PixelView& v, int x, int y) { return v.Row(y) + x * v.Bpp(); }

// Blends one row of 24- or 32-bit pixels: s over d into out with per-pixel weights.
void BlendRowWide(const RowOps& ops, uint8_t* out, const uint8_t* s, const uint8_t* d, const uint8_t* w, int n, int bpp,
                  std::vector<uint8_t>& rep) {
    if (bpp == 4) {
        ops.blend_px4(out, s, d, w, n);
        return;
    }
    ops.expand3(rep.data(), w, n);
    ops.blend_bytes(out, s, d, rep.data(), 3 * n);
}

// The one alpha byte of a row that has no other, or -1.
int UniformAlpha(const uint8_t* a, int n) {
    return n > 0 && std::memcmp(a, a + 1, static_cast<size_t>(n) - 1) == 0 ? a[0] : -1;
}

}  // namespace

void AlphaBlend(const PixelView& dst, const PixelView& src, const PlaneView& alpha, const ClippedCopy& c, int opacity,
                SimdLevel level, const PixelView* under) {
    const RowOps& ops = RowOpsFor(level);
    const PixelView& below = under ? *under : dst;
    const int bpp = dst.Bpp();
    const size_t row_bytes = static_cast<size_t>(c.w) * bpp;
    if (Is16(dst.format)) {
        const bool is565 = dst.format == PixelFormat::Rgb565;
        const int O = opacity < 0 ? -1 : opacity + (opacity > 0);
        for (int j = 0; j < c.h; ++j) {
            uint16_t* d = Px16(dst, c.dx, c.dy + j);
            const uint16_t* b = Px16(below, c.dx, c.dy + j);
            Weight16 w{alpha.Row(c.sy + j) + c.sx, O, 0};
            // One alpha byte throughout is one weight for the row. Weight 0 leaves 565 pixels
            // as they were (555 ones still lose their unused top bit).
            if (const int u = UniformAlpha(w.alpha, c.w); u >= 0) {
                const Weight16 first = w;
                w = Weight16{nullptr, -1, Weight16At(first, 0)};
                if (w.constant == 0 && is565) {
                    if (under) std::memcpy(d, b, row_bytes);
                    continue;
                }
            }
            ops.blend16(d, Px16(src, c.sx, c.sy + j), b, w, c.w, is565);
        }
        return;
    }
    std::vector<uint8_t> weights(opacity >= 0 ? c.w : 0);
    std::vector<uint8_t> rep(bpp == 3 ? 3 * c.w + 1 : 0);
    const int O = opacity + (opacity > 0);
    for (int j = 0; j < c.h; ++j) {
        const uint8_t* a = alpha.Row(c.sy + j) + c.sx;
        uint8_t* d = Px(dst, c.dx, c.dy + j);
        const uint8_t* b = Px(below, c.dx, c.dy + j);
        const uint8_t* s = Px(src, c.sx, c.sy + j);
        // A row of one weight throughout (an opaque picture, a layer at one opacity, the clear
        // rows around a shape) needs no per-pixel weights: on every level weight 0 keeps the
        // row and 255 copies it, and any other weight gives, block for block and in the tail,
        // what the constant-weight kernel gives.
        if (const int u = UniformAlpha(a, c.w); u >= 0) {
            const int weight = opacity < 0 ? u : std::min(255, (O * (u + (u > 0))) >> 8);
            if (weight == 255) std::memcpy(d, s, row_bytes);
            else if (weight > 0) ops.blend_const(d, s, b, weight, c.w * bpp);
            else if (under) std::memcpy(d, b, row_bytes);
            continue;
        }
        if (opacity >= 0) {
            ops.opacity_weights(weights.data(), a, c.w, O);
            a = weights.data();
        }
        BlendRowWide(ops, d, s, b, a, c.w, bpp, rep);
    }
}

void CrossBlendPixels(const PixelView& dst, const PixelView& from, const PixelView& to, const ClippedCopy& c, int rate,
                      SimdLevel level) {
    const RowOps& ops = RowOpsFor(level);
    const int bpp = dst.Bpp();
    for (int j = 0; j < c.h; ++j) {
        const int y = c.dy + j, ty = c.sy + j;
        if (Is16(dst.format)) {
            const bool is565 = dst.format == PixelFormat::Rgb565;
            uint16_t* out = Px16(dst, c.dx, y);
            const uint16_t* f = Px16(from, c.dx, y);
            const uint16_t* t = Px16(to, c.sx, ty);
            // The plain cross-fade weighs `from` by 255 - g; 565 gives `to` one more part than
            // 555 does, so the two formats drift apart by at most one step.
            if (level == SimdLevel::Plain) ops.cross16(out, f, t, c.w, rate, is565);
            else ops.blend16(out, t, f, Weight16{nullptr, -1, rate}, c.w, is565);
        } else {
            ops.blend_const(Px(dst, c.dx, y), Px(to, c.sx, ty), Px(from, c.dx, y), rate, c.w * bpp);
        }
    }
}

void MaskBlendPixels(const PixelView& dst, const PixelView& from, const PixelView& to, const uint8_t* mask,
                     int mask_pitch, int w, int h, SimdLevel level) {
    const RowOps& ops = RowOpsFor(level);
    const int bpp = dst.Bpp();
    std::vector<uint8_t> rep(bpp == 3 ? 3 * w + 1 : 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* m = mask + static_cast<intptr_t>(y) * mask_pitch;
        if (Is16(dst.format)) {
            ops.blend16(Px16(dst, 0, y), Px16(to, 0, y), Px16(from, 0, y), Weight16{m, -1, 0}, w,
                        dst.format == PixelFormat::Rgb565);
        } else {
            BlendRowWide(ops, Px(dst, 0, y), Px(to, 0, y), Px(from, 0, y), m, w, bpp, rep);
        }
    }
}

}  // namespace engine::blit
