// The scrolling layer behind the menu screens (saving and loading, the options): "move.bmp"
// over the whole screen at opacity 192, sliding one pixel to the left per frame while the
// menu animation setting is on, with a second copy from its left edge closing the gap.
#pragma once
#include "engine/graphics/direct_draw_surface.h"

namespace game {

class ScrollingLayer {
public:
    static constexpr int kOpacity = 192;
    /// The width the layer is drawn for: the second copy starts at this minus the offset.
    static constexpr int kLayerWidth = 1600;

    /// Loads "move.bmp" (image slot) in `code`, made opaque. \returns false when it is missing
    /// (the layer is then left out).
    bool Load(engine::PixelFormatCode code);
    void Release() { m_layer.Release(); }
    /// Draws the layer over `target` at the current offset; with `animate` the offset then
    /// moves on by one, back to 0 once it exceeds the picture's width.
    void Draw(engine::CDirectDrawSurface& target, bool animate);
    /// The menu screen's background and the layer: as copying `under` (the screen-size
    /// background, left out when it has no pixels) over `target` (no larger than the screen)
    /// and then Draw, writing each pixel once. Takes that longer way itself when the layer
    /// does not cover the target in one pass (missing, of another width than kLayerWidth or
    /// shorter than the target) or when `under` is smaller than the target or of another
    /// format.
    void DrawOver(engine::CDirectDrawSurface& target, engine::CDirectDrawSurface& under, bool animate);

    int GetOffset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }

private:
    engine::CDirectDrawSurface m_layer;
    int m_offset = 0;
};

}  // namespace game
