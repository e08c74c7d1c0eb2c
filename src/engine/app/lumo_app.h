// The engine's application base: the present task, the task list, the main window and the
// mouse, the frame of start-up (Execute) and the plain message loop.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/graphics/draw.h"
#include "engine/input/mouse.h"
#include "engine/platform/backend.h"
#include "engine/sound/sound_manager.h"
#include "engine/task/task_manager.h"
#include "engine/window/lumo_window.h"

namespace engine {

class CLumoApp : public CEngineObject {
public:
    /// The backend lives as long as the application.
    explicit CLumoApp(platform::Backend& backend);
    ~CLumoApp() override;

    /// Base handling: WM_DESTROY asks for the quit message; everything else passes (0).
    int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    /// Base loop: takes and dispatches messages until WM_QUIT.
    virtual int MainLoop();
    /// Creates the window and the display device, hooks the engine's listeners, sizes, centres and
    /// shows the window, runs MainLoop and destroys the window. Returns 0.
    int Execute(int width, int height, uint32_t memory_type, int software_only, int wide);

    /// Pumps at most one window message: false when it was WM_QUIT (the loop must end).
    bool PumpOneMessage();

    CDraw& GetDraw() { return m_draw; }
    CTaskManager& GetTaskManager() { return m_tasks; }
    CLumoWindow& GetWindow() { return m_window; }
    CMouse& GetMouse() { return m_mouse; }
    CSoundManager& GetSoundManager() { return m_sound; }
    platform::Backend& GetBackend() { return m_backend; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /// Window title (string resource 1), CP932.
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    /// The exit code the loop ended with (WM_QUIT's wParam).
    int GetExitCode() const { return m_exit_code; }

protected:
    /// Shows a message box through the backend (text and caption CP932).
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags);

    platform::Backend& m_backend;
    // Members in construction order: the display device, the task list, (the engine sound
    // manager), the window; destroyed in reverse.
    CDraw m_draw;
    CTaskManager m_tasks;
    CSoundManager m_sound;
    platform::EventQueue m_queue;
    CLumoWindow m_window;
    CMouse m_mouse;
    int m_width = 0, m_height = 0;
    std::string m_title;
    int m_exit_code = 0;
};

/// The application object (set once the main window exists); null before and after.
CLumoApp* GetLumoApp();
void SetLumoApp(CLumoApp* app);

}  // namespace engine
