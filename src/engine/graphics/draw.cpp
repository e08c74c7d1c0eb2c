// The display device.
#include "engine/graphics/draw.h"

#include <utility>

#include "base/log.h"
#include "engine/graphics/surface_registry.h"
#include "engine/log/trace_log.h"
#include "engine/platform/cp932.h"
#include "engine/window/lumo_window.h"

namespace engine {

CDraw::CDraw() : CTask("CDraw::Flip"), m_mode(*this) { SetCallback(0, &CDraw::Flip); }

CDraw::~CDraw() { CDirectDrawSurface::SetBackBufferPaintHook({}); }

int CDraw::Init(CLumoWindow& window, int width, int height, bool full_screen, uint32_t memory_type) {
    m_window = &window;
    platform::Display& display = window.GetDisplay();
    int sw = 0, sh = 0;
    display.screen_size(sw, sh);
    m_mode.Init(width, height, false, sw, sh);
    CTraceLog::Instance().Trace("CDirectDrawManager::Init()");
    SurfaceRegistry::Clear();
    // The primary surface stands for the screen: it has the desktop's format and no memory of its
    // own, since the platform display takes the frames.
    const int desktop = display.desktop_format_code();
    m_code = (desktop == 565 || desktop == 555 || desktop == 888 || desktop == 8888)
                 ? static_cast<PixelFormatCode>(desktop)
                 : PixelFormatCode::None;
    m_primary.SetPixelFormatCode(m_code);
    m_primary.SetPrimary(true);
    m_primary.SetMemoryType(kDdsCapsVideoMemory);
    SurfaceRegistry::SetPixelFormatCode(m_code);
    if (m_code != PixelFormatCode::None) {
        SurfaceRegistry::Register(&m_primary);
        const int result = m_back.CreateSurface(width, height, memory_type);
        if (result != 0) {
            CTraceLog::Instance().Trace("%s%d", platform::Utf8ToCp932("SecondarySurfaceの作成に失敗").c_str(), result);
            // A back buffer there must be: plain memory in the display's format, as a last resort.
            m_back.Create(width, height, kDdsCapsSystemMemory, m_code);
            SurfaceRegistry::Register(&m_back);
        }
        m_back.SetBackBuffer(true);
    }
    CDirectDrawSurface::SetBackBufferPaintHook([this] { Flip(); });
    m_pacer.SetFrameRate(30);
    if (full_screen) SetFullScreen(true);
    return 1;
}

void CDraw::Flip() {
    if (!m_present_suspended && m_window && m_window->Exists() && m_back.HasSurface()) {
        // An empty dirty rectangle uploads nothing: in a window a frame in which nothing was drawn
        // shows the same picture again (the platform still counts the frame).
        const DirtyRect& d = m_back.GetDirtyRect();
        platform::Frame frame;
        frame.pixels = m_back.GetRowAddress(0);
        frame.pitch = m_back.GetPitch();
        frame.width = m_back.GetWidth();
        frame.height = m_back.GetHeight();
        frame.format = *m_back.GetFormat();
        frame.dirty = {d.left, d.top, d.right, d.bottom};
        if (m_frame_copy) std::exchange(m_frame_copy, nullptr)(frame);
        m_window->GetDisplay().present(frame);
        m_back.ClearDirtyRect();
    }
    m_pacer.AfterPresent();
}

void CDraw::SetFullScreen(bool on) {
    if (!m_window || on == m_mode.IsFullScreen()) return;
    if (on) CTraceLog::Instance().Trace("setdisplaymode fullscreen");
    if (m_window->GetDisplay().set_fullscreen(on)) m_mode.SetFullScreenFlag(on);
    // The new screen area shows the whole picture at the next flip.
    if (m_back.HasSurface()) m_back.AddDirtyRect(0, 0, m_back.GetWidth(), m_back.GetHeight());
}

int CDraw::ModeListener::WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM) {
    switch (message) {
    case platform::WM_DESTROY:
        if (m_draw.IsFullScreen()) m_draw.SetFullScreen(false);
        SurfaceRegistry::Clear();
        return 0;
    case platform::WM_ACTIVATEAPP:
        if (wParam == 0) {
            // Keep the picture: a display change while the game is away may take video memory.
            // The copy is made the first time the game loses the focus, not at start.
            if (m_draw.m_back.HasSurface()) {
                if (!m_draw.m_backup.IsCreated())
                    m_draw.m_backup.Create(m_draw.m_back.GetWidth(), m_draw.m_back.GetHeight(), 1, 24);
                m_draw.m_backup.CopyFromSurface(m_draw.m_back);
            }
            if (m_draw.IsFullScreen()) m_draw.SetFullScreen(false);
        }
        return 0;
    case platform::WM_DISPLAYCHANGE:
        // The device under the window was reset: the picture kept when the game lost the focus
        // goes back into the back buffer, whole, and the next present sends all of it.
        if (m_draw.m_back.HasSurface() && m_draw.m_backup.GetWidth() > 0) {
            m_draw.m_back.CopyFromDIB(m_draw.m_backup);
            m_draw.m_back.AddDirtyRect(0, 0, m_draw.m_back.GetWidth(), m_draw.m_back.GetHeight());
        }
        return 0;
    default: return 0;
    }
}

}  // namespace engine
