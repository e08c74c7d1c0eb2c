// The menu screens' view of a play.
#include "game/app/menu_host.h"

#include "game/app/game_runtime.h"
#include "game/app/message_wiring.h"

namespace game {

// Gives the menu screens what they need from a play by passing each request to the runtime's
// interpreter, its host or the runtime itself, so the screens depend on none of these directly.
// What it remembers between calls is which weather effects it paused.
ResourceReadFn RuntimeMenuHost::Reader() { return m_runtime.m_host.Reader(); }

engine::CDirectDrawSurface* RuntimeMenuHost::BackBuffer() { return m_runtime.m_host.BackBuffer(); }

// The span views the interpreter's own option values, not a copy, so a screen's write takes effect
// there at once; applying volumes and writing the options out are separate calls.
std::span<int32_t, kMenuOptionCount> RuntimeMenuHost::Options() {
    return std::span<int32_t, kMenuOptionCount>(m_runtime.m_game.GetOptions().values);
}

const void* RuntimeMenuHost::GameMain() const { return &m_runtime.m_game; }

// Without a scene surface the target is filled black before the message windows are drawn.
void RuntimeMenuHost::DrawGameScreen(engine::CDirectDrawSurface& target) { m_runtime.DrawGameScreen(target); }

void RuntimeMenuHost::SetWeatherAnimating(bool animating) {
    CGameTask* effects[] = {&m_runtime.m_game.GetRainEffect(), &m_runtime.m_game.GetSnowEffect(),
                            &m_runtime.m_game.GetLeafEffect()};
    // Only what fell when the screen opened falls again when it closes.
    for (int k = 0; k < 3; ++k) {
        if (!animating) {
            // With only rain falling the flags become true, false, false, so closing resumes the
            // rain alone.
            m_weather_paused[k] = effects[k]->IsRunning();
            if (m_weather_paused[k]) effects[k]->Pause(true);
        } else if (m_weather_paused[k]) {
            effects[k]->Pause(false);
            // Clearing the flag makes a second resume do nothing.
            m_weather_paused[k] = false;
        }
    }
}

// The backlog's pause shares the same two flags, so a resume with no pause before it starts
// nothing.
void RuntimeMenuHost::PauseScreens(bool paused) { m_runtime.PauseScreens(paused); }

// The interpreter keeps no menu-open flag of its own: its hand-over is what holds it.
void RuntimeMenuHost::MenuClosed() {}

std::filesystem::path RuntimeMenuHost::SavePath(const std::string& cp932_file) {
    return m_runtime.m_host.PlayerPath("save\\" + cp932_file);
}

// Reading asks the host for the path, since the file may lie outside the folder SavePath writes
// to.
std::filesystem::path RuntimeMenuHost::SaveToRead(const std::string& cp932_file) {
    return m_runtime.m_host.SaveToRead(cp932_file);
}

int RuntimeMenuHost::SaveGame(const char* cp932_file) { return m_runtime.m_game.SaveGame(cp932_file); }

int RuntimeMenuHost::LoadGame(const char* cp932_file) { return m_runtime.m_game.LoadGame(cp932_file); }

CTextRenderer* RuntimeMenuHost::Renderer() { return &m_runtime.m_renderer; }

std::span<const int32_t, kMenuOptionCount> RuntimeMenuHost::InitialOptions() {
    return std::span<const int32_t, kMenuOptionCount>(OptionBlock::kInitial);
}

void RuntimeMenuHost::SetWindowed(bool windowed) { m_runtime.m_host.SetWindowed(windowed); }

void RuntimeMenuHost::ApplyVolumes() { m_runtime.m_game.GetSoundChannels().ApplyOptionVolumes(); }

void RuntimeMenuHost::WriteOptions() { m_runtime.m_game.WriteSystemData(); }

void RuntimeMenuHost::LeavePlay() { m_runtime.m_game.ReturnToTitle(); }

void RuntimeMenuHost::RequestQuit() { m_runtime.m_host.AskQuit(); }

const TarotTable& RuntimeMenuHost::TarotEntries() { return m_runtime.m_game.GetTarotTable(); }

void RuntimeMenuHost::TarotChosen(int entry) { m_runtime.m_game.ChooseTarot(entry); }

}  // namespace game
