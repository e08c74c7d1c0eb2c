// Smooth text for the sample game's pictures.
#include "smooth_text.h"

#include <algorithm>
#include <string>

#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"

namespace demo_builder {
namespace {

// Text becomes a coverage map in three steps: advances fix the map's width, glyphs are drawn
// enlarged by this factor, and the hits in each block become one value from 0 to 255. Two effects
// then take a finished map and return a larger one, so they can be chained in either order.
constexpr int kScale = 4;

}  // namespace

Coverage RenderText(platform::Fonts* fonts, std::string_view face, std::string_view utf8, int height, int weight,
                    int tracking) {
    const std::string text = platform::Utf8ToCp932(utf8);
    const std::string cp932_face = platform::Utf8ToCp932(face);
    // Advances first: a lead byte starts a full-width character.
    std::vector<std::pair<uint16_t, int>> chars;  // code, x of its cell
    int x = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        // These ranges are the CP932 lead bytes; the gap between them holds the half-width
        // katakana, which are single bytes. A lead byte that ends the text is taken as a
        // half-width character.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < text.size()) {
            chars.push_back({static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1])), x});
            x += height + tracking;
            i += 2;
        } else {
            chars.push_back({b, x});
            x += height / 2 + tracking;
            i += 1;
        }
    }
    Coverage out;
    // Tracking after the last character is taken off: two full-width characters at height 24 and
    // tracking 2 give 26 + 26 - 2 = 50. Empty text would go negative, hence the floor of 0.
    out.w = std::max(0, x - tracking);
    out.h = height;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0);
    if (fonts == nullptr || fonts->HorizontalFaces().empty()) return out;
    // Each glyph is drawn at four times the size and every 4 x 4 block averaged into one pixel.
    std::vector<uint16_t> sum(out.a.size(), 0);
    for (const auto& [code, cell_x] : chars) {
        const platform::GlyphBitmap* g = fonts->RasterizeGlyph({cp932_face, height * kScale, weight, 0, code});
        if (g == nullptr || g->empty()) continue;
        for (int gy = 0; gy < g->height; ++gy)
            for (int gx = 0; gx < g->width; ++gx) {
                if (!g->at(gx, gy)) continue;
                const int px = cell_x + (g->left + gx) / kScale, py = (g->top + gy) / kScale;
                // The signs are tested before the division, because -3 / 4 is 0 and would pull a
                // dot from outside into the first column or row.
                if (g->left + gx < 0 || g->top + gy < 0 || px >= out.w || py >= out.h) continue;
                ++sum[static_cast<size_t>(py) * out.w + px];
            }
    }
    for (size_t i = 0; i < sum.size(); ++i)
        out.a[i] = static_cast<uint8_t>(std::min(255, sum[i] * 255 / (kScale * kScale)));
    return out;
}

Coverage Grow(const Coverage& c, int radius) {
    Coverage out;
    out.w = c.w + 2 * radius;
    out.h = c.h + 2 * radius;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            int best = 0;
            for (int dy = -radius; dy <= radius && best < 255; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    // The extra radius rounds the disc: at radius 2 the limit is 6, so offset (2,
                    // 1) counts and (2, 2) does not.
                    if (dx * dx + dy * dy > radius * radius + radius) continue;
                    best = std::max<int>(best, c.at(x - radius + dx, y - radius + dy));
                }
            out.a[static_cast<size_t>(y) * out.w + x] = static_cast<uint8_t>(best);
        }
    return out;
}

Coverage Blur(const Coverage& c, int radius) {
    Coverage out;
    out.w = c.w + 2 * radius;
    out.h = c.h + 2 * radius;
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0);
    // The divisor stays the full box even at the rim, where outside pixels read as 0, so edges
    // fade out. At radius 1 a lone 255 spreads as 28.
    const int n = (2 * radius + 1) * (2 * radius + 1);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            int total = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) total += c.at(x - radius + dx, y - radius + dy);
            out.a[static_cast<size_t>(y) * out.w + x] = static_cast<uint8_t>(total / n);
        }
    return out;
}

}  // namespace demo_builder
