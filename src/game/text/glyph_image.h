// A work image of glyph samples: 640 x 480 bytes, each 0 (background) or a small value
// (1 for a glyph sample; ring marks use 1 to 3), with a zero border so that the kernels can
// read their neighbours anywhere without bounds tests.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/fonts/fonts.h"

namespace game {

class GlyphImage {
public:
    /// The glyph work area the renderer has always had: large enough for a doubled glyph of
    /// about 230 pixels plus its margins. Glyph pixels beyond it are cut off.
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    /// Samples up to this far outside the area read as 0.
    static constexpr int kBorder = 4;

    GlyphImage();

    /// Zeroes every sample written since the last clear.
    void Clear();
    /// Sets the glyph's samples to 1 with its reference point at (x, y) of the area, clipped
    /// to the area.
    void Place(const platform::GlyphBitmap& glyph, int x, int y);
    /// Sets one sample (inside the area); used for ring marks and hand-made test images.
    void Set(int x, int y, uint8_t value);

    /// The sample at (x, y); x in [-kBorder, kWidth + kBorder), y likewise.
    uint8_t At(int x, int y) const { return m_samples[Index(x, y)]; }
    /// Address of sample (0, y); the row runs from -kBorder to kWidth + kBorder.
    const uint8_t* Row(int y) const { return m_samples.data() + Index(0, y); }
    /// Distance between rows.
    static constexpr int kStride = kWidth + 2 * kBorder;

    /// Bounds of the non-zero samples (right and bottom exclusive); empty() when none.
    bool empty() const { return m_right <= m_left || m_bottom <= m_top; }
    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }

private:
    static size_t Index(int x, int y) {
        return static_cast<size_t>(y + kBorder) * kStride + static_cast<size_t>(x + kBorder);
    }
    void Grow(int x0, int y0, int x1, int y1);

    std::vector<uint8_t> m_samples;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

}  // namespace game
