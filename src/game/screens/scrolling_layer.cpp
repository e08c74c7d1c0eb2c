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

void ScrollingLayer::DrawOver(engine::CDirectDrawSurface& target, engine::CDirectDrawSurface& under, bool animate) {
    const int sw = target.GetWidth(), sh = target.GetHeight();
    // The two copies meet without overlapping only at the layer's own width; where they
    // overlapped, the second would blend over the first.
    const bool one_pass = m_layer.HasSurface() && target.HasSurface() && under.HasSurface() &&
                          m_layer.GetWidth() == kLayerWidth && m_layer.GetHeight() >= sh && under.GetWidth() >= sw &&
                          under.GetHeight() >= sh && under.GetPixelFormatCode() == target.GetPixelFormatCode() &&
                          m_layer.GetPixelFormatCode() == target.GetPixelFormatCode();
    if (!one_pass) {
        if (under.HasSurface()) target.Blt(0, 0, sw, sh, &under, 0, 0, 0);
        Draw(target, animate);
        return;
    }
    // The first copy covers the columns up to the layer's right edge, the second the rest.
    target.BitBltAlphaOver(0, 0, sw, sh, &m_layer, m_offset, 0, kOpacity, &under);
    if (m_offset >= kLayerWidth - sw)
        target.BitBltAlphaOver(kLayerWidth - m_offset, 0, sw, sh, &m_layer, 0, 0, kOpacity, &under);
    target.AddDirtyRect(0, 0, sw, sh);
    if (animate && ++m_offset > kLayerWidth) m_offset = 0;
}

}  // namespace game
