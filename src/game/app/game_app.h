// The application object: owns every manager and screen of the game, runs the start-up, the
// game loop and the shutdown, and offers the services the other parts reach it for.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/lumo_app.h"
#include "engine/platform/named_lock.h"
#include "game/app/game_runtime.h"
#include "game/app/play_host.h"
#include "game/app/player_keys.h"
#include "game/extras/gallery_host.h"
#include "game/extras/mode_gallery.h"
#include "game/message/text_hook.h"
#include "game/resources/event_cg_list.h"
#include "game/resources/game_error_log.h"
#include "game/resources/resource_locator.h"
#include "game/scene/convert_to_grey.h"
#include "game/screens/title.h"
#include "game/screens/title_host.h"
#include "game/script/variable_store.h"
#include "game/task/click_points.h"
#include "game/task/key_config.h"
#include "game/task/time_wait.h"
#include "game/text/text_renderer.h"

namespace game {

class CGameApp final : public engine::CLumoApp, private PlayHost, private TitleHost, private GalleryHost {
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
    /// Runs a player command (1..27) when its key or button is released, unless a question is up.
    void OnCommand(int command, bool pressed);
    /// A game pad's button (WM_LUMO_PAD): A and B are the left and right mouse buttons at the
    /// pointer; X, Y, the shoulders and Start run the commands that hide the window, open the
    /// backlog, skip, auto and open the menu; the directions move the pointer onto the next
    /// item a click can hit that way. Back does nothing.
    void OnPad(platform::WPARAM wParam, platform::LPARAM lParam);
    /// The items a click hits now, of the topmost thing that takes clicks: the question, else
    /// the screen that covers the play, else the title, else the play's choices and buttons.
    ClickPoints ClickPointsShowing();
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
    /// The play: the interpreter, its windows, screens, read flags and backlog.
    GameRuntime& GetRuntime() { return m_runtime; }
    CGameMain& GetGameMain() { return m_runtime.Game(); }
    const std::filesystem::path& GetInstallPath() const { return m_install_path; }
    const platform::Options& GetOptions() const { return m_options; }
    bool IsQuitRequested() const { return m_quit_requested != 0; }
    /// The answer of the quit confirmation: 1 quit, 2 leave the play, 0 none yet.
    int GetQuitAnswer() { return m_runtime.YesNo().GetAnswer(); }

private:
    void InitGame();
    void Shutdown();
    void LoadKeyBindings();
    /// Reads "system1.lib" into the system buttons (at start-up and at every play's start).
    void LoadSystemButtons();
    /// Loads the buttons again and starts them over the back buffer, for a play that starts.
    void StartSystemButtons(bool reload);
    /// Builds the read flags from the script archive and loads their file (after the archives
    /// are open).
    void LoadReadFlags();
    /// Loads the panic picture and starts the panic screen for the rest of the program.
    void StartPanicScreen();
    /// Ends the main loop at the end of this frame, without a question.
    void EndProgram();

    // What the play borrows from the application.
    ResourceReadFn Reader() override { return m_locator.AsReadFn(); }
    void ErrorLine(const std::string& cp932_line) override { m_error_log.Write(cp932_line, 1); }
    void SetFrameRate(uint32_t fps) override { m_draw.SetFrameRate(fps); }
    std::filesystem::path PlayerPath(std::string_view cp932_name) override;
    std::filesystem::path SaveToRead(std::string_view cp932_file) override;
    engine::CDirectDrawSurface* BackBuffer() override { return &m_draw.GetBackBuffer(); }
    int MouseY() override;
    void WarpCursor(int x, int y) override { m_window.GetDisplay().warp_cursor(x, y); }
    void RunCommand(int command) override;
    void LeavePlay(bool to_gallery) override;
    int FindEventCg(const char* cp932_file) override { return m_event_cgs.FindEventCg(cp932_file); }
    bool TraceScript() const override { return m_options.trace_script; }
    bool Strict() const override { return m_options.strict; }
    std::optional<bool> ScriptedAnswer() override;
    void SetWindowed(bool windowed) override { SetScreenMode(!windowed); }
    void TellPlayer(const std::string& cp932_text) override { MessageBox(cp932_text, "ERROR", platform::MB_OK); }

