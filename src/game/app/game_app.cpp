// The application object.
#include "game/app/game_app.h"

#include <cstring>

#include "engine/graphics/image_source.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/log/log.h"
#include "engine/log/trace_log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"
#include "engine/platform/file_io.h"
#include "game/app/startup_checks.h"
// --- saves ---
#include "game/save/game_state.h"
#include "game/effects/transition_tables.h"

namespace game {

using namespace platform;

namespace {
CGameApp* g_game_app = nullptr;

// String resources 1 (window title and caption) and 2 (window class name), CP932.
const std::string& TitleText() {
    static const std::string t = Utf8ToCp932("マーブル！！-REZIZ EDITION-");
    return t;
}
}  // namespace

CGameApp* GetGameApp() { return g_game_app; }

CGameApp::CGameApp(Backend& backend, const Options& options, std::filesystem::path game_dir)
    : CLumoApp(backend), m_options(options), m_install_path(std::move(game_dir)),
      m_fonts(platform::CreateSystemFonts()), m_game_main(m_variables), m_locator(m_install_path, m_error_log) {
    g_game_app = this;
    SetTitle(TitleText());
    // The engine trace log sits in the game folder, as it sat in the original's working folder.
    engine::CTraceLog::Instance().SetFileName(m_install_path / "errorlog.txt");
    SetTaskContext({&m_tasks, &m_window.GetListeners()});
}

CGameApp::~CGameApp() {
    m_tasks.RemoveAll();
    SetTaskContext({});
    if (g_game_app == this) g_game_app = nullptr;
}

int CGameApp::WinMain() {
    if (!CheckSingleInstance(m_instance_lock, *m_backend.dialogs, GetTitle())) return 0;
    Execute(800, 600, engine::kDdsCapsSystemMemory, 0, 0);
    return 0;
}

void CGameApp::BuildScreenTables() { BuildTransitionTables(); }

void CGameApp::InitGame() {
    CrtSrand(engine::Now());
    m_error_log.Init(1, [this](const std::string& title) { m_window.GetDisplay().set_title(title); },
                     m_install_path / "GameErrorLog.txt");
    m_locator.SetMessageBoxTarget([this](const std::string& text) { MessageBox(text, "", MB_OK); });
    m_locator.OpenArchives();
    // A replacement cut off by a crash leaves its temporary beside the player's files.
    for (const char* folder : {"save", "sys"}) {
        if (const int n = RemoveStaleTemporaries(m_locator.MakeInstallPath(folder)))
            LOG_INFO("app", "removed %d temporary files left in %s by an earlier run", n, folder);
    }
    // Pictures come from the image archive by default; plain files from the game folder.
    engine::SetImageBaseDirectory(m_install_path);
    engine::SetResourceReader([this](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> bytes;
        if (!m_locator.ReadResource(name, slot, bytes)) return std::nullopt;
        return bytes;
    });
    LoadReadFlags();
    m_text.Init(m_fonts.get());
    LoadKeyBindings();
    LoadSystemButtons();
    // The abbreviation table, which the interpreter keeps.
    m_game_main.GetAbbreviations().Load(m_locator.AsReadFn());
    m_event_cgs.Load(m_locator.AsReadFn());
    m_quit_requested = 0;
    m_draw.SetFrameRate(30);
    m_tasks.SweepKilled();
    m_tasks.AddTask(&m_draw, engine::kPriorityPresent);
    m_draw.GetBackBuffer().Fill(0, 0, 0);
    WireGameMain();
    WireScreens();
    WireMessageWindows();
    WireReadFlags();
    WireBacklog();
}

void CGameApp::WireGameMain() {
    GameMainHooks h;
    h.read = m_locator.AsReadFn();
    h.error_line = [this](const std::string& line) { m_error_log.Write(line, 1); };
    h.tell_player = [this](const std::string& text) { MessageBox(text, "ERROR", MB_OK); };
    h.set_frame_rate = [this](uint32_t fps) { m_draw.SetFrameRate(fps); };
    h.player_path = [this](std::string_view name) { return m_locator.MakeInstallPath(name); };
    // Until the title screen and the gallery exist, leaving the play ends the program (the
    // player has confirmed leaving already, so nothing more is asked).
    h.open_title = [this] { EndProgram(); };
    h.open_gallery = [this] { EndProgram(); };
    h.trace_script = m_options.trace_script;
    h.find_event_cg = [this](const char* file) { return m_event_cgs.FindEventCg(file); };
    h.back_buffer = [this] { return &m_draw.GetBackBuffer(); };
    // The page wait and auto mode listen for the voices, and a page advance silences them.
    h.voice_playing = [this] { return m_game_main.GetSoundChannels().IsVoicePlaying() != 0; };
    h.stop_voices = [this] { m_game_main.GetSoundChannels().StopVoices(); };
    h.dialog_open = [this] { return m_yes_no.IsShowing() != 0; };
    // The interpreter reads the answer once the dialog has closed; reading it uses it up.
    h.dialog_yes = [this] {
        const bool yes = m_yes_no.GetAnswer() == CYesNoManager::kYes;
        m_yes_no.ResetAnswer();
        return yes;
    };
    h.auto_allowed = [this] { return m_system_buttons.IsAutoAllowed(); };
    h.skip_changed = [this](bool on) { m_system_buttons.SetSkipLook(on); };
    h.auto_changed = [this](bool on) { m_system_buttons.SetAutoLook(on); };
    h.refresh_title = [this](const char* title) {
        char date[256] = {};
        m_variables.GetString("DATE", date, sizeof date);
        m_system_buttons.SetCaption(title, date);
    };
    // --- saves ---
    // Save files lie in "save\\" under the installation folder; quick save and quick load use
    // "saveq.sav" once the player has answered yes.
    auto save_path = [this](const char* file) { return m_locator.MakeInstallPath(std::string("save\\") + file); };
    h.save_game = [this, save_path](const char* file) { return GameState::SaveFile(m_game_main, save_path(file), file); };
    h.load_game = [this, save_path](const char* file) { return GameState::LoadFile(m_game_main, save_path(file), file); };
    h.quick_save = [this] { m_game_main.SaveGame("saveq.sav"); };
    h.quick_load = [this] { m_game_main.LoadGame("saveq.sav"); };
    h.system_icons_shown = [this] { return m_system_icons_on; };
    h.show_system_icons = [this](bool shown) { ShowSystemIcons(shown); };
    m_game_main.SetHooks(std::move(h));
    // A choice may put the cursor on its first line and saves the game into "save_sel.sav";
    // the read flags and the backlog add their part in their own wiring.
    ChoiceHooks c;
    c.warp_cursor = [this](int x, int y) { m_window.GetDisplay().warp_cursor(x, y); };
    c.save_game = [this](const char* file) { m_game_main.SaveGame(file); };
    m_game_main.SetChoiceHooks(std::move(c));
}

void CGameApp::WireScreens() {
    m_yes_no.SetTarget(&m_draw.GetBackBuffer());
    m_yes_no.SetConfirmationsShown([this] { return m_game_main.GetOptions()[kOptConfirm] != 0; });
    SystemButtonHooks b;
    b.run_command = [this](int command) { RunCommand(command); };
    b.dialog_showing = [this] { return m_yes_no.IsShowing() != 0; };
    // The menu is the sliding bar of the message window, which answers the interpreter too.
    b.menu_open = [this] {
        const GameMainHooks& h = m_game_main.GetHooks();
        return h.system_bar_open && h.system_bar_open();
    };
    b.window_hidden = [this] { return m_game_main.IsWindowHidden(); };
    b.choice_showing = [this] { return m_game_main.IsChoiceActive(); };
    b.text_unread = [this] {
        const GameMainHooks& h = m_game_main.GetHooks();
        return !(h.page_read && h.page_read());
    };
    b.skip_unread_allowed = [this] { return m_game_main.GetOptions()[kOptSkipUnread] == 1; };
    b.backlog_empty = [this] { return m_game_main.GetBacklog().BacklogCount() == 0; };
    m_system_buttons.SetHooks(std::move(b));
}

void CGameApp::LoadSystemButtons() {
    std::vector<uint8_t> bytes;
    if (!m_locator.ReadResource("system1.lib", kSlotSystem, bytes)) {
        MessageBox(Utf8ToCp932("system1.lib がありません。"), "ERROR", MB_OK);
        m_system_buttons.Release();
        return;
    }
    Unscramble(bytes.data(), bytes.size());
    m_system_buttons.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void CGameApp::StartSystemButtons(bool reload) {
    // Every play starts with the bar as the file describes it: visibility and dragged
    // positions of the last play are gone.
    if (reload) LoadSystemButtons();
    m_system_buttons.Start(&m_draw.GetBackBuffer());
}

void CGameApp::LoadKeyBindings() {
    std::vector<uint8_t> bytes;
    if (!m_locator.ReadResource("system2.lib", kSlotSystem, bytes)) {
        MessageBox(Utf8ToCp932("system2.lib がありません。"), "ERROR", MB_OK);
        m_key_config.Clear();
        return;
    }
    Unscramble(bytes.data(), bytes.size());
    m_key_config.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int CGameApp::MainLoop() {
    InitGame();
    if (m_draw.GetPixelFormatCode() == engine::PixelFormatCode::None) {
        MessageBox(Utf8ToCp932("DirectDrawに対応していません。"), "ERROR", MB_OK);
        Shutdown();
        return 0;
    }
    m_game_main.LoadVariablesAndSettings();
    if (m_options.fullscreen || m_game_main.GetOptions()[kOptWindowed] == 0) SetScreenMode(true);
    // Until the title screen exists, start-up goes straight into a new game.
    m_game_main.StartGame(ScriptContext::kEntryScript, nullptr);
    // The file was read a moment ago at start-up; a second read would only repeat its message.
    StartSystemButtons(false);
    for (;;) {
        if (!PumpOneMessage()) break;
        m_tasks.RunPass(0);
        m_tasks.RunPass(1);
        engine::Sleep(1);
        // The quit request waits for the confirmation to close, then takes its answer.
        if (m_quit_requested == 1 && !m_yes_no.IsShowing()) {
            m_quit_requested = 0;
            const int answer = m_yes_no.GetAnswer();
            if (answer == CYesNoManager::kYes) {
                m_yes_no.ResetAnswer();
                break;
            }
            if (answer == kAnswerLeavePlay) {
                m_yes_no.ResetAnswer();
                m_game_main.ReturnToTitle();
            }
        }
    }
    m_game_main.WriteSystemData();
    m_variables.SetInt("g_scene_mode", 0, false);
    Shutdown();
    return 0;
}

void CGameApp::Shutdown() {
    if (m_draw.IsFullScreen()) m_draw.SetFullScreen(false);
    m_instance_lock.Release();
    m_history.Close();
    m_game_main.EndGame();
    m_tasks.RemoveAll();
    LOG_INFO("app", "shut down");
    m_window.Destroy();
}

int CGameApp::RequestQuit() {
    if (m_yes_no.IsRunning()) return 0;   // a question is up already
    const bool playing = m_game_main.IsRunning();
    if (playing) {
        m_game_main.SetAuto(false);
        m_game_main.SetSkip(false);
    }
    m_quit_requested = 1;
    // FIXME(#panic): in the panic mode the disguise box asks instead.
    if (!m_yes_no.Ask(playing ? kAskQuitInPlay : kAskQuit)) m_quit_requested = 0;
    return 1;
}

void CGameApp::EndProgram() {
    m_yes_no.SetAnswer(CYesNoManager::kYes);
    m_quit_requested = 1;
}

void CGameApp::FlushInput(uint32_t keep_release) {
    m_queue.remove(WM_KEYDOWN);
    for (uint32_t release : {WM_LBUTTONUP, WM_RBUTTONUP})
        if (release != keep_release) m_queue.remove(release);
}

int CGameApp::CopyToClipboard(const char* text) {
    std::string cut(text, strnlen(text, 1024));
    return m_backend.dialogs->set_clipboard_text(cut) ? 0 : -2;
}

void CGameApp::ToggleScreenMode() { SetScreenMode(!m_draw.IsFullScreen()); }

void CGameApp::SetScreenMode(bool full_screen) {
    if (full_screen == m_draw.IsFullScreen()) return;
    m_draw.SetFullScreen(full_screen);
}

void CGameApp::OnInput(int slot, bool pressed) {
    if (m_yes_no.IsRunning()) return;   // the question takes every key and button
    if (pressed) return;                // commands run when the key or button is released
    RunCommand(m_key_config.Get(slot));
}

void CGameApp::RunCommand(int command) {
    // These commands act on the game in progress only while the interpreter runs.
    const bool playing = m_game_main.IsRunning();
    switch (static_cast<PlayerCommand>(command)) {
    case PlayerCommand::Decide:
    case PlayerCommand::Decide2: {
        // A click on a system button is the button's: the text does not advance under it.
        const engine::MousePos mouse = engine::GetMousePos();
        if (m_system_buttons.IsRunning() && m_system_buttons.HitTest(mouse.x, mouse.y) >= 0) break;
        m_game_main.Click(0);
        break;
    }
    case PlayerCommand::HideWindow:
        if (playing) m_game_main.ToggleWindowHidden();
        break;
    case PlayerCommand::Auto:
        if (playing) m_game_main.ToggleAuto();
        break;
    case PlayerCommand::Skip:
        if (playing) m_game_main.ToggleSkip();
        break;
    case PlayerCommand::Save:
        if (playing) m_game_main.OpenSaveScreen();
        break;
    case PlayerCommand::Backlog:
    case PlayerCommand::BacklogUp:
        if (playing) OpenBacklog();
        break;
    // The questions come first; the interpreter acts on the answer once the dialog has closed.
    case PlayerCommand::QuickSave:
        if (playing && m_yes_no.Ask(kAskOverwrite)) m_game_main.AskQuickSave();
        break;
    case PlayerCommand::QuickLoad:
        if (playing && m_yes_no.Ask(kAskLoad)) m_game_main.AskQuickLoad();
        break;
    case PlayerCommand::ToTitle: {
        const bool scene = m_game_main.GetPlayMode() == CGameMain::kPlayGalleryScene;
        if (m_yes_no.Ask(scene ? kAskEndScene : kAskReturnToTitle)) m_game_main.AskReturnToTitle();
        break;
    }
    // --- saves ---
    case PlayerCommand::LastChoice:
        if (playing) m_game_main.ReturnToLastChoice();
        break;
    case PlayerCommand::Quit: RequestQuit(); break;
    case PlayerCommand::ToggleScreen: ToggleScreenMode(); break;
    case PlayerCommand::Minimize:
        if (m_draw.IsFullScreen()) SetScreenMode(false);
        m_game_main.SetAuto(false);
        m_game_main.SetSkip(false);
        m_window.GetDisplay().minimize();
        break;
    default: break;   // the commands of screens that do not exist yet do nothing
    }
}

int CGameApp::WndProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATEAPP:
        if (wParam == 0 && m_draw.IsFullScreen()) SetScreenMode(false);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            RequestQuit();
            return 1;
        }
        if ((wParam & 0xFFF0) == SC_SCREENSAVE) return 1;
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        FlushInput(message == WM_LBUTTONDOWN ? WM_LBUTTONUP : 0);
        OnInput(2, message == WM_LBUTTONDOWN);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        FlushInput(message == WM_RBUTTONDOWN ? WM_RBUTTONUP : 0);
        OnInput(3, message == WM_RBUTTONDOWN);
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: OnInput(9, message == WM_MBUTTONDOWN); return 0;
    case WM_MOUSEWHEEL:
        // The wheel pages the text only while its option is on and a game runs; otherwise the
        // message goes on to the default handling.
        if (m_game_main.GetOptions()[kOptWheel] == 0 || !m_game_main.IsRunning()) return 0;
        if (WheelDelta(wParam) < 0) {
            if (!m_game_main.IsChoiceActive()) OnInput(4, false);
        } else {
            OnInput(0, false);
        }
        return 1;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        const int slot = SlotOfVirtualKey(static_cast<uint32_t>(wParam));
        if (slot >= 0) OnInput(slot, message == WM_KEYDOWN);
        return 0;
    }
    default: return CLumoApp::WndProc(message, wParam, lParam);
    }
}

}  // namespace game
