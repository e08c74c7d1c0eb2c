// The drawing routines behind CTextRenderer: one per entry, style and pixel format. Each
// combines the glyph work image of one character with the surface's pixels.
#pragma once
#include <cstdint>

#include "engine/graphics/pixel_format_code.h"
#include "game/text/glyph_image.h"

namespace game::text_styles {

/// The pixels a routine writes: rows `pitch` bytes apart in `format`, and the alpha plane
/// (null when the surface has none; then alpha is neither read nor written).
struct Target {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    engine::PixelFormatCode format = engine::PixelFormatCode::None;
    uint8_t* alpha = nullptr;
    int alpha_pitch = 0;
};

/// One character. Output pixel (X, Y) lands on surface pixel (ox + X, oy + Y); for the 1x
/// styles it is glyph sample (X, Y), for the 2x styles the block at (2X, 2Y). Only output
/// pixels in [x0, x1) x [y0, y1) can change; the routines clip them to the surface.
struct Pass {
    const GlyphImage* glyph = nullptr;
    GlyphImage* marks = nullptr;  // ring marks (outline styles), clear on entry
    int ox = 0, oy = 0;
    int red = 0, green = 0, blue = 0;  // text colour, 0..255
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

using Routine = void (*)(const Target&, const Pass&);

/// `DrawText`'s routine for style 0 (hard glyph, colour only), 2 (smooth), 3 (edged) or
/// 4 (outlined) in the format; null for the styles that draw nothing and for code None.
Routine DrawTextRoutine(int style, engine::PixelFormatCode format);
/// `DrawMessageText`'s routine for style 0 (hard, alpha 255), 2 (smooth over), 3 (hard
/// outline) or 4 (soft outline); null otherwise.
Routine MessageTextRoutine(int style, engine::PixelFormatCode format);

/// Whether the style works on the doubled glyph: smooth and outlined text of both entries,
/// and the message window's hard outline (`DrawText`'s edged style 3 works at 1x).
constexpr bool IsDoubled(bool message, int style) { return style == 2 || style == 4 || (message && style == 3); }

/// Output pixels [x0, x1) x [y0, y1) of the pass that lie on the surface, as offsets into
/// the pass's output coordinates; empty when none.
struct Span {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Span ClipToTarget(const Target& t, const Pass& p);

}  // namespace game::text_styles
