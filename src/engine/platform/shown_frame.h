// What a window shows: a copy of the pixels last presented, so that a frame whose drawing left
// the picture as it was sends nothing to the window, and one that changed a little sends a little.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/backend.h"

namespace platform {

class ShownFrame {
public:
    /// Takes the frame's dirty rectangle into the copy and \returns the smallest rectangle that
    /// holds every pixel of it that differs from the copy (empty: the picture is as it was).
    /// Pixels outside the dirty rectangle count as unchanged, as the frame says. The first
    /// frame, one of another size or format, and the first after `forget` are taken whole and
    /// come back whole, whatever their dirty rectangle says.
    Rect take(const Frame& frame);
    /// Drops the copy (the window lost what it showed, or the copy was never sent): the next
    /// frame is taken whole.
    void forget() { m_valid = false; }
    /// Whether some pixel of `r` in the copy carries colour (a 8888 pixel's top byte does not).
    bool any_colour(const Rect& r) const;

private:
    std::vector<uint8_t> m_pixels;  // rows of width x bytes per pixel, no padding
    int m_width = 0, m_height = 0;
    PixelFormat m_format = PixelFormat::Argb8888;
    bool m_valid = false;
};

}  // namespace platform
