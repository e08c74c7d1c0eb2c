// The main window.
#include "engine/window/lumo_window.h"

#include "base/log.h"

namespace engine {

using namespace platform;

// Ties the platform window to the listener list. SendMessage asks the listeners first and reaches
// DefWindowProc only on a zero result; a close command there goes round again as WM_CLOSE and ends
// in Destroy unless a listener consumes it. The display and the queue are held by reference and
// must outlive this object.
CLumoWindow::CLumoWindow(Display& display, EventQueue& queue)
    : CEngineObject("CLumoWindow"), m_display(display), m_queue(queue) {}

CLumoWindow::~CLumoWindow() {
    if (m_display.exists()) m_display.destroy();
}

int CLumoWindow::Create(const std::string& title, int width, int height) {
    if (!m_display.create(title, width, height)) return 0;
    m_listeners.Hook(this);
    return 1;
}

void CLumoWindow::SetClientSize(int width, int height) { m_display.set_client_size(width, height); }
void CLumoWindow::Center() { m_display.center(); }
void CLumoWindow::Show() { m_display.show(); }

void CLumoWindow::Destroy() {
    // While WM_DESTROY is being dispatched the display still exists, so only the flag keeps a
    // listener's call to Destroy from sending the message again.
    if (!m_display.exists() || m_destroying) return;
    m_destroying = true;
    SendMessage(WM_DESTROY);
    m_display.destroy();
    m_destroying = false;
}

int CLumoWindow::SendMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    const int result = m_listeners.Dispatch(message, wParam, lParam);
    if (result != 0) return result;
    return DefWindowProc(message, wParam, lParam);
}

void CLumoWindow::PostMessage(uint32_t message, WPARAM wParam, LPARAM lParam) { m_queue.post(message, wParam, lParam); }

int CLumoWindow::DefWindowProc(uint32_t message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) return SendMessage(WM_CLOSE);
        if ((wParam & 0xFFF0) == SC_MINIMIZE) m_display.minimize();
        return 0;
    case WM_CLOSE: Destroy(); return 0;
    default: return 0;
    }
}

}  // namespace engine
