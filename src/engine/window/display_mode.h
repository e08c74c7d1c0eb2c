// The display mode: window or full screen, and the sizes the switch works with.
#pragma once
#include "engine/task/engine_object.h"

namespace engine {

class CDisplayMode : public CEngineObject {
public:
    CDisplayMode() : CEngineObject("CDisplayMode") {}
    /// Remembers the game size, the mode and the size of the screen at this moment.
    void Init(int width, int height, bool full_screen, int screen_width, int screen_height);
    bool IsFullScreen() const { return m_full_screen; }
    void SetFullScreenFlag(bool on) { m_full_screen = on; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetScreenWidth() const { return m_screen_width; }
    int GetScreenHeight() const { return m_screen_height; }
    /// The window's size limits are fixed by the backend (the window has no sizing border), so
    /// every message passes.
    int WndProc(uint32_t, platform::WPARAM, platform::LPARAM) override { return 0; }

private:
    bool m_full_screen = false;
    int m_width = 800, m_height = 600;
    int m_screen_width = 0, m_screen_height = 0;
};

}  // namespace engine
