// The application object.
#include "game/app/game_app.h"

#include <cstring>

#include "base/log.h"
#include "engine/graphics/dib.h"
#include "engine/graphics/image_source.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/log/trace_log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"
#include "engine/platform/file_io.h"
#include "engine/platform/gamepad.h"
#include "game/app/command_line.h"
#include "game/app/debug_dump.h"
#include "game/app/font_list.h"
#include "game/app/player_folder.h"
#include "game/app/startup_checks.h"
#include "game/screens/save_slot_header.h"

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
      m_player_folder(PlayerFolder(m_install_path, m_options.save_dir)), m_fonts(platform::CreateSystemFonts()),
      m_locator(m_install_path, m_error_log) {
    g_game_app = this;
    m_other_folder = OtherPlayerFolder(m_install_path, m_player_folder);
    if (m_player_folder != m_install_path) LOG_INFO("app", "saves and settings in %s", m_player_folder.c_str());
    SetTitle(TitleText());
    // The engine trace log sits with the player's files: the game folder, as the original's
    // working folder, unless the saves go elsewhere, so that a run with --save-dir writes
    // nothing beside the archives.
    engine::CTraceLog::Instance().SetFileName(m_player_folder / "errorlog.txt");
    SetTaskContext({&m_tasks, &m_window.GetListeners()});
}

CGameApp::~CGameApp() {
    m_tasks.RemoveAll();
    SetTaskContext({});
    if (g_game_app == this) g_game_app = nullptr;
}

int CGameApp::WinMain() {
    // A headless run (a modder's automated test) locks its own game folder only, so that it
    // runs beside a game the same user plays in a window.
    const std::string lock = m_options.headless ? HeadlessLockName(m_install_path) : std::string(kAppLockName);
    if (!CheckSingleInstance(m_instance_lock, *m_backend.dialogs, GetTitle(), lock))
        return static_cast<int>(ExitCode::AlreadyRunning);
    Execute(800, 600, engine::kDdsCapsSystemMemory, 0, 0);
    return GetExitCode();
}

