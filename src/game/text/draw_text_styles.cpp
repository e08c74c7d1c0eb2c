// DrawText's routines, one per style and pixel format: colour only, the alpha plane is not
// touched. Style 0 is the plain glyph in the text colour; 2 blends a 16-level coverage of
// the doubled glyph; 3 edges the glyph with black; 4 draws the doubled glyph's ring outline
// over the background and averages it down.
#include <algorithm>

#include "game/text/glyph_kernels.h"
#include "game/text/text_pixels.h"
#include "game/text/text_styles.h"

namespace game::text_styles {

using engine::PixelFormatCode;
using text_pixels::Format;
using text_pixels::Rgb;

// Draws one glyph image onto a target surface. DrawTextRoutine picks the routine by pixel format
// and then by style, and the caller runs it with a Target and a Pass. Each routine first has
// ClipToTarget cut the pass to the surface, then walks what is left in glyph coordinates, and
// PixelAt adds the pass's offset to find the pixel. Since only the clipping keeps writes inside
// the surface, a new style has to start with it too.
Span ClipToTarget(const Target& t, const Pass& p) {
    Span s;
    // The span is in glyph coordinates, so the surface's left edge lies at -ox: with ox = -5
    // drawing starts at column 5.
    s.x0 = std::max(p.x0, -p.ox);
    s.y0 = std::max(p.y0, -p.oy);
    // With a width of 100 and ox = 90 only columns below 10 remain. A glyph wholly outside gives
    // an end at or before its start, and the loops do not run.
    s.x1 = std::min(p.x1, t.width - p.ox);
    s.y1 = std::min(p.y1, t.height - p.oy);
    return s;
}

namespace {

template <PixelFormatCode F>
uint8_t* PixelAt(const Target& t, const Pass& p, int x, int y) {
    // The pitch is in bytes and may exceed the width times the pixel size, so rows are stepped by
    // it and columns by kBytes.
    return t.pixels + static_cast<ptrdiff_t>(p.oy + y) * t.pitch + static_cast<ptrdiff_t>(p.ox + x) * Format<F>::kBytes;
}

template <PixelFormatCode F>
void Hard(const Target& t, const Pass& p) {
    const Span s = ClipToTarget(t, p);
    // Converted once to the format's own channel depth, so that the loop only stores it.
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y) {
        const uint8_t* g = p.glyph->Row(y);
        for (int x = s.x0; x < s.x1; ++x)
            if (g[x]) Format<F>::Store(PixelAt<F>(t, p, x, y), text);
    }
}

template <PixelFormatCode F>
void Smooth(const Target& t, const Pass& p) {
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y) {
        for (int x = s.x0; x < s.x1; ++x) {
            // The glyph is twice the output size, so output pixel (x, y) has its centre sample at
            // (2x, 2y). A sample with all its neighbours set gives 4 + 8 + 2 + 2 = 16, the full
            // text colour.
            const int c = CoverageK16(*p.glyph, 2 * x, 2 * y);
            if (c == 0) continue;
            uint8_t* px = PixelAt<F>(t, p, x, y);
            const Rgb bg = Format<F>::Load(px);
            // Shift 4 matches the 16 levels: a text channel of 31 over 0 at coverage 8 gives 248
            // >> 4 = 15.
            Format<F>::Store(px, {BlendOpaque(bg.r, text.r, c, 4), BlendOpaque(bg.g, text.g, c, 4),
                                  BlendOpaque(bg.b, text.b, c, 4)});
        }
    }
}

template <PixelFormatCode F>
void Edged(const Target& t, const Pass& p) {
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    for (int y = s.y0; y < s.y1; ++y) {
        // On the first and last rows and columns of the work area these neighbours fall in the
        // image's zero border, so no bounds test is needed.
        const uint8_t* up = p.glyph->Row(y - 1);
        const uint8_t* mid = p.glyph->Row(y);
        const uint8_t* down = p.glyph->Row(y + 1);
        for (int x = s.x0; x < s.x1; ++x) {
            // Glyph samples are tested first, so the edge goes only on pixels around the glyph and
            // does not thin its strokes.
            if (mid[x]) {
                Format<F>::Store(PixelAt<F>(t, p, x, y), text);
            } else if (up[x - 1] | up[x] | up[x + 1] | mid[x - 1] | mid[x + 1] | down[x - 1] | down[x] | down[x + 1]) {
                // All eight neighbours count, so corners are edged diagonally as well, unlike the
                // ring of style 4, which looks only straight up, down, left and right.
                Format<F>::Store(PixelAt<F>(t, p, x, y), Rgb{});
            }
        }
    }
}

template <PixelFormatCode F>
void Outlined(const Target& t, const Pass& p) {
    // Marks the whole glyph before clipping, so a ring cut by the surface's edge keeps its shape.
    // Nothing here clears the marks afterwards; they must be clear again before the next glyph.
    MarkRing(*p.glyph, *p.marks);
    const Span s = ClipToTarget(t, p);
    const Rgb text = Format<F>::FromRgb8(p.red, p.green, p.blue);
    const Rgb grey = Format<F>::kRingGrey;
    for (int y = s.y0; y < s.y1; ++y) {
        const uint8_t* m0 = p.marks->Row(2 * y);
        const uint8_t* m1 = p.marks->Row(2 * y + 1);
        for (int x = s.x0; x < s.x1; ++x) {
            // The 2 x 2 block of doubled samples that makes up one output pixel.
            const uint8_t marks[4] = {m0[2 * x], m0[2 * x + 1], m1[2 * x], m1[2 * x + 1]};
            // A block without marks would average to the background itself, so the pixel is left
            // alone.
            if (!(marks[0] | marks[1] | marks[2] | marks[3])) continue;
            uint8_t* px = PixelAt<F>(t, p, x, y);
            // The background was stretched 2x under the ring, so an unmarked sample is the pixel itself.
            const Rgb bg = Format<F>::Load(px);
            Rgb sum;
            for (uint8_t m : marks) {
                const Rgb c = m == kMarkText ? text : m == kMarkGrey ? grey : m == kMarkBlack ? Rgb{} : bg;
                sum.r += c.r, sum.g += c.g, sum.b += c.b;
            }
            // Dividing after the sum rounds down only once: two text samples of 31 and two black
            // ones give 62 >> 2 = 15.
            Format<F>::Store(px, {sum.r >> 2, sum.g >> 2, sum.b >> 2});
        }
    }
}

// Style 1 and any other number not listed give nullptr.
template <PixelFormatCode F>
Routine ForStyle(int style) {
    switch (style) {
    case 0: return &Hard<F>;
    case 2: return &Smooth<F>;
    case 3: return &Edged<F>;
    case 4: return &Outlined<F>;
    default: return nullptr;
    }
}

}  // namespace

// The format becomes a template argument here, so the pixel loops hold no format test. The result
// is nullptr for format None or an unlisted style, and the caller must check for it before the
// call.
Routine DrawTextRoutine(int style, PixelFormatCode format) {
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
