// The copy of what a window shows.
#include "engine/platform/shown_frame.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

Rect Clipped(const Rect& r, int width, int height) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

// The first and one past the last byte at which the spans differ; the spans are known to differ.
void Differing(const uint8_t* a, const uint8_t* b, size_t n, size_t& first, size_t& end) {
    first = static_cast<size_t>(std::mismatch(a, a + n, b).first - a);
    end = n;
    while (end > first && a[end - 1] == b[end - 1]) --end;
}

}  // namespace

Rect ShownFrame::take(const Frame& frame) {
    const int bpp = BytesPerPixel(frame.format);
    const size_t row_bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(bpp);
    const Rect whole{0, 0, frame.width, frame.height};
    if (!m_valid || frame.width != m_width || frame.height != m_height || frame.format != m_format) {
        m_width = frame.width, m_height = frame.height, m_format = frame.format;
        m_pixels.resize(row_bytes * static_cast<size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(m_pixels.data() + row_bytes * static_cast<size_t>(y),
                        frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch, row_bytes);
        m_valid = true;
        return whole;
    }
    const Rect d = Clipped(frame.dirty, frame.width, frame.height);
    if (d.empty()) return {};
    Rect changed{d.right, d.bottom, d.left, d.top};  // grows around every differing pixel
    const size_t offset = static_cast<size_t>(d.left) * static_cast<size_t>(bpp);
    const size_t span = static_cast<size_t>(d.right - d.left) * static_cast<size_t>(bpp);
    for (int y = d.top; y < d.bottom; ++y) {
        const uint8_t* now = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch + offset;
        uint8_t* shown = m_pixels.data() + row_bytes * static_cast<size_t>(y) + offset;
        if (std::memcmp(now, shown, span) == 0) continue;
        size_t first = 0, end = 0;
        Differing(now, shown, span, first, end);
        changed.left = std::min(changed.left, d.left + static_cast<int>(first) / bpp);
        changed.right = std::max(changed.right, d.left + static_cast<int>(end + bpp - 1) / bpp);
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
        std::memcpy(shown + first, now + first, end - first);
    }
    return changed.empty() ? Rect{} : changed;
}

bool ShownFrame::any_colour(const Rect& r) const {
    if (!m_valid) return false;
    const Rect c = Clipped(r, m_width, m_height);
    const int bpp = BytesPerPixel(m_format);
    const size_t row_bytes = static_cast<size_t>(m_width) * static_cast<size_t>(bpp);
    for (int y = c.top; y < c.bottom; ++y) {
        const uint8_t* p = m_pixels.data() + row_bytes * static_cast<size_t>(y);
        for (int x = c.left; x < c.right; ++x) {
            const uint8_t* q = p + static_cast<size_t>(x) * static_cast<size_t>(bpp);
            uint8_t red = 0, green = 0, blue = 0;
            ReadRgb(m_format, q, red, green, blue);
            if (red | green | blue) return true;
        }
    }
    return false;
}

}  // namespace platform
