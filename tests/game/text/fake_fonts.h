// A font service for renderer tests: every character is the same hand-made bitmap, and
// every request is recorded.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/platform/fonts/fonts.h"

namespace game::testing {

class FakeFonts final : public platform::Fonts {
public:
    FakeFonts() : m_horizontal{"Alpha", "Beta", "Alpha"}, m_vertical{"@Alpha", "@Beta", "@Alpha"} {}

    /// The glyph for every request: the listed pixels, with the bitmap's top-left at
    /// (left, top) from the reference point.
    void SetGlyph(int left, int top, int width, int height, std::initializer_list<std::pair<int, int>> pixels) {
        m_glyph = {};
        m_glyph.left = left, m_glyph.top = top, m_glyph.width = width, m_glyph.height = height;
        m_glyph.bits.assign(static_cast<size_t>(width) * height, 0);
        for (auto [x, y] : pixels) m_glyph.bits[static_cast<size_t>(y) * width + x] = 1;
    }

    /// Sets every pixel of the current glyph.
    void Fill() { std::fill(m_glyph.bits.begin(), m_glyph.bits.end(), 1); }

    const std::vector<std::string>& HorizontalFaces() const override { return m_horizontal; }
    const std::vector<std::string>& VerticalFaces() const override { return m_vertical; }
    const platform::GlyphBitmap* RasterizeGlyph(const platform::GlyphRequest& r) override {
        requests.push_back({std::string(r.face), r.height, r.weight, r.escapement, r.code});
        return &m_glyph;
    }

    struct Request {
        std::string face;
        int height, weight, escapement;
        uint16_t code;
    };
    std::vector<Request> requests;

private:
    std::vector<std::string> m_horizontal, m_vertical;
    platform::GlyphBitmap m_glyph;
};

/// A blank system-memory surface of the format, every pixel (r, g, b), alpha `alpha`.
inline void MakeSurface(engine::CDirectDrawSurface& s, int w, int h, engine::PixelFormatCode format, uint8_t r = 0,
                        uint8_t g = 0, uint8_t b = 0, uint8_t alpha = 0) {
    s.Create(w, h, engine::kDdsCapsSystemMemory, format);
    s.FillRect(0, 0, w, h, r, g, b);
    s.GetAlphaPlane().Fill(alpha);
}

}  // namespace game::testing
