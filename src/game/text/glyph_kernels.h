// The pure pieces of smooth and outlined text: the coverage kernels on a doubled glyph, the
// ring marking of outlines, and the blending rules that put a coverage into a pixel.
#pragma once
#include <cstdint>

#include "game/text/glyph_image.h"

namespace game {

/// Coverage 0..16 of the output pixel whose centre sample is (x, y) of a doubled glyph:
/// 4C + UL + U + UR + L + R + DL + D + DR + 2(C and U and D) + 2(C and L and R), where C is
/// the centre sample and the others its neighbours (each 0 or 1).
inline int CoverageK16(const GlyphImage& g, int x, int y) {
    const uint8_t* up = g.Row(y - 1) + x;
    const uint8_t* mid = g.Row(y) + x;
    const uint8_t* down = g.Row(y + 1) + x;
    const int c = mid[0], u = up[0], d = down[0], l = mid[-1], r = mid[1];
    return 4 * c + up[-1] + u + up[1] + l + r + down[-1] + d + down[1] + 2 * (c & u & d) + 2 * (c & l & r);
}

/// Coverage 0..8 of a ring-marked shape (any non-zero sample counts as 1):
/// C + U + D + L + R + UR + DL + (C and (UL and DR, or L and R, or UR and DL, or U and D)).
inline int CoverageK8(const GlyphImage& m, int x, int y) {
    const uint8_t* up = m.Row(y - 1) + x;
    const uint8_t* mid = m.Row(y) + x;
    const uint8_t* down = m.Row(y + 1) + x;
    const int c = mid[0] != 0, u = up[0] != 0, d = down[0] != 0, l = mid[-1] != 0, r = mid[1] != 0;
    const int ul = up[-1] != 0, ur = up[1] != 0, dl = down[-1] != 0, dr = down[1] != 0;
    return c + u + d + l + r + ur + dl + (c & ((ul & dr) | (l & r) | (ur & dl) | (u & d)));
}

/// What ring marking gives a sample.
enum RingMark : uint8_t {
    kUnmarked = 0,
    kMarkText = 1,   ///< a glyph sample: the text colour
    kMarkGrey = 2,   ///< next to the glyph (up, down, left or right): the ring grey
    kMarkBlack = 3,  ///< two samples from the glyph straight up, down, left or right: black
};

/// Marks the outline of `glyph` into `marks` (which must be clear): every glyph sample, the
/// grey ring around it and the black ring beyond, within the work area.
void MarkRing(const GlyphImage& glyph, GlyphImage& marks);

/// Opaque blend of one channel with n = 1 << shift levels (16 or 8) at coverage c:
/// (surface x (n - c) + text x c) / n.
constexpr int BlendOpaque(int surface, int text, int c, int shift) {
    return (surface * ((1 << shift) - c) + text * c) >> shift;
}

/// The alpha "over" rule with n = 1 << shift levels: source alpha a = c x 255 / n,
/// h = (255 - a) x destination alpha / 255, result alpha a + h, each channel
/// (h x surface + a x text) / (a + h). Only for c > 0.
struct OverWeights {
    int a = 0, h = 0, alpha = 0;
};
constexpr OverWeights OverFor(int c, int shift, int dest_alpha) {
    OverWeights w;
    w.a = c * 255 >> shift;
    w.h = (255 - w.a) * dest_alpha / 255;
    w.alpha = w.a + w.h;
    return w;
}
constexpr int BlendOver(int surface, int text, const OverWeights& w) { return (w.h * surface + w.a * text) / w.alpha; }

}  // namespace game