void CGameApp::InitGame() {
    CrtSrand(engine::Now());
    // A chosen folder may not exist yet; the log's first line must not wait for the first save.
    if (m_player_folder != m_install_path) {
        std::error_code ec;
        std::filesystem::create_directories(m_player_folder, ec);
    }
    // The last error shows in the title after the game's name, which stays so that the window
    // can still be told by it.
    m_error_log.Init(
        1, [this](const std::string& line) { m_window.GetDisplay().set_title(GetTitle() + " - " + line); },
        m_player_folder / "GameErrorLog.txt");
    if (m_options.strict)
        m_error_log.SetEcho(
            [](std::string_view text) { std::fprintf(stderr, "lumo: game error: %s\n", Cp932ToUtf8(text).c_str()); });
    m_locator.SetMessageBoxTarget([this](const std::string& text) { MessageBox(text, "", MB_OK); });
    m_locator.OpenArchives();
    // A replacement cut off by a crash leaves its temporary beside the player's files.
    for (const char* folder : {"save", "sys"}) {
        if (const int n = RemoveStaleTemporaries(PlayerPath(folder)))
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
    // Without a Japanese face every text box stays empty: the player is told what to install.
    if (m_fonts->HorizontalFaces().empty()) MessageBox(Utf8ToCp932(NoJapaneseFontText()), "ERROR", MB_OK);
    LoadKeyBindings();
    LoadSystemButtons();
    // The abbreviation table, which the interpreter keeps.
    m_runtime.Game().GetAbbreviations().Load(m_locator.AsReadFn());
    m_event_cgs.Load(m_locator.AsReadFn());
    m_quit_requested = 0;
    m_draw.SetFrameRate(30);
    m_tasks.SweepKilled();
    m_tasks.AddTask(&m_draw, engine::kPriorityPresent);
    m_draw.GetBackBuffer().Fill(0, 0, 0);
    if (!m_window.GetListeners().IsHooked(&m_mouse_seen)) m_window.GetListeners().Hook(&m_mouse_seen);
    m_runtime.Wire();
    if (const auto target = ParseTextHookTarget(m_options.text_hook)) {
        m_text_hook = std::make_unique<TextHook>(*target, m_backend.dialogs.get());
        m_runtime.Windows().SetPageCompletedHandler(
            [hook = m_text_hook.get()](const MessagePage& page, int from) { hook->PageCompleted(page, from); });
    }
    MovieServices movie;
    movie.game_folder = m_install_path;
    movie.movie_enabled = [this] { return game::IsMovieEnabled(m_install_path); };
    movie.message_box = [this](std::string_view text, std::string_view caption, uint32_t flags) {
        MessageBox(std::string(text), std::string(caption), flags);
    };
    movie.dialog_open = [this] { return m_runtime.YesNo().IsShowing() != 0; };
    movie.set_present_suspended = [this](bool on) { m_draw.SetPresentSuspended(on); };
    movie.back_buffer = &m_draw.GetBackBuffer();
    movie.audio = m_backend.audio.get();
    movie.clock = m_backend.clock.get();
    m_runtime.Movie().SetServices(std::move(movie));
}

void CGameApp::LoadReadFlags() {
    CReadFlags& flags = m_runtime.ReadFlags();
    flags.SetReader(m_locator.AsReadFn());
    flags.SetErrorLog([this](const std::string& line) { m_error_log.Write(line, 1); });
    if (const engine::CArchive* scripts = m_locator.GetArchive(kSlotScript)) {
        flags.Build(*scripts);
    } else {
        flags.Build(std::vector<std::string>{});
    }
    flags.Load(PlayerPath(CReadFlags::kFileName));
}

void CGameApp::StartPanicScreen() {
    // The game names no picture for the panic screen; a game that brings "panic.bmp" gets one,
    // and without it panic mode still mutes the sound and disguises the quit question.
    // It is read at start-up, where a damaged one is reported, and then kept only while panic
    // mode shows it: a screen-sized picture that most plays never show.
    const auto load = [this] {
        if (m_panic_picture.LoadImage(kPanicPicture, engine::kDdsCapsSystemMemory, m_draw.GetPixelFormatCode(),
                                      kSlotImage) == 0)
            return true;
        m_panic_picture.Release();
        return false;
    };
    // Whether it decodes is known from its headers: the file is read and checked as a load
    // reads and checks it, and the pixels wait for panic mode.
    std::vector<uint8_t> bytes;
    m_panic_loads = m_locator.ResourceExists(kPanicPicture, kSlotImage) &&
                    engine::CDIB::FetchBmp(kPanicPicture, kSlotImage, bytes) == 0;
    m_panic_picture.Release();
    m_runtime.StartPanic(&m_panic_picture, [this, load](bool needed) {
        if (!needed) m_panic_picture.Release();
        else if (m_panic_loads && !m_panic_picture.HasSurface()) load();
    });
}

std::filesystem::path CGameApp::PlayerPath(std::string_view cp932_name) {
    // Converted first: 0x5C is also the trail byte of some double-byte characters.
    std::string utf8 = Cp932ToUtf8(cp932_name);
    for (char& c : utf8)
        if (c == '\\') c = '/';
    return m_player_folder / utf8;
}

std::filesystem::path CGameApp::SaveToRead(std::string_view cp932_file) {
    const std::filesystem::path in_use = PlayerPath("save\\" + std::string(cp932_file));
    // Only the slots: "save_sel.sav" belongs to the play in progress, which removes it when a
    // new game starts, and an old one from elsewhere must not take its place.
    std::error_code ec;
    if (m_other_folder.empty() || !IsSlotFileName(cp932_file) || std::filesystem::exists(in_use, ec)) return in_use;
    const std::filesystem::path other = m_other_folder / "save" / Cp932ToUtf8(cp932_file);
    return std::filesystem::is_regular_file(other, ec) ? other : in_use;
}

int CGameApp::MouseY() {
    // A mouse that has not come over the window yet is below the screen, not at its top.
    return m_mouse_seen.seen ? static_cast<int>(engine::GetMousePos().y) : 600;
}

void CGameApp::LeavePlay(bool to_gallery) {
    // A run of one play ends with it (the player has confirmed leaving already, so nothing
    // more is asked).
    if (m_options.new_game) {
        EndProgram();
        return;
    }
    // A scene replayed from the gallery returns to it, on the page it was started from.
    if (to_gallery) {
        m_gallery.Open(0, false);
        return;
    }
    m_title.Open(CTitle::kEntryStart);
}

void CGameApp::StartScene(const char* cp932_script) {
    StartGame(cp932_script, nullptr);
    m_runtime.Game().SetPlayMode(CGameMain::kPlayGalleryScene);
}

int CGameApp::GetIntVariable(const char* cp932_name) { return m_variables.GetInt(cp932_name); }

std::optional<bool> CGameApp::ScriptedAnswer() {
    const std::optional<int> answer = m_backend.dialogs->take_scripted_answer();
    if (!answer) return std::nullopt;
    return *answer == IDYES || *answer == IDOK;
}

bool CGameApp::IsMovieEnabled() { return game::IsMovieEnabled(m_install_path) != 0; }

void CGameApp::PlaySystemSound(int channel, const char* cp932_file, int loop, uint32_t fade_ms) {
    m_runtime.Game().GetSoundChannels().PlaySystemSound(channel, cp932_file, loop, fade_ms);
}

void CGameApp::StopSystemSound(int channel, uint32_t fade_ms) {
    m_runtime.Game().GetSoundChannels().StopSystemSound(channel, fade_ms);
}

void CGameApp::PlayClickSound() { m_runtime.Game().GetSoundChannels().PlayClickSound(); }

void CGameApp::StartGame(const char* cp932_script, const char* cp932_save_file) {
    // The title's music gives way to the play's.
    m_runtime.Game().GetSoundChannels().StopSystemSound(1, 0);
    m_runtime.Game().StartGame(cp932_script, cp932_save_file);
    StartSystemButtons(true);
    m_runtime.Game().RunOpeningFade();
}

bool CGameApp::OpenLoadScreen(CGameTask& owner, std::function<void(const std::string&)> closed) {
    CSaveLoad& screen = m_runtime.SaveLoad();
    // Over the title a confirmed load only names the file: the title starts the play from it.
    return screen.Open(CSaveLoad::kLoadMode, &owner, [&screen, closed = std::move(closed)] {
        closed(screen.IsLoadRequested() ? screen.GetFileName() : std::string());
    }) == 1;
}

bool CGameApp::OpenConfig(CGameTask& owner, std::function<void()> closed) {
    return m_runtime.Config().Open(&owner, std::move(closed)) == 1;
}

void CGameApp::LoadSystemButtons() {
    std::vector<uint8_t> bytes;
    if (!m_locator.ReadResource("system1.lib", kSlotSystem, bytes)) {
        MessageBox(Utf8ToCp932("system1.lib がありません。"), "ERROR", MB_OK);
        m_runtime.Buttons().Release();
        return;
    }
    Unscramble(bytes.data(), bytes.size());
    m_runtime.Buttons().Load(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void CGameApp::StartSystemButtons(bool reload) {
    // Every play starts with the bar as the file describes it: visibility and dragged
    // positions of the last play are gone.
    if (reload) LoadSystemButtons();
    m_runtime.Buttons().Start(&m_draw.GetBackBuffer());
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
    m_runtime.Game().LoadVariablesAndSettings();
    if (m_options.fullscreen || m_runtime.Game().GetOptions()[kOptWindowed] == 0) SetScreenMode(true);
    m_runtime.Game().GetSoundChannels().ApplyOptionVolumes();  // the title's music at the player's level
    StartPanicScreen();
    if (m_options.new_game) {
        // An automated run plays the game once from its first script.
        m_runtime.Game().StartGame(ScriptContext::kEntryScript, nullptr);
        // The file was read a moment ago at start-up; a second read would only repeat its message.
        StartSystemButtons(false);
    } else {
        m_title.Open(CTitle::kEntryStart);
    }
    DebugDump dump(m_options, m_runtime.Viewers());
    for (;;) {
        if (!PumpOneMessage()) break;
        m_tasks.RunPass(0);
        m_tasks.RunPass(1);
        dump.AfterFrame(m_backend.frames_shown());
        engine::Sleep(1);
        // The quit request waits for the confirmation to close, then takes its answer.
        if (m_quit_requested == 1 && !m_runtime.YesNo().IsShowing()) {
            m_quit_requested = 0;
            const int answer = m_runtime.YesNo().GetAnswer();
            if (answer == CYesNoManager::kYes) {
                m_runtime.YesNo().ResetAnswer();
                break;
            }
            if (answer == kAnswerLeavePlay) {
                m_runtime.YesNo().ResetAnswer();
                m_runtime.Game().ReturnToTitle();
            }
        }
    }
    dump.AtEnd();
    m_runtime.Game().WriteSystemData();
    m_variables.SetInt("g_scene_mode", 0, false);
    Shutdown();
    return 0;
}

void CGameApp::Shutdown() {
    if (m_draw.IsFullScreen()) m_draw.SetFullScreen(false);
    m_instance_lock.Release();
    m_runtime.History().Close();
    m_runtime.Game().EndGame();
    m_tasks.RemoveAll();
    LOG_INFO("app", "shut down");
    m_window.Destroy();
}

int CGameApp::RequestQuit() {
    if (m_runtime.YesNo().IsRunning()) return 0;  // a question is up already
    const bool playing = m_runtime.Game().IsRunning();
    if (playing) {
        m_runtime.Game().SetAuto(false);
        m_runtime.Game().SetSkip(false);
    }
    // In panic mode the question is disguised as another program's save prompt; only "No" quits.
    if (m_runtime.Panic().IsActive()) {
        const int answer = MessageBox(Utf8ToCp932("ファイル 無題 の内容は変更されています。\r\n変更を保存しますか?"),
                                      Utf8ToCp932("メモ帳"), MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDNO) EndProgram();
        return 1;
    }
    m_quit_requested = 1;
    if (!m_runtime.YesNo().Ask(playing ? kAskQuitInPlay : kAskQuit)) m_quit_requested = 0;
    return 1;
}

void CGameApp::EndProgram() {
    m_runtime.YesNo().SetAnswer(CYesNoManager::kYes);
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

void CGameApp::OnInput(int slot, bool pressed) { OnCommand(m_key_config.Get(slot), pressed); }

void CGameApp::OnCommand(int command, bool pressed) {
    if (m_runtime.YesNo().IsRunning()) return;  // the question takes every key and button
    if (pressed) return;                        // commands run when the key or button is released
    RunCommand(command);
}

void CGameApp::RunCommand(int command) {
    // The commands of the window and the program are the application's; the rest belong to
    // the play.
    switch (static_cast<PlayerCommand>(command)) {
    case PlayerCommand::Quit: RequestQuit(); break;
    case PlayerCommand::ToggleScreen: ToggleScreenMode(); break;
    case PlayerCommand::Minimize:
        if (m_draw.IsFullScreen()) SetScreenMode(false);
        m_runtime.Game().GetOptions()[kOptWindowed] = 1;  // the window mode is remembered
        m_runtime.Game().SetAuto(false);
        m_runtime.Game().SetSkip(false);
        m_window.GetDisplay().minimize();
        break;
    case PlayerCommand::LastChoice:
        // The return to the last choice needs no game in progress: over the title it starts the
        // play from the choice's save, when there is one.
        if (!m_runtime.Game().IsRunning() && m_title.IsRunning()) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(PlayerPath("save\\save_sel.sav"), ec))
                m_title.StartFromSave("save_sel.sav");
            break;
        }
        m_runtime.RunCommand(PlayerCommand::LastChoice);
        break;
    default: m_runtime.RunCommand(static_cast<PlayerCommand>(command)); break;
    }
}

int CGameApp::WndProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATEAPP:
        // Losing the focus returns the game to its window, and the setting follows.
        if (wParam == 0 && m_draw.IsFullScreen()) {
            SetScreenMode(false);
            m_runtime.Game().GetOptions()[kOptWindowed] = 1;
        }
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
        if (m_runtime.Game().GetOptions()[kOptWheel] == 0 || !m_runtime.Game().IsRunning()) return 0;
        if (WheelDelta(wParam) < 0) {
            if (!m_runtime.Game().IsChoiceActive()) OnInput(4, false);
        } else {
            OnInput(0, false);
        }
        return 1;
    case WM_LUMO_PAD: OnPad(wParam, lParam); return 1;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        if (m_player_keys.OnKey(message, wParam, lParam)) return 1;  // the player's, not the game's
        const int slot = SlotOfVirtualKey(static_cast<uint32_t>(wParam));
        if (slot >= 0) OnInput(slot, message == WM_KEYDOWN);
        return 0;
    }
    default: return CLumoApp::WndProc(message, wParam, lParam);
    }
}

}  // namespace game
