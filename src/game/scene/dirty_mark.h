// Marking what a scaled or added draw changed: only the plain copies mark the dirty
// rectangle themselves, and the back buffer is presented by it.
#pragma once
#include <cstdint>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/rect_clip.h"

namespace game {

/// Adds the part of (x, y, w, h) inside the target to its dirty rectangle.
inline void MarkDrawn(engine::CDirectDrawSurface& target, int x, int y, int64_t w, int64_t h) {
    const auto cut = [](int64_t v) { return static_cast<int>(v < 0 ? 0 : v > (1 << 24) ? (1 << 24) : v); };
    const engine::ClippedCopy c = engine::ClipRect(x, y, cut(w), cut(h), target.GetWidth(), target.GetHeight());
    if (!c.empty()) target.AddDirtyRect(c.dx, c.dy, c.dx + c.w, c.dy + c.h);
}

}  // namespace game
