// A play as the application holds it: a GameRuntime (the interpreter, its message windows and
// display, the system buttons and dialog, the read flags writing to a scratch folder, the
// backlog screen) over a host of the test's own, with a headless sound device, on the screens'
// task list, mouse and virtual clock. Scripts, tables and sounds come from memory.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/headless_audio_device.h"
#include "engine/sound/sound_manager.h"
#include "game/app/game_runtime.h"
#include "game/app/play_host.h"
#include "game/message/message_test_support.h"
#include "screens_fixture.h"
#include "support/test_support.h"

namespace wired_game {

using game::message_testing::Sj;

// A RIFF WAVE file of 16-bit stereo PCM at 44.1 kHz, `seconds` long, of one sample value.
inline std::string Wave(double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * 44100), data = frames * 4;
    std::string w;
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<char>(v));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    u32(36 + data);
    w += "WAVE";
    w += "fmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    w += "data";
    u32(data);
    for (uint32_t i = 0; i < frames * 2; ++i) u16(4000);
    return w;
}

class WiredGameTest : public screens_test::ScreensTest {
protected:
    // What the play borrows: files from memory, the fixture's back buffer, the scratch folder.
    class Host final : public game::PlayHost {
    public:
        explicit Host(WiredGameTest& test) : m_test(test) {}
        game::ResourceReadFn Reader() override { return m_test.Read(); }
        void ErrorLine(const std::string& line) override { m_test.error_lines.push_back(line); }
        void SetFrameRate(uint32_t) override {}
        std::filesystem::path PlayerPath(std::string_view name) override {
            std::string path(name);
            std::replace(path.begin(), path.end(), '\\', '/');
            return m_test.dir / path;
        }
        engine::CDirectDrawSurface* BackBuffer() override { return &m_test.m_back; }
        int MouseY() override { return 600; }
        void WarpCursor(int, int) override {}
        void RunCommand(int) override {}
        void LeavePlay(bool) override {}
        int FindEventCg(const char*) override { return -1; }

    private:
        WiredGameTest& m_test;
    };

    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_EQ(engine::CSoundManager::Initialize(&m_device, &m_clock), 0);
        renderer.Init(&fonts);
        m_files["main_sys01.bmp"] = screens_test::SolidBmp(600, 120, 0x101010);
        m_files["name.bmp"] = screens_test::SolidBmp(200, 72, 0x0000FF);
        files["name.csv"] = Sj("名前,a,b,c,x,y,w,h\r\nハル,0,0,0,0,36,100,36\r\n");
        files["variable.csv"] = "type,name,init,min,max\r\nINT,g_scene_mode,0,0,1\r\n";
        dir = testing_support::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        kidoku = dir / "sys" / "kidoku.dat";
    }
    void TearDown() override {
        history.Close();
        gm.EndGame();
        gm.GetSoundChannels().StopSystemChannels();  // every buffer goes before the device
        engine::CSoundManager::Shutdown();
        ScreensTest::TearDown();
    }

    game::ResourceReadFn Read() {
        return [this](const char* name, int, std::vector<uint8_t>& out) {
            auto it = files.find(name);
            if (it == files.end()) return false;
            out.assign(it->second.begin(), it->second.end());
            return true;
        };
    }

    // The start of the program: the read flags built over the scripts and loaded from their
    // file, and the play wired as the application does (once: the runtime lives on).
    void Wire(game::CReadFlags& read_flags) {
        read_flags.SetReader(Read());
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) names.push_back(name);
        read_flags.Build(names);
        read_flags.Load(kidoku);
        if (!wired) runtime.Wire();
        wired = true;
    }
    // Starts a game at a main.txt of CP932 made from `utf8` (a line break follows: a tag that
    // ends the file is never run). The script must be in place before Wire builds the flags.
    void Script(const char* utf8) { files["main.txt"] = Sj(utf8) + "\r\n"; }
    void Start() { gm.StartGame("main.txt", nullptr); }
    // A start of the program: the read flags read again from their file, and a game started.
    game::CReadFlags& Play() {
        Wire(runtime.ReadFlags());
        Start();
        return runtime.ReadFlags();
    }
    // The game ends (and writes the flags); a frame lets the task list let go of it.
    void EndPlay() {
        gm.EndGame();
        Tick();
    }

    // One frame 34 ms after the last.
    void Tick() {
        m_clock.sleep_ms(34);
        Frame();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Runs until the interpreter waits for a click on a page that shows whole.
    void UntilKeyWait() {
        for (int i = 0; i < 200 && !(gm.IsRunning() && gm.IsKeyWaiting() && windows.IsPageShown(0)); ++i) Tick();
        ASSERT_TRUE(gm.IsKeyWaiting());
    }
    // Advances a waiting page and runs to the next key wait.
    void Next() {
        gm.Click(0);
        Tick();
        UntilKeyWait();
    }
    std::string Text() const { return game::message_testing::CellsUtf8(windows.Page(0)); }

    platform::HeadlessAudioDevice m_device{&m_clock};
    game::message_testing::BlockFonts fonts;
    game::CTextRenderer renderer;
    game::CVariableStore vars;
    Host host{*this};
    game::GameRuntime runtime{host, vars, renderer};
    game::CGameMain& gm = runtime.Game();
    game::CMessageText& text = runtime.Text();
    game::MessageWindows& windows = runtime.Windows();
    game::CDrawMessage& display = runtime.Display();
    game::CHistory& history = runtime.History();
    bool wired = false;
    std::map<std::string, std::string> files;
    std::filesystem::path dir, kidoku;
    std::vector<std::string> error_lines;
};

}  // namespace wired_game
