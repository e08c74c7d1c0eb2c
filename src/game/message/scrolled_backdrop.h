// A framed picture over a scrolling backdrop: a band of "move.bmp" that slides one pixel
// to the left per frame, shown through a grey mask at some opacity, with the frame picture
// drawn over it. Window 0's frame ("win.bmp" over "win_mask.bmp") and the system bar's
// background ("menu.bmp" over "menu_mask.bmp") are two of these.
#pragma once
#include <string>

#include "engine/graphics/direct_draw_surface.h"

namespace game {

class ScrolledBackdrop {
public:
    /// Which band of "move.bmp" shows through the mask.
    enum class Band { Top, Bottom };

    /// Loads the three pictures (image slot, the screen's format). A missing one leaves its
    /// layer out. \returns true when the frame picture loaded.
    bool Load(const std::string& frame, const std::string& mask, Band band);
    void Release();

    /// Draws at (x, y): the backdrop through the mask at opacity `layer_alpha` (0-255), then
    /// the frame picture, both scaled by `alpha`. With `animate` the backdrop moves on by one
    /// pixel afterwards, wrapping at the backdrop's width - 800.
    void Draw(engine::CDirectDrawSurface& target, int x, int y, int layer_alpha, int alpha, bool animate);

    int GetWidth() const;
    int GetHeight() const;
    int GetScroll() const { return m_scroll; }
    engine::CDirectDrawSurface& GetFrame() { return m_frame; }

private:
    /// Keeps `rows` rows of `move` from row `top` as the backdrop.
    void KeepBand(engine::CDirectDrawSurface& move, int top, int rows);

    engine::CDirectDrawSurface m_frame;
    engine::CDirectDrawSurface m_move;  // the band of "move.bmp" behind the mask
    engine::CAlphaPlane m_mask;
    engine::CDirectDrawSurface m_work;  // its alpha plane: the mask at the layer's opacity
    int m_plane_alpha = -1;             // the opacity that plane was made for; -1 none yet
    Band m_band = Band::Bottom;
    int m_move_width = 0;  // of the whole picture, which the scroll wraps at
    int m_scroll = 0;
};

/// Loads a picture in the screen's format; a picture without an alpha plane is made opaque,
/// so that every alpha blit shows it whole. \returns true when it loaded.
bool LoadOpaquePicture(engine::CDirectDrawSurface& surface, const std::string& file);

}  // namespace game
