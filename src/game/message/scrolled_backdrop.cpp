// The framed picture over a scrolling backdrop.
#include "game/message/scrolled_backdrop.h"

#include <algorithm>

#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"

namespace game {

bool LoadOpaquePicture(engine::CDirectDrawSurface& surface, const std::string& file) {
    surface.Release();
    if (surface.LoadImage(file, engine::kDdsCapsSystemMemory, engine::SurfaceRegistry::GetPixelFormatCode(),
                          engine::kImageSlot) != 0) {
        return false;
    }
    if (!surface.GetHasAlpha()) {
        surface.GetAlphaPlane().Fill(255);
        surface.SetHasAlpha(1);
    }
    return true;
}

bool ScrolledBackdrop::Load(const std::string& frame, const std::string& mask, Band band) {
    Release();
    m_band = band;
    LoadOpaquePicture(m_move, "move.bmp");
    if (m_mask.LoadMask(mask, engine::kImageSlot) != 0) m_mask.Destroy();
    if (!m_mask.IsEmpty() && m_move.HasSurface()) {
        const int w = std::min(m_mask.GetWidth(), m_move.GetWidth());
        const int h = std::min(m_mask.GetHeight(), m_move.GetHeight());
        m_work.Create(w, h, engine::kDdsCapsSystemMemory, m_move.GetPixelFormatCode());
        m_work.SetHasAlpha(1);
        m_plane_alpha = -1;
    }
    return LoadOpaquePicture(m_frame, frame);
}

void ScrolledBackdrop::Release() {
    m_frame.Release();
    m_move.Release();
    m_mask.Destroy();
    m_work.Release();
    m_plane_alpha = -1;
    m_scroll = 0;
}

int ScrolledBackdrop::GetWidth() const { return m_frame.HasSurface() ? m_frame.GetWidth() : m_mask.GetWidth(); }

int ScrolledBackdrop::GetHeight() const { return m_frame.HasSurface() ? m_frame.GetHeight() : m_mask.GetHeight(); }

void ScrolledBackdrop::Draw(engine::CDirectDrawSurface& target, int x, int y, int layer_alpha, int alpha,
                            bool animate) {
    alpha = std::clamp(alpha, 0, 255);
    layer_alpha = std::clamp(layer_alpha, 0, 255);
    if (alpha > 0 && m_work.HasSurface() && layer_alpha > 0) {
        const int w = m_work.GetWidth(), h = m_work.GetHeight();
        const int sy = m_band == Band::Bottom ? m_move.GetHeight() - h : 0;
        const int sx = std::min(m_scroll, m_move.GetWidth() - w);
        // The mask at the layer's opacity changes only with that opacity, and the band is
        // blended straight from the backdrop through it.
        engine::CAlphaPlane& plane = m_work.GetAlphaPlane();
        if (layer_alpha != m_plane_alpha) {
            for (int j = 0; j < h; ++j) {
                const uint8_t* in = m_mask.GetRow(j);
                uint8_t* out = plane.GetRow(j);
                for (int i = 0; i < w; ++i) out[i] = static_cast<uint8_t>(in[i] * layer_alpha / 255);
            }
            m_plane_alpha = layer_alpha;
        }
        target.BitBltAlphaPlane(x, y, w, h, &m_move, sx, sy, plane, alpha);
    }
    if (alpha > 0 && m_frame.HasSurface()) {
        target.BitBltAlpha(x, y, m_frame.GetWidth(), m_frame.GetHeight(), &m_frame, 0, 0, alpha);
    }
    if (animate && m_move.HasSurface()) {
        const int wrap = std::max(1, m_move.GetWidth() - 800);
        m_scroll = (m_scroll + 1) % wrap;
    }
}

}  // namespace game
