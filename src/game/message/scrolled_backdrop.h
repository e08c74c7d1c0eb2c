// A framed picture over a scrolling backdrop: a band of "move.bmp" that slides one pixel
// to the left per frame, shown through a grey mask at some opacity, with the frame picture
// drawn over it. Window 0's frame ("win.bmp" over "win_mask.bmp") and the system bar's
// background ("menu.bmp" over "menu_mask.bmp") are two of these.
#pragma once
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"

namespace game {

class ScrolledBackdrop {
public:
    /// Which band of "move.bmp" shows through the mask.
    enum class Band { Top, Bottom };

    /// Loads the three pictures (image slot, the screen's format). A missing one leaves its
    /// layer out. \returns true when the frame picture loaded. The files are read, and a
    /// missing or unreadable one reported, at once; BMP pixels are decoded on a thread of their
    /// own until the backdrop is first drawn or measured.
    bool Load(const std::string& frame, const std::string& mask, Band band);
    void Release();
    ~ScrolledBackdrop();

    /// Draws at (x, y): the backdrop through the mask at opacity `layer_alpha` (0-255), then
    /// the frame picture, both scaled by `alpha`. With `animate` the backdrop moves on by one
    /// pixel afterwards, wrapping at the backdrop's width - 800.
    void Draw(engine::CDirectDrawSurface& target, int x, int y, int layer_alpha, int alpha, bool animate);

    int GetWidth();
    int GetHeight();
    int GetScroll() const { return m_scroll; }
    engine::CDirectDrawSurface& GetFrame();

private:
    /// The files as read, for the decoding thread; an empty one is missing.
    struct Files {
        std::string frame_name;
        std::vector<uint8_t> move, mask, frame;
    };

    /// Loads and decodes every picture now (a PNG among them).
    bool LoadNow(const std::string& frame, const std::string& mask);
    /// Decodes the files read into the pictures; runs on the decoding thread, which owns
    /// the pictures until `Wait` returns.
    void Decode(Files files, engine::PixelFormatCode code);
    /// Makes the work surface for a mask of `mask_w` x `mask_h` over a backdrop picture of
    /// `move_w` x `move_h`.
    void MakeBand(int move_w, int move_h, int mask_w, int mask_h, engine::PixelFormatCode code);
    /// Waits for the pictures of the last `Load`.
    void Wait();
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
    std::future<void> m_decoding;  // last, so that it ends before the pictures go
};

/// Loads a picture in the screen's format; a picture without an alpha plane is made opaque,
/// so that every alpha blit shows it whole. \returns true when it loaded.
bool LoadOpaquePicture(engine::CDirectDrawSurface& surface, const std::string& file);

}  // namespace game
