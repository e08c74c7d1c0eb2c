// The glyph work image: placing rasterised glyphs and clearing only what was drawn, so that
// a character costs the size of its glyph, not of the whole work area.
#include "game/text/glyph_image.h"

#include <algorithm>
#include <cstring>

namespace game {

GlyphImage::GlyphImage() : m_samples(static_cast<size_t>(kStride) * (kHeight + 2 * kBorder), 0) {}

void GlyphImage::Clear() {
    if (empty()) return;
    for (int y = m_top; y < m_bottom; ++y)
        std::memset(m_samples.data() + Index(m_left, y), 0, static_cast<size_t>(m_right - m_left));
    m_left = m_top = m_right = m_bottom = 0;
}

void GlyphImage::Grow(int x0, int y0, int x1, int y1) {
    if (empty()) {
        m_left = x0, m_top = y0, m_right = x1, m_bottom = y1;
        return;
    }
    m_left = std::min(m_left, x0);
    m_top = std::min(m_top, y0);
    m_right = std::max(m_right, x1);
    m_bottom = std::max(m_bottom, y1);
}

void GlyphImage::Place(const platform::GlyphBitmap& glyph, int x, int y) {
    if (glyph.empty()) return;
    // 64-bit sums: a bitmap offset near the int range must not wrap into the area.
    const long long gx = static_cast<long long>(x) + glyph.left, gy = static_cast<long long>(y) + glyph.top;
    const long long x0 = std::max(0LL, gx), y0 = std::max(0LL, gy);
    const long long x1 = std::min<long long>(kWidth, gx + glyph.width);
    const long long y1 = std::min<long long>(kHeight, gy + glyph.height);
    if (x1 <= x0 || y1 <= y0) return;
    int minx = kWidth, miny = kHeight, maxx = -1, maxy = -1;
    for (long long yy = y0; yy < y1; ++yy) {
        const uint8_t* src = glyph.bits.data() + static_cast<size_t>(yy - gy) * glyph.width + (x0 - gx);
        uint8_t* dst = m_samples.data() + Index(static_cast<int>(x0), static_cast<int>(yy));
        for (long long xx = x0; xx < x1; ++xx, ++src, ++dst) {
            if (!*src) continue;
            *dst = 1;
            minx = std::min(minx, static_cast<int>(xx));
            maxx = std::max(maxx, static_cast<int>(xx));
            miny = std::min(miny, static_cast<int>(yy));
            maxy = std::max(maxy, static_cast<int>(yy));
        }
    }
    if (maxx >= 0) Grow(minx, miny, maxx + 1, maxy + 1);
}

void GlyphImage::Set(int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    m_samples[Index(x, y)] = value;
    if (value) Grow(x, y, x + 1, y + 1);
}

}  // namespace game
