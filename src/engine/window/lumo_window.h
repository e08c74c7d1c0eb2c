// The main window: created through the platform display, with its listener list that routes
// every window message to the hooked engine objects.
#pragma once
#include <string>

#include "engine/platform/backend.h"
#include "engine/task/listener_list.h"

namespace engine {

class CLumoWindow final : public CEngineObject {
public:
    CLumoWindow(platform::Display& display, platform::EventQueue& queue);
    ~CLumoWindow() override;

    /// Creates the window with its (CP932) title and hooks the window object into its own
    /// listener list. 0 on failure.
    int Create(const std::string& title, int width, int height);
    /// Resizes the window so that its client area is width x height.
    void SetClientSize(int width, int height);
    /// Centres the window on the screen, keeping its size.
    void Center();
    void Show();
    /// Sends WM_DESTROY through the listeners, then destroys the window.
    void Destroy();
    bool Exists() const { return m_display.exists(); }

    /// The window procedure: offers the message to the listeners; when none consumes it, the
    /// default handling runs (close box -> WM_CLOSE -> destroy; minimise). Returns the result.
    int SendMessage(uint32_t message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);
    /// Queues a message for the main loop.
    void PostMessage(uint32_t message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);

    ListenerList& GetListeners() { return m_listeners; }
    platform::Display& GetDisplay() { return m_display; }
    platform::EventQueue& GetQueue() { return m_queue; }

    int WndProc(uint32_t, platform::WPARAM, platform::LPARAM) override { return 0; }

private:
    int DefWindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

    platform::Display& m_display;
    platform::EventQueue& m_queue;
    ListenerList m_listeners;
    bool m_destroying = false;
};

}  // namespace engine
