// The application object: owns every manager and screen of the game, runs the start-up, the
// game loop and the shutdown, and offers the services the other parts reach it for.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/lumo_app.h"
#include "engine/platform/named_lock.h"
#include "game/task/key_config.h"
#include "game/task/time_wait.h"
#include "game/backlog/history.h"
#include "game/save/read_flags.h"
#include "game/resources/event_cg_list.h"
#include "game/scene/convert_to_grey.h"
#include "game/resources/game_error_log.h"
#include "game/resources/resource_locator.h"
#include "game/screens/system_button_manager.h"
#include "game/screens/yes_no_manager.h"
#include "game/script/game_main.h"
#include "game/script/variable_store.h"
#include "game/text/text_renderer.h"

namespace game {

class CGameApp final : public engine::CLumoApp {
public:
    CGameApp(platform::Backend& backend, const platform::Options& options, std::filesystem::path game_dir);
    ~CGameApp() override;

    /// The process start: the single-instance check, then Execute (800, 600, system memory).
    /// Returns 0 (also when another copy or the launcher runs: the player is told, no window opens).
    int WinMain();

    int WndProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    int MainLoop() override;

    /// The one way to ask the game to end: switches skip and auto off and asks the quit
    /// confirmation; the main loop ends once it has closed with yes. 0 when a confirmation is
    /// already showing (nothing changes), else 1.
    int RequestQuit();

    /// Removes every queued WM_KEYDOWN, WM_LBUTTONUP and WM_RBUTTONUP message, except the releases
    /// of `keep_release` (the button whose press is being handled: a press and its release that
    /// arrive in one frame are one click, not a lost one). 0 keeps none.
    void FlushInput(uint32_t keep_release = 0);
    /// Copies at most 1024 bytes of CP932 text to the clipboard: 0, or -2 when it cannot be opened.
    int CopyToClipboard(const char* text);

    /// Runs the command bound to an input slot when it is released.
    void OnInput(int slot, bool pressed);
    /// Window or full screen; `SetScreenMode` with an explicit target.
    void ToggleScreenMode();
    void SetScreenMode(bool full_screen);

    CKeyConfig& GetKeyConfig() { return m_key_config; }
    CGameErrorLog& GetErrorLog() { return m_error_log; }
    ResourceLocator& GetLocator() { return m_locator; }
    CEventCgList& GetEventCgList() { return m_event_cgs; }
    CTextRenderer& GetTextRenderer() { return m_text; }
    /// Turns a surface grey in its own format (the service the image loading uses).
    /// \returns 0, or 3 without a surface or in an unknown format.
    int ConvertToGrey(engine::CDirectDrawSurface& surface) { return game::ConvertToGrey(surface); }
    /// The resource locator's read, as the table readers take it.
    int ReadResource(std::string_view name, int slot, std::vector<uint8_t>& buffer) {
        return m_locator.ReadResource(name, slot, buffer);
    }
    CTimeWait& GetTimeWait() { return m_time_wait; }
    CVariableStore& GetVariables() { return m_variables; }
    CGameMain& GetGameMain() { return m_game_main; }
    CSystemButtonManager& GetSystemButtons() { return m_system_buttons; }
    CYesNoManager& GetYesNo() { return m_yes_no; }
    const std::filesystem::path& GetInstallPath() const { return m_install_path; }
    const platform::Options& GetOptions() const { return m_options; }
    bool IsQuitRequested() const { return m_quit_requested != 0; }
    /// The answer of the quit confirmation: 1 quit, 2 leave the play, 0 none yet.
    int GetQuitAnswer() const { return m_yes_no.GetAnswer(); }

private:
    void InitGame();
    void Shutdown();
    void RunCommand(int command);
    void LoadKeyBindings();
    /// Reads "system1.lib" into the system buttons (at start-up and at every play's start).
    void LoadSystemButtons();
    /// Loads the buttons again and starts them over the back buffer, for a play that starts.
    void StartSystemButtons(bool reload);
    /// Ends the main loop at the end of this frame, without a question.
    void EndProgram();
    void WireScreens();
    void WireGameMain();
    /// The transitions' screen tables, built once before the window exists.
    void BuildScreenTables() override;

