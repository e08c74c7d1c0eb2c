// The present task.
#include "engine/app/draw.h"

#include "engine/log/log.h"
#include "engine/window/lumo_window.h"

namespace engine {

CDraw::CDraw() : CTask("CDraw::Flip") {
    SetCallback(0, &CDraw::Flip);
    m_mode.SetName("CDraw");
}

int CDraw::Init(CLumoWindow& window, int width, int height, bool full_screen) {
    m_window = &window;
    int sw = 0, sh = 0;
    window.GetDisplay().screen_size(sw, sh);
    m_mode.Init(width, height, false, sw, sh);
    m_back.format = window.GetDisplay().desktop_format();
    m_back.width = width;
    m_back.height = height;
    m_back.pitch = width * platform::BytesPerPixel(m_back.format);
    // Two spare rows: the blitters read 8-byte blocks past the last row.
    m_back.pixels.assign(static_cast<size_t>(m_back.pitch) * (height + 2), 0);
    m_back.MarkAllDirty();
    m_pacer.SetFrameRate(30);
    if (full_screen) SetFullScreen(true);
    return 1;
}

void CDraw::Flip() {
    if (!m_present_suspended && m_window && m_window->Exists()) {
        // An empty dirty rectangle uploads nothing: in a window a frame in which nothing was drawn
        // shows the same picture again.
        platform::Frame frame{m_back.pixels.data(), m_back.pitch, m_back.width, m_back.height, m_back.format,
                              m_back.dirty};
        m_window->GetDisplay().present(frame);
        m_back.dirty = {};
    }
    m_pacer.AfterPresent();
}

void CDraw::SetFullScreen(bool on) {
    if (!m_window || on == m_mode.IsFullScreen()) return;
    if (m_window->GetDisplay().set_fullscreen(on)) m_mode.SetFullScreenFlag(on);
    m_back.MarkAllDirty();
}

}  // namespace engine
