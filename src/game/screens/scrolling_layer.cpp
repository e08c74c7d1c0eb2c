// The scrolling layer behind the menu screens.
#include "game/screens/scrolling_layer.h"

#include "engine/graphics/image_source.h"

namespace game {

bool ScrollingLayer::Load(engine::PixelFormatCode code) {
    m_layer.Release();
    if (m_layer.LoadImage("move.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot) != 0) {
        m_layer.Release();
        return false;
    }
    // The opacity alone decides how much of the screen below shows through.
    m_layer.GetAlphaPlane().Fill(255);
    m_layer.SetHasAlpha(1);
    return true;
}

void ScrollingLayer::Draw(engine::CDirectDrawSurface& target, bool animate) {
    if (!m_layer.HasSurface() || !target.HasSurface()) return;
    const int width = m_layer.GetWidth();
    const int sw = target.GetWidth(), sh = target.GetHeight();
    target.BitBltAlpha(0, 0, sw, sh, &m_layer, m_offset, 0, kOpacity);
    if (m_offset >= width - sw) target.BitBltAlpha(kLayerWidth - m_offset, 0, sw, sh, &m_layer, 0, 0, kOpacity);
    target.AddDirtyRect(0, 0, sw, sh);
    if (animate && ++m_offset > width) m_offset = 0;
}

}  // namespace game
