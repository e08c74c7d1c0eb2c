// The save/load and options screens over the screens fixture: a fake host that serves the
// definition files from memory, keeps the option block, writes saves into a scratch folder
// and records every call the screens make of the play around them.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/config.h"
#include "game/screens/save_load.h"
#include "game/screens/yes_no_manager.h"
#include "game/text/text_renderer.h"
#include "screens_fixture.h"

namespace screens_test {

/// The fields of a save file's start, for writing test saves.
struct TestSave {
    TestSave() = default;
    TestSave(std::string title, std::string summary) : utf8_title(std::move(title)), utf8_summary(std::move(summary)) {}
    std::string utf8_title;
    std::string utf8_summary;
    int year = 2024, month = 5, day = 1, hour = 12, minute = 34;
    uint32_t thumbnail_rgb = 0x336699;
    /// 128 x 96 rows of blue, green, red, bottom-up; empty: thumbnail_rgb everywhere.
    std::vector<uint8_t> thumbnail;
};
/// A save file's first bytes as the save layout places them (typed from the layout: the
/// thumbnail at 0, nine ints of time at 36864, the text at 36900, the script at 37300 and the
/// scene title at 37332), followed by `tail` zero bytes.
std::vector<uint8_t> SaveBytes(const TestSave& save, size_t tail = 64);

class FakeMenuHost final : public game::SaveLoadHost, public game::ConfigHost {
public:
    FakeMenuHost();
    ~FakeMenuHost() override;

    game::ResourceReadFn Reader() override;
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    std::span<int32_t, game::kMenuOptionCount> Options() override { return options; }
    const void* GameMain() const override { return &game_main; }
    void DrawGameScreen(engine::CDirectDrawSurface& target) override;
    void SetWeatherAnimating(bool animating) override { weather.push_back(animating); }
    void PauseScreens(bool paused) override { pauses.push_back(paused); }
    void MenuClosed() override { ++menu_closed; }

    std::filesystem::path SavePath(const std::string& cp932_file) override { return folder / cp932_file; }
    int SaveGame(const char* cp932_file) override;
    int LoadGame(const char* cp932_file) override {
        loads.push_back(cp932_file);
        return 1;
    }
    game::CTextRenderer* Renderer() override { return renderer; }

    std::span<const int32_t, game::kMenuOptionCount> InitialOptions() override { return initial; }
    void SetWindowed(bool windowed) override { windowed_calls.push_back(windowed); }
    void ApplyVolumes() override;
    void WriteOptions() override { ++writes; }
    void LeavePlay() override { ++leaves; }
    void RequestQuit() override { ++quits; }

    /// Writes a save of the fields into the save folder.
    void PutSave(int slot, const TestSave& save);
    bool HasSave(const std::string& file) const { return std::filesystem::exists(folder / file); }

    engine::CDirectDrawSurface* back = nullptr;
    game::CTextRenderer* renderer = nullptr;
    std::map<std::string, std::vector<uint8_t>> libs;  ///< CP932 name -> the file as stored
    std::array<int32_t, game::kMenuOptionCount> options{};
    std::array<int32_t, game::kMenuOptionCount> initial{};
    std::filesystem::path folder;
    int game_main = 0, title = 0;   ///< the two owners
    uint32_t scene_rgb = 0x404040;  ///< what DrawGameScreen fills with (unless a scene is set)
    engine::CDirectDrawSurface* scene = nullptr;

    std::vector<bool> weather, pauses, windowed_calls;
    std::vector<std::string> saves, loads;
    std::vector<int> bgm_volumes;  ///< the BGM kind volume at each ApplyVolumes
    int menu_closed = 0, writes = 0, leaves = 0, quits = 0, scene_draws = 0;
};

/// A ".lib" file as the archive stores it: the UTF-8 text in CP932 with CR LF, scrambled.
std::vector<uint8_t> LibFile(const std::string& utf8);
/// The sample game's definition file demo/system/`name`, as stored.
std::vector<uint8_t> DemoLib(const std::string& name);

}  // namespace screens_test