    // What the title screen borrows from the application.
    int GetIntVariable(const char* cp932_name) override;
    bool IsDialogShowing() override { return m_runtime.YesNo().IsShowing() != 0; }
    bool IsMovieEnabled() override;
    bool PlayMovie(const char* cp932_path) override { return m_runtime.Movie().PlayLogo(cp932_path) == 1; }
    bool IsMoviePlaying() override { return m_runtime.Movie().IsPlaying(); }
    void StopMovie() override { m_runtime.Movie().Stop(); }
    void PlaySystemSound(int channel, const char* cp932_file, int loop, uint32_t fade_ms) override;
    void StopSystemSound(int channel, uint32_t fade_ms) override;
    void PlayClickSound() override;
    void StartGame(const char* cp932_script, const char* cp932_save_file) override;
    bool OpenLoadScreen(CGameTask& owner, std::function<void(const std::string& cp932_file)> closed) override;
    bool OpenConfig(CGameTask& owner, std::function<void()> closed) override;
    void AskQuit() override { RequestQuit(); }
    void OpenGallery(int mode) override { m_gallery.Open(mode, true); }

    // What the extras gallery borrows from the application.
    bool IsMenuAnimated() override { return m_runtime.Game().GetOptions()[kOptMenuAnimation] == 1; }
    bool IsCgSeen(int row) override { return m_runtime.Game().GetCgSeen().IsSeen(row); }
    void StartScene(const char* cp932_script) override;
    void OpenTitleExtras() override { m_title.Open(CTitle::kEntryExtras); }

    /// Notes the first mouse move. Until the cursor has been over the window its position is
    /// unknown, and the system bar must not take the (0, 0) of that time for the top band.
    class MouseSeen final : public engine::CEngineObject {
    public:
        MouseSeen() : CEngineObject("MouseSeen") {}
        int WndProc(uint32_t message, platform::WPARAM, platform::LPARAM) override {
            if (message == platform::WM_MOUSEMOVE) seen = true;
            return 0;  // never consumed
        }
        bool seen = false;
    };

    const platform::Options& m_options;
    std::filesystem::path m_install_path;
    std::filesystem::path m_player_folder;  // holds "save/" and "sys/", the logs and the screenshots' fallback
    std::filesystem::path m_other_folder;   // where else saves may lie; empty: nowhere
    // The managers, in the order they are made (and unmade backwards).
    CGameErrorLog m_error_log;
    CKeyConfig m_key_config;
    PlayerKeys m_player_keys{m_window.GetDisplay(), m_draw, m_key_config, m_install_path, m_player_folder};
    std::unique_ptr<TextHook> m_text_hook;     // with --text-hook only
    std::unique_ptr<platform::Fonts> m_fonts;  // the installed faces the renderer draws with
    CTextRenderer m_text;
    CVariableStore m_variables;
    MouseSeen m_mouse_seen;
    CTimeWait m_time_wait;
    GameRuntime m_runtime{*this, m_variables, m_text};
    CTitle m_title{*static_cast<TitleHost*>(this)};
    CModeGallery m_gallery{*static_cast<GalleryHost*>(this)};
    CEventCgList m_event_cgs;
    // The five archive readers, held by the locator.
    ResourceLocator m_locator;
    static constexpr const char* kPanicPicture = "panic.bmp";
    engine::CDirectDrawSurface m_panic_picture;  // 800 x 600, what panic mode shows, while it does
    bool m_panic_loads = false;                  // the picture loaded at start-up

    platform::NamedLock m_instance_lock;  // held from the start-up check until shutdown
    int m_quit_requested = 0;
    /// The answer with which a screen asks the main loop to leave the play (not to quit).
    static constexpr int kAnswerLeavePlay = 2;
};

/// The application object; null outside its lifetime.
CGameApp* GetGameApp();

}  // namespace game
