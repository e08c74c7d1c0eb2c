// DrawMessageText's routines, one per style and pixel format. The message window draws into
// a text layer that is composed over the scene later, so every routine writes alpha too:
// style 0 is the hard glyph at alpha 255, 2 lays a 16-level coverage "over" the layer,
// 3 is the ring outline at alpha 255, 4 lays the ring outline's 8-level coverage over it.
#include "game/text/glyph_kernels.h"
#include "game/text/text_pixels.h"
#include "game/text/text_styles.h"

namespace game::text_styles {

using engine::PixelFormatCode;
using text_pixels::Format;
using text_pixels::Rgb;

namespace {

template <PixelFormatCode F>
uint8_t* PixelAt(const Target& t, const Pass& p, int x, int y) {
    return t.pixels + static_cast<ptrdiff_t>(p.oy + y) * t.pitch + static_cast<ptrdiff_t>(p.ox + x) * Format<F>::kBytes;
}

uint8_t* AlphaAt(const Target& t, const Pass& p, int x, int y) {
    return t.alpha ? t.alpha + static_cast<ptrdiff_t>(p.oy + y) * t.alpha_pitch + (p.ox + x) : nullptr;
}

// Lays `color` over the pixel with coverage c of n = 1 << shift levels (c > 0). A layer
// without an alpha plane counts as opaque and keeps no alpha.
template <PixelFormatCode F>
void Over(const Target& t, const Pass& p, int x, int y, Rgb color, int c, int shift) {
    uint8_t* a = AlphaAt(t, p, x, y);
    const OverWeights w = OverFor(c, shift, a ? *a : 255);
    uint8_t* px = PixelAt<F>(t, p, x, y);
    const Rgb bg = Format<F>::Load(px);
    Format<F>::Store(px, {BlendOver(bg.r, color.r, w), BlendOver(bg.g, color.g, w), BlendOver(bg.b, color.b, w)});
    if (a) *a = static_cast<uint8_t>(w.alpha);
}

template <PixelFormatCode F>
void Opaque(const Target& t, const Pass& p, int x, int y, Rgb color) {
    Format<F>::Store(PixelAt<F>(t, p, x, y), color);
    if (uint8_t* a = AlphaAt(t, p, x, y)) *a = 255;
}

// The mean of the 2 x 2 block of the ring colour image at (2x, 2y). That image starts out
// black, so unmarked samples count as black.
template <PixelFormatCode F>
Rgb RingMean(const GlyphImage& marks, int x, int y, Rgb text) {
    const uint8_t* m0 = marks.Row(2 * y) + 2 * x;
    const uint8_t* m1 = marks.Row(2 * y + 1) + 2 * x;
    const uint8_t samples[4] = {m0[0], m0[1], m1[0], m1[1]};
    Rgb sum;
    for (uint8_t m : samples) {
        const Rgb c = m == kMarkText ? text : m == kMarkGrey ? Format<F>::kRingGrey : Rgb{};
        sum.r += c.r, sum.g += c.g, sum.b += c.b;
    }
    return {sum.r >> 2, sum.g >> 2, sum.b >> 2};
}

template <PixelFormatCode F>
void Hard(const Target& t, const Pass& p) {
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y) {
        const uint8_t* g = p.glyph->Row(y);
        for (int x = s.x0; x < s.x1; ++x)
            if (g[x]) Opaque<F>(t, p, x, y, text);
    }
}

template <PixelFormatCode F>
void SmoothOver(const Target& t, const Pass& p) {
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
            if (const int c = CoverageK16(*p.glyph, 2 * x, 2 * y)) Over<F>(t, p, x, y, text, c, 4);
}

template <PixelFormatCode F>
void HardOutline(const Target& t, const Pass& p) {
    MarkRing(*p.glyph, *p.marks);
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y) {
        const uint8_t* m = p.marks->Row(2 * y);
        for (int x = s.x0; x < s.x1; ++x)
            if (m[2 * x]) Opaque<F>(t, p, x, y, RingMean<F>(*p.marks, x, y, text));
    }
}

template <PixelFormatCode F>
void SoftOutline(const Target& t, const Pass& p) {
    MarkRing(*p.glyph, *p.marks);
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x)
            if (const int c = CoverageK8(*p.marks, 2 * x, 2 * y))
                Over<F>(t, p, x, y, RingMean<F>(*p.marks, x, y, text), c, 3);
}

template <PixelFormatCode F>
Routine ForStyle(int style) {
    switch (style) {
    case 0: return &Hard<F>;
    case 2: return &SmoothOver<F>;
    case 3: return &HardOutline<F>;
    case 4: return &SoftOutline<F>;
    default: return nullptr;
    }
}

}  // namespace

Routine MessageTextRoutine(int style, PixelFormatCode format) {
    switch (format) {
    case PixelFormatCode::Rgb565: return ForStyle<PixelFormatCode::Rgb565>(style);
    case PixelFormatCode::Rgb555: return ForStyle<PixelFormatCode::Rgb555>(style);
    case PixelFormatCode::Rgb888: return ForStyle<PixelFormatCode::Rgb888>(style);
    case PixelFormatCode::Argb8888: return ForStyle<PixelFormatCode::Argb8888>(style);
    case PixelFormatCode::None: break;
    }
    return nullptr;
}

}  // namespace game::text_styles
