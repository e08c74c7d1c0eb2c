// The framed picture over a scrolling backdrop.
#include "game/message/scrolled_backdrop.h"

#include <algorithm>
#include <cstring>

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
    engine::CDirectDrawSurface move;
    LoadOpaquePicture(move, "move.bmp");
    if (m_mask.LoadMask(mask, engine::kImageSlot) != 0) m_mask.Destroy();
    m_move_width = move.HasSurface() ? move.GetWidth() : 0;
    if (!m_mask.IsEmpty() && move.HasSurface()) {
        const int w = std::min(m_mask.GetWidth(), move.GetWidth());
        const int h = std::min(m_mask.GetHeight(), move.GetHeight());
        m_work.Create(w, h, engine::kDdsCapsSystemMemory, move.GetPixelFormatCode());
        m_work.SetHasAlpha(1);
        KeepBand(move, m_band == Band::Bottom ? move.GetHeight() - h : 0, h);
        m_plane_alpha = -1;
    }
    return LoadOpaquePicture(m_frame, frame);
}

void ScrolledBackdrop::KeepBand(engine::CDirectDrawSurface& move, int top, int rows) {
    // Only the band behind the mask ever shows: the backdrop is as wide as the picture (it
    // scrolls across it) but no taller than the mask. The rest of the picture, several times
    // the band, is not kept.
    const int width = move.GetWidth();
    if (m_move.Create(width, rows, engine::kDdsCapsSystemMemory, move.GetPixelFormatCode()) != 0) return;
    const size_t row_bytes = static_cast<size_t>(std::min(m_move.GetPitch(), move.GetPitch()));
    for (int y = 0; y < rows; ++y) {
        std::memcpy(m_move.GetRowAddress(y), move.GetRowAddress(top + y), row_bytes);
        std::memcpy(m_move.GetAlphaPlane().GetRow(y), move.GetAlphaPlane().GetRow(top + y),
                    static_cast<size_t>(width));
    }
    m_move.SetHasAlpha(move.GetHasAlpha());
}

void ScrolledBackdrop::Release() {
    m_frame.Release();
    m_move.Release();
    m_move_width = 0;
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
        target.BitBltAlphaPlane(x, y, w, h, &m_move, sx, 0, plane, alpha);
    }
    if (alpha > 0 && m_frame.HasSurface()) {
        target.BitBltAlpha(x, y, m_frame.GetWidth(), m_frame.GetHeight(), &m_frame, 0, 0, alpha);
    }
    if (animate && m_move_width > 0) {
        const int wrap = std::max(1, m_move_width - 800);
        m_scroll = (m_scroll + 1) % wrap;
    }
}

}  // namespace game