    const platform::Options& m_options;
    std::filesystem::path m_install_path;
    // Members in construction order (each later manager slots in at its place).
    CGameErrorLog m_error_log;   // 1
    CKeyConfig m_key_config;     // 2
    std::unique_ptr<platform::Fonts> m_fonts;   // the installed faces the renderer draws with
    CTextRenderer m_text;        // 3
    CVariableStore m_variables;  // 5
    // ... the panic manager (4); 6 the message settings:
    // --- message windows ---
public:
    /// The text engine, the three windows with the choice page, and the task that draws them.
    CMessageText& GetMessageText() { return m_message_text; }
    MessageWindows& GetMessageWindows() { return m_message_windows; }
    CDrawMessage& GetDrawMessage() { return m_draw_message; }

private:
    /// Wires the windows to the interpreter with the application's services
    /// (game_app_messages.cpp).
    void WireMessageWindows();
    /// The system icons as the script wants them (shown), held hidden while the player hides
    /// the windows.
    void ShowSystemIcons(bool shown);

    CMessageText m_message_text{m_text};               // 6, with the settings of each window
    MessageWindows m_message_windows{m_message_text};
    CDrawMessage m_draw_message{m_message_windows};    // 9
    bool m_system_icons_on = true;                     // as the script last set them
    /// Notes the first mouse move. Until the cursor has been over the window its position is
    /// unknown, and the system bar must not take the (0, 0) of that time for the top band.
    class MouseSeen final : public engine::CEngineObject {
    public:
        MouseSeen() : CEngineObject("MouseSeen") {}
        int WndProc(uint32_t message, platform::WPARAM, platform::LPARAM) override {
            if (message == platform::WM_MOUSEMOVE) seen = true;
            return 0;   // never consumed
        }
        bool seen = false;
    };
    MouseSeen m_mouse_seen;
    CSystemButtonManager m_system_buttons;   // 7
    // ... 8 the read flags, 9 the message window:
    CYesNoManager m_yes_no;      // 10
    // ... from 11: movie player, viewers, sound, transitions:
    // 15 the timed wait:
    CTimeWait m_time_wait;
    // ... weather; 17 the interpreter:
    CGameMain m_game_main;
    // --- read flags and backlog ---
public:
    /// The pages and choices seen in every play ("sys\\kidoku.dat"), and the backlog screen.
    CReadFlags& GetReadFlags() { return m_read_flags; }
    CHistory& GetHistory() { return m_history; }
    /// The player's backlog commands: the interpreter hands over to the backlog when it may.
    void OpenBacklog();

private:
    /// Builds the read flags from the script archive and loads their file (after the archives
    /// are open); wires them and the backlog to the interpreter (read_flag_wiring.cpp,
    /// backlog_wiring.cpp).
    void LoadReadFlags();
    void WireReadFlags();
    void WireBacklog();

    CReadFlags m_read_flags;                                  // 8, built after the archives open
    CHistory m_history{m_game_main.GetBacklog(), m_message_text};   // 18
    bool m_paused_for_backlog[2] = {};   // the message display and the button bar it paused
    // ... the screens, the gallery, then the tables:
    CEventCgList m_event_cgs;    // 20
    // 21 the abbreviation table; 22 the five archive readers, held by the locator:
    ResourceLocator m_locator;
    // 23 the work surfaces and the panic picture.

    platform::NamedLock m_instance_lock;   // held from the start-up check until shutdown
    int m_quit_requested = 0;
    /// The answer with which a screen asks the main loop to leave the play (not to quit).
    static constexpr int kAnswerLeavePlay = 2;
};

/// The application object; null outside its lifetime.
CGameApp* GetGameApp();

}  // namespace game
