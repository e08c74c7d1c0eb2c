// The framed picture over a scrolling backdrop.
#include "game/message/scrolled_backdrop.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "engine/graphics/image_source.h"
#include "engine/graphics/pixel_conversion.h"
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

namespace {

/// A picture decoded from its file's bytes, made opaque as LoadOpaquePicture makes it.
void DecodeOpaque(engine::CDirectDrawSurface& surface, const std::string& file, const std::vector<uint8_t>& bytes,
                  engine::PixelFormatCode code) {
    if (surface.LoadImageFromMemory(file, bytes.data(), bytes.size(), engine::kDdsCapsSystemMemory, code) != 0) return;
    if (!surface.GetHasAlpha()) {
        surface.GetAlphaPlane().Fill(255);
        surface.SetHasAlpha(1);
    }
}

}  // namespace

ScrolledBackdrop::~ScrolledBackdrop() { Wait(); }

bool ScrolledBackdrop::Load(const std::string& frame, const std::string& mask, Band band) {
    Release();
    m_band = band;
    if (engine::IsPngFileName(frame) || engine::IsPngFileName(mask)) return LoadNow(frame, mask);
    // The files are read in the order they always were, so that a missing one is reported
    // at the same moment; only the decoding waits.
    Files files;
    files.frame_name = frame;
    const bool have_move = engine::CDIB::FetchBmp("move.bmp", engine::kImageSlot, files.move) == 0;
    engine::CDIB::FetchBmp(mask, engine::kImageSlot, files.mask);
    const bool have_frame = engine::CDIB::FetchBmp(frame, engine::kImageSlot, files.frame) == 0;
    if (have_move) engine::CDIB::CheckBmp(files.move.data(), files.move.size(), &m_move_width);
    const engine::PixelFormatCode code = engine::SurfaceRegistry::GetPixelFormatCode();
    try {
        m_decoding = std::async(std::launch::async,
                                [this, files = std::move(files), code]() mutable { Decode(std::move(files), code); });
    } catch (const std::system_error&) {
        Decode(std::move(files), code);  // no thread to be had: decoded here and now
    }
    return have_frame;
}

bool ScrolledBackdrop::LoadNow(const std::string& frame, const std::string& mask) {
    engine::CDirectDrawSurface move;
    LoadOpaquePicture(move, "move.bmp");
    if (m_mask.LoadMask(mask, engine::kImageSlot) != 0) m_mask.Destroy();
    m_move_width = move.HasSurface() ? move.GetWidth() : 0;
    if (!m_mask.IsEmpty() && move.HasSurface()) {
        MakeBand(move.GetWidth(), move.GetHeight(), m_mask.GetWidth(), m_mask.GetHeight(), move.GetPixelFormatCode());
        const int rows = std::min(m_mask.GetHeight(), move.GetHeight());
        KeepBand(move, m_band == Band::Bottom ? move.GetHeight() - rows : 0, rows);
    }
    return LoadOpaquePicture(m_frame, frame);
}

void ScrolledBackdrop::Decode(Files files, engine::PixelFormatCode code) {
    // Only the band behind the mask is ever shown: of the whole backdrop picture just those
    // rows are converted to the screen's format.
    engine::CDIB move;
    if (!files.move.empty()) move.DecodeFromMemory(files.move.data(), files.move.size(), true);
    files.move = {};
    if (files.mask.empty() || m_mask.LoadMaskFromMemory(files.mask.data(), files.mask.size()) != 0) m_mask.Destroy();
    if (!m_mask.IsEmpty() && move.IsCreated()) {
        MakeBand(move.GetWidth(), move.GetHeight(), m_mask.GetWidth(), m_mask.GetHeight(), code);
        const int rows = std::min(m_mask.GetHeight(), move.GetHeight());
        const int top = m_band == Band::Bottom ? move.GetHeight() - rows : 0;
        const int width = move.GetWidth();
        if (m_move.Create(width, rows, engine::kDdsCapsSystemMemory, code) == 0) {
            for (int y = 0; y < rows; ++y) {
                engine::ConvertRowFromBgr24(code, move.GetRow(top + y), m_move.GetRowAddress(y), width);
                uint8_t* alpha = m_move.GetAlphaPlane().GetRow(y);
                if (move.GetHasAlpha()) {
                    std::memcpy(alpha, move.GetAlphaPlane().GetRow(top + y), static_cast<size_t>(width));
                } else {
                    std::memset(alpha, 255, static_cast<size_t>(width));
                }
            }
            m_move.SetHasAlpha(1);
        }
    }
    move.Release();
    if (!files.frame.empty()) DecodeOpaque(m_frame, files.frame_name, files.frame, code);
}

void ScrolledBackdrop::MakeBand(int move_w, int move_h, int mask_w, int mask_h, engine::PixelFormatCode code) {
    m_work.Create(std::min(mask_w, move_w), std::min(mask_h, move_h), engine::kDdsCapsSystemMemory, code);
    m_work.SetHasAlpha(1);
    m_plane_alpha = -1;
}

void ScrolledBackdrop::Wait() {
    if (m_decoding.valid()) m_decoding.get();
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
    Wait();
    m_frame.Release();
    m_move.Release();
    m_move_width = 0;
    m_mask.Destroy();
    m_work.Release();
    m_plane_alpha = -1;
    m_scroll = 0;
}

int ScrolledBackdrop::GetWidth() {
    Wait();
    return m_frame.HasSurface() ? m_frame.GetWidth() : m_mask.GetWidth();
}

int ScrolledBackdrop::GetHeight() {
    Wait();
    return m_frame.HasSurface() ? m_frame.GetHeight() : m_mask.GetHeight();
}

engine::CDirectDrawSurface& ScrolledBackdrop::GetFrame() {
    Wait();
    return m_frame;
}

void ScrolledBackdrop::Draw(engine::CDirectDrawSurface& target, int x, int y, int layer_alpha, int alpha,
                            bool animate) {
    alpha = std::clamp(alpha, 0, 255);
    layer_alpha = std::clamp(layer_alpha, 0, 255);
    // Drawn unseen it only moves on, which needs no pixels.
    if (alpha > 0) Wait();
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
