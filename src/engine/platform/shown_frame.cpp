// The copy of what a window shows.
#include "engine/platform/shown_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

// Keeps a packed copy of the last frame and narrows each new frame's dirty rectangle to the pixels
// that really differ. Rows are compared whole first, then a differing row is searched from both
// ends, eight bytes at a time, for its first and last differing byte. Those bytes update the copy
// and widen the result. Clipping keeps rectangles inside the picture, so neither the comparison
// nor the colour test reads past the pixels.
Rect Clipped(const Rect& r, int width, int height) {
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

// The byte of a word that holds the lowest or the highest set bit of `diff`, counted from the
// word's first byte in memory.
int FirstByte(uint64_t diff) {
    // `diff` must not be zero. On little-endian, 0xFF0000 has 16 trailing zeros, which gives byte
    // 2.
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(diff) / 8;
    else return std::countl_zero(diff) / 8;
}
int LastByte(uint64_t diff) {
    if constexpr (std::endian::native == std::endian::little) return (63 - std::countl_zero(diff)) / 8;
    else return (63 - std::countr_zero(diff)) / 8;
}

uint64_t Word(const uint8_t* p) {
    uint64_t v;
    // Copied because the spans may start at addresses not aligned for a 64-bit read.
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first and one past the last byte at which the spans differ; the spans are known to
// differ. Eight bytes at a time: a row of a moving picture differs in most of its length.
void Differing(const uint8_t* a, const uint8_t* b, size_t n, size_t& first, size_t& end) {
    first = 0;
    for (;; first += 8) {
        // With fewer than eight bytes left it goes byte by byte; the loop needs no bound because a
        // difference is known to lie ahead.
        if (first + 8 > n) {
            while (a[first] == b[first]) ++first;
            break;
        }
        if (const uint64_t diff = Word(a + first) ^ Word(b + first)) {
            first += static_cast<size_t>(FirstByte(diff));
            break;
        }
    }
    end = n;
    for (;; end -= 8) {
        // The byte at `first` differs, which stops this search too. With 20 bytes differing at 3
        // and 13, `first` is 3, the word at 12 differs last in its byte 1, and `end` becomes 14.
        if (end < first + 8) {
            while (a[end - 1] == b[end - 1]) --end;
            break;
        }
        if (const uint64_t diff = Word(a + end - 8) ^ Word(b + end - 8)) {
            end = end - 8 + static_cast<size_t>(LastByte(diff)) + 1;
            break;
        }
    }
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
    // Starts inside out, so the first differing row sets all four sides through min and max.
    Rect changed{d.right, d.bottom, d.left, d.top};  // grows around every differing pixel
    const size_t offset = static_cast<size_t>(d.left) * static_cast<size_t>(bpp);
    const size_t span = static_cast<size_t>(d.right - d.left) * static_cast<size_t>(bpp);
    for (int y = d.top; y < d.bottom; ++y) {
        const uint8_t* now = frame.pixels + static_cast<ptrdiff_t>(y) * frame.pitch + offset;
        uint8_t* shown = m_pixels.data() + row_bytes * static_cast<size_t>(y) + offset;
        // Skips equal rows quickly, and also guarantees the difference that Differing relies on.
        if (std::memcmp(now, shown, span) == 0) continue;
        size_t first = 0, end = 0;
        Differing(now, shown, span, first, end);
        // Bytes become pixels, the left rounded down and the right up: at 4 bytes per pixel with
        // d.left 10, bytes 6 to 9 (end excluded) give pixels 11 to 13 (end excluded).
        changed.left = std::min(changed.left, d.left + static_cast<int>(first) / bpp);
        changed.right = std::max(changed.right, d.left + static_cast<int>(end + bpp - 1) / bpp);
        changed.top = std::min(changed.top, y);
        changed.bottom = y + 1;
        std::memcpy(shown + first, now + first, end - first);
    }
    // Without a differing row the rectangle is still inside out, so a plain empty one is returned
    // instead.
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
