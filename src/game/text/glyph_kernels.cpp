// Ring marking of outlined text on the doubled glyph image.
#include "game/text/glyph_kernels.h"

#include <algorithm>

namespace game {

void MarkRing(const GlyphImage& glyph, GlyphImage& marks) {
    if (glyph.empty()) return;
    // The black ring reaches two samples past the glyph; the work area's edge cuts it.
    const int x0 = std::max(0, glyph.left() - 2), x1 = std::min(GlyphImage::kWidth, glyph.right() + 2);
    const int y0 = std::max(0, glyph.top() - 2), y1 = std::min(GlyphImage::kHeight, glyph.bottom() + 2);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* up2 = glyph.Row(y - 2);
        const uint8_t* up = glyph.Row(y - 1);
        const uint8_t* mid = glyph.Row(y);
        const uint8_t* down = glyph.Row(y + 1);
        const uint8_t* down2 = glyph.Row(y + 2);
        for (int x = x0; x < x1; ++x) {
            uint8_t mark;
            if (mid[x]) mark = kMarkText;
            else if (up[x] | down[x] | mid[x - 1] | mid[x + 1]) mark = kMarkGrey;
            else if (up2[x] | down2[x] | mid[x - 2] | mid[x + 2]) mark = kMarkBlack;
            else continue;
            marks.Set(x, y, mark);
        }
    }
}

}  // namespace game
