// The display device's present task "CDraw::Flip": presents the back buffer's dirty rectangle
// through the platform display once per frame, then paces the loop.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/app/frame_pacer.h"
#include "engine/platform/backend.h"
#include "engine/task/task.h"
#include "engine/window/display_mode.h"

namespace engine {

class CLumoWindow;

/// The back buffer until the surfaces of the graphics engine take its place: plain memory in
/// the desktop's format with a dirty rectangle.
struct BackBuffer {
    platform::PixelFormat format = platform::PixelFormat::Argb8888;
    int width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> pixels;
    platform::Rect dirty;
    void MarkAllDirty() { dirty = {0, 0, width, height}; }
};

class CDraw final : public CTask {
public:
    CDraw();
    /// Binds the window, creates the back buffer (width x height in the desktop's format) and sets
    /// 30 frames per second. Returns 1.
    int Init(CLumoWindow& window, int width, int height, bool full_screen);
    /// The task callback: present, then pace.
    void Flip();
    /// Window or full screen; nothing happens when the mode is already the wanted one.
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return m_mode.IsFullScreen(); }
    void SetFrameRate(uint32_t fps) { m_pacer.SetFrameRate(fps); }
    void SetPresentSuspended(bool on) { m_present_suspended = on; }
    BackBuffer& GetBackBuffer() { return m_back; }
    CFramePacer& GetPacer() { return m_pacer; }
    /// The display-mode part, hooked into the listener list as "CDraw".
    CDisplayMode& GetDisplayMode() { return m_mode; }
    platform::PixelFormat GetPixelFormat() const { return m_back.format; }

private:
    CLumoWindow* m_window = nullptr;
    BackBuffer m_back;
    CFramePacer m_pacer;
    CDisplayMode m_mode;
    bool m_present_suspended = false;
};

}  // namespace engine
