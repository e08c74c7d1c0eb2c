// The display device: the primary surface and the back buffer all game drawing goes to, the
// present task "CDraw::Flip" that shows the back buffer's dirty rectangle once per frame through
// the platform display and paces the loop, and the switch between window and full screen.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/graphics/dib.h"
#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/frame_pacer.h"
#include "engine/platform/backend.h"
#include "engine/task/task.h"
#include "engine/window/display_mode.h"

namespace engine {

class CLumoWindow;

class CDraw final : public CTask {
public:
    CDraw();
    ~CDraw() override;

    /// Binds the window, decides the pixel format from the desktop, creates the primary surface and
    /// the width x height back buffer in that format, sets 30 frames per second and, with a full-screen
    /// flag, switches to full screen. Returns 1. When the desktop's format is none of 565, 555, 888 and
    /// 8888 the pixel format code stays 0 and no back buffer exists; the application refuses to run.
    int Init(CLumoWindow& window, int width, int height, bool full_screen, uint32_t memory_type);
    /// The task callback: presents the back buffer's dirty rectangle (nothing in a window when it is
    /// empty), clears it, then paces the frame.
    void Flip();
    /// Window or full screen; nothing happens when the mode is already the wanted one.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return m_mode.IsFullScreen(); }
    /// Frames per second: 30 in play, 0 (unpaced) while the game skips text.
    void SetFrameRate(uint32_t fps) { m_pacer.SetFrameRate(fps); }
    /// While set, nothing is presented (a movie draws the screen itself); pacing still runs.
    void SetPresentSuspended(bool on) { m_present_suspended = on; }
    bool IsPresentSuspended() const { return m_present_suspended; }
    /// Hands the next presented frame, whole, to `take` (once, just before it is shown), as a
    /// screenshot wants it. A newer request replaces one still waiting.
    void RequestFrameCopy(std::function<void(const platform::Frame&)> take) { m_frame_copy = std::move(take); }

    CDirectDrawSurface& GetBackBuffer() { return m_back; }
    CDirectDrawSurface& GetPrimarySurface() { return m_primary; }
    CFramePacer& GetPacer() { return m_pacer; }
    /// The pixel format code of the screen: 565, 555, 888, 8888, or 0 (unsupported).
    PixelFormatCode GetPixelFormatCode() const { return m_code; }

    /// The display-mode part, hooked into the listener list as "CDraw": on losing activation it keeps
    /// a copy of the picture and leaves full screen; on the window's destruction it leaves full
    /// screen and empties the surface registry.
    CDisplayMode& GetDisplayMode() { return m_mode; }

private:
    class ModeListener final : public CDisplayMode {
    public:
        explicit ModeListener(CDraw& draw) : m_draw(draw) { SetName("CDraw"); }
        int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    private:
        CDraw& m_draw;
    };

    CLumoWindow* m_window = nullptr;
    PixelFormatCode m_code = PixelFormatCode::None;
    bool m_present_suspended = false;
    std::function<void(const platform::Frame&)> m_frame_copy;
    CFramePacer m_pacer;
    CDirectDrawSurface m_primary;
    CDirectDrawSurface m_back;
    CDIB m_backup;
    ModeListener m_mode;
};

}  // namespace engine
