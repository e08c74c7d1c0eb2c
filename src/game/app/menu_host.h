// What the save/load, options and tarot screens borrow from a play: the runtime's interpreter, its
// windows and weather, the player's files, the display mode and the way out of the play.
#pragma once
#include "game/screens/config.h"
#include "game/screens/save_load.h"
#include "game/screens/tarot_host.h"

namespace game {

class GameRuntime;

class RuntimeMenuHost final : public SaveLoadHost, public ConfigHost, public TarotHost {
public:
    explicit RuntimeMenuHost(GameRuntime& runtime) : m_runtime(runtime) {}

    ResourceReadFn Reader() override;
    engine::CDirectDrawSurface* BackBuffer() override;
    std::span<int32_t, kMenuOptionCount> Options() override;
    const void* GameMain() const override;
    void DrawGameScreen(engine::CDirectDrawSurface& target) override;
    void SetWeatherAnimating(bool animating) override;
    void PauseScreens(bool paused) override;
    void MenuClosed() override;

    std::filesystem::path SavePath(const std::string& cp932_file) override;
    std::filesystem::path SaveToRead(const std::string& cp932_file) override;
    int SaveGame(const char* cp932_file) override;
    int LoadGame(const char* cp932_file) override;
    CTextRenderer* Renderer() override;

    std::span<const int32_t, kMenuOptionCount> InitialOptions() override;
    void SetWindowed(bool windowed) override;
    void ApplyVolumes() override;
    void WriteOptions() override;
    void LeavePlay() override;
    void RequestQuit() override;

    const TarotTable& TarotEntries() override;
    void TarotChosen(int entry) override;

private:
    GameRuntime& m_runtime;
    bool m_weather_paused[3] = {};  // the rain, snow and leaves that were falling
};

}  // namespace game
