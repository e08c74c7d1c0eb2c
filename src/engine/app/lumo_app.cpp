// The engine's application base.
#include "engine/app/lumo_app.h"

#include "base/log.h"
#include "engine/graphics/blit/blit_tables.h"
#include "engine/input/clock.h"
#include "engine/log/trace_log.h"

namespace engine {
namespace {
// Brings up the window, drawing, sound and mouse, then runs the message loop until the quit
// message arrives. WM_DESTROY reaching WndProc posts that quit message to m_queue; PumpOneMessage
// takes it out, keeps its exit code and returns false, which ends MainLoop and lets Execute
// destroy the window. The global pointer is set only after the window has been created.
CLumoApp* g_app = nullptr;
}

CLumoApp* GetLumoApp() { return g_app; }
void SetLumoApp(CLumoApp* app) { g_app = app; }

CLumoApp::CLumoApp(platform::Backend& backend)
    : CEngineObject("CLumoApp"), m_backend(backend), m_window(*backend.display, m_queue) {
    SetClock(backend.clock.get());
    SetProcessMouse(&m_mouse);
}

CLumoApp::~CLumoApp() {
    // Tasks go first, while the members they may use still exist; those are destroyed only after
    // this body.
    m_tasks.RemoveAll();
    if (g_app == this) g_app = nullptr;
    SetProcessMouse(nullptr);
}

int CLumoApp::WndProc(uint32_t message, platform::WPARAM, platform::LPARAM) {
    if (message == platform::WM_DESTROY) m_queue.post_quit(0);
    return 0;
}

// An empty queue also returns true, so true means "keep running", not "a message was handled".
// WM_QUIT is never passed on to the window.
bool CLumoApp::PumpOneMessage() {
    m_backend.events->pump(m_queue);
    if (!m_queue.peek()) return true;
    auto m = m_queue.get();
    if (m->message == platform::WM_QUIT) {
        m_exit_code = static_cast<int>(m->wParam);
        return false;
    }
    m_window.SendMessage(m->message, m->wParam, m->lParam);
    return true;
}

int CLumoApp::MainLoop() {
    for (;;) {
        if (!PumpOneMessage()) return 0;
        // Sleeps only once the queue is drained, so a burst of messages is handled without pauses
        // while an idle loop yields the processor.
        if (m_queue.size() == 0) Sleep(1);
    }
}

int CLumoApp::MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    return m_backend.dialogs->message_box(text, caption, flags);
}

// A nonzero wide overrides the requested size: 640 x 480 becomes 800 x 600. The result is 0 on a
// failed window creation too, so callers learn the loop's outcome from GetExitCode.
int CLumoApp::Execute(int width, int height, uint32_t memory_type, int, int wide) {
    m_width = wide ? 800 : width;
    m_height = wide ? 600 : height;
    BuildBlitTables();
    CTraceLog::Instance().Trace("CreateWindow");
    if (!m_window.Create(m_title, m_width, m_height)) {
        MessageBox("Create Window error.", "err", platform::MB_OK);
        return 0;
    }
    CTraceLog::Instance().Trace("CreateWindow done");
    LOG_INFO("app", "video driver: %s", m_backend.display->driver_name().c_str());
    SetLumoApp(this);
    m_window.GetListeners().Hook(this);
    CTraceLog::Instance().Trace("CDraw Initializing");
    m_draw.Init(m_window, m_width, m_height, false, memory_type);
    CTraceLog::Instance().Trace("CDraw Initalized");
    m_window.GetListeners().Hook(&m_draw.GetBackBuffer());
    m_window.GetListeners().Hook(&m_draw.GetDisplayMode());
    CSoundManager::Initialize(m_backend.audio.get(), m_backend.timers.get());
    m_window.GetListeners().Hook(&m_sound);
    m_window.GetListeners().Hook(&m_mouse);
    m_window.SetClientSize(m_width, m_height);
    m_window.Center();
    m_window.Show();
    MainLoop();
    m_window.Destroy();
    return 0;
}

}  // namespace engine
