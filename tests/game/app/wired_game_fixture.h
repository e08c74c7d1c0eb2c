// A game wired as the application wires it, with the read flags and the backlog: the
// interpreter, its message windows and display, the read flags writing to a scratch folder,
// the backlog screen, and a headless sound device, on the screens' task list, mouse and
// virtual clock. Scripts, tables and sounds come from memory.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/headless_audio_device.h"
#include "engine/sound/sound_manager.h"
#include "game/app/backlog_wiring.h"
#include "game/app/message_wiring.h"
#include "game/app/read_flag_wiring.h"
#include "game/message/message_test_support.h"
#include "screens_fixture.h"
#include "support/test_support.h"

namespace wired_game {

using game::message_testing::Sj;

// A RIFF WAVE file of 16-bit stereo PCM at 44.1 kHz, `seconds` long, of one sample value.
inline std::string Wave(double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * 44100), data = frames * 4;
    std::string w;
    auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&w](uint16_t v) { w.push_back(static_cast<char>(v)); w.push_back(static_cast<char>(v >> 8)); };
    w += "RIFF"; u32(36 + data); w += "WAVE";
    w += "fmt "; u32(16); u16(1); u16(2); u32(44100); u32(44100 * 4); u16(4); u16(16);
    w += "data"; u32(data);
    for (uint32_t i = 0; i < frames * 2; ++i) u16(4000);
    return w;
}

class WiredGameTest : public screens_test::ScreensTest {
protected:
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
        gm.GetSoundChannels().StopSystemChannels();   // every buffer goes before the device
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
    // file, and everything wired as the application does.
    void Wire(game::CReadFlags& read_flags) {
        read_flags.SetReader(Read());
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) names.push_back(name);
        read_flags.Build(names);
        read_flags.Load(kidoku);

        game::GameMainHooks h;
        h.read = Read();
        h.back_buffer = [this] { return &m_back; };
        h.voice_playing = [this] { return gm.GetSoundChannels().IsVoicePlaying() != 0; };
        h.stop_voices = [this] { gm.GetSoundChannels().StopVoices(); };
        gm.SetHooks(h);
        game::MessageServices s;
        s.read = Read();
        s.record_page = [this](const game::MessagePage& page) { game::RecordBacklogPage(gm, text, page); };
        game::WireMessageWindows(gm, windows, display, s);
        game::WireReadFlags(gm, read_flags, kidoku);
        game::BacklogServices b;
        b.back_buffer = [this] { return &m_back; };
        b.pause_screens = [this](bool paused) { pauses.push_back(paused); };
        game::WireBacklog(gm, windows, history, b);
    }
    // Starts a game at a main.txt of CP932 made from `utf8` (a line break follows: a tag that
    // ends the file is never run). The script must be in place before Wire builds the flags.
    void Script(const char* utf8) { files["main.txt"] = Sj(utf8) + "\r\n"; }
    void Start() { gm.StartGame("main.txt", nullptr); }
    // A start of the program with read flags of its own, and a game started.
    game::CReadFlags& Play() {
        plays.push_back(std::make_unique<game::CReadFlags>());
        Wire(*plays.back());
        Start();
        return *plays.back();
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
    game::CMessageText text{renderer};
    game::MessageWindows windows{text};
    game::CDrawMessage display{windows};
    game::CVariableStore vars;
    game::CGameMain gm{vars};
    game::CHistory history{gm.GetBacklog(), text};
    std::map<std::string, std::string> files;
    std::filesystem::path dir, kidoku;
    std::vector<bool> pauses;
    std::vector<std::unique_ptr<game::CReadFlags>> plays;   // outlive the game's last end
};

}  // namespace wired_game
