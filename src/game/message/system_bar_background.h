// The system bar's background: "menu.bmp" over the scrolling backdrop seen through
// "menu_mask.bmp" at alpha 192. The bar slides down from y = -80 to 0 by 5 pixels a frame
// when the mouse comes within the top 32 pixels of the screen, and back up when it leaves
// the top 80. The player's menu command opens it wherever the mouse is; it stays open until
// the mouse has come into the top 80 and left them again, or it is closed.
#pragma once
#include "engine/graphics/direct_draw_surface.h"
#include "game/message/scrolled_backdrop.h"

namespace game {

class SystemBarBackground {
public:
    static constexpr int kClosedY = -80;
    static constexpr int kStep = 5;
    static constexpr int kOpenBand = 32;   ///< the mouse opens the bar above this y
    static constexpr int kCloseBand = 80;  ///< and closes it at or below this y
    static constexpr int kBackdropAlpha = 192;

    void Load();
    void Release() { m_backdrop.Release(); }

    /// Reacts to the mouse, then slides one step. `shown`: the system icons are on; while
    /// they are off the bar closes and stays closed.
    void Update(int mouse_y, bool shown);
    /// Draws at the slide position; nothing while fully closed.
    void Draw(engine::CDirectDrawSurface& target, bool animate);

    /// True from the moment the mouse (or `Open`) opened the bar until the mouse leaves the
    /// top band or `Close` is called.
    bool IsOpen() const { return m_open; }
    void Open() { m_open = true; }
    void Close() { m_open = false; }
    int GetY() const { return m_y; }
    /// Back to closed at once (a new game).
    void Reset() { m_open = false, m_y = kClosedY; }

private:
    ScrolledBackdrop m_backdrop;
    bool m_open = false;
    bool m_mouse_near = false;  ///< the mouse was within the top kCloseBand at the last update
    int m_y = kClosedY;
};

}  // namespace game
