// The interpreter: a game's life from reset to the return to the screen that started it, each
// part's share in it (message windows, choices, sound channels, weather), the variables and
// settings, the play mode and the CG-seen bits.
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/log.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/cp932.h"
#include "game/script/game_main.h"
#include "game/script/system_data.h"

namespace game {
namespace {

constexpr WeatherSetting kRainDefault{0, 100, 0, 0, 5};
constexpr WeatherSetting kSnowDefault{0, 1000, 0, 0, 5};
constexpr WeatherSetting kLeavesDefault{0, 300, 5, 10, 10};

}  // namespace

void CGameMain::ResetGame(const char* script) {
    m_current_window = 0;
    m_key_wait = false;
    m_voice_at_key_wait = false;
    m_save_from_script = 0;
    if (m_movie_player && m_movie_playing) m_movie_player->Stop();
    m_movie_playing = false;
    m_redraw_needed = false;
    ResetMessageWindows();
    for (int w = 0; w < kWindowCount; ++w) {
        m_window_text[w] = false;
        if (m_links.pages) m_links.pages->ClearPage(w);
    }
    m_windows_hidden = false;
    m_choice_active = false;
    m_mask_choice_active = false;
    ResetChoices();
    m_tarot.Clear();
    m_tarot_result = 0;
    m_page_read = false;
    m_bound_logged = false;
    m_script_ended = false;
    CreateSceneSurfaces();
    std::vector<uint8_t> highlights;
    m_highlights.Clear();
    if (const ResourceReadFn read = Reader(); read && read(HighlightTable::kFileName, 3, highlights))
        m_highlights.Load(highlights);
    m_script.Clear();
    m_script.LoadScript(script && script[0] ? script : ScriptContext::kEntryScript);
    // ImageCreate 10, ZoomCreate 5.
    m_scene.Reset();
    m_rain = kRainDefault;
    m_snow = kSnowDefault;
    m_leaves = kLeavesDefault;
    ResetSoundAndWeather();
}

void CGameMain::StartGame(const char* script, const char* save_file) {
    Start(engine::kPriorityGame);
    // A game started in the frame the last one ended finds the interpreter still in the list with
    // its kill flag set; the sweep would take it out for good.
    if (GetTaskContext().tasks && GetTaskContext().tasks->IsLinked(this)) SetKill(false);
    m_click_state = ClickState::None;
    ResetGame(script);
    StartMessageDisplay();
    m_variables.Load(CVariableStore::kFileName, Reader());
    ReadSystemData();
    StartGameSound();
    SetSkip(false);
    SetAuto(false);
    SetPlayMode(kPlayNormal);
    RefreshCaption();
    m_scene.SetLetterbox(false, true);
    ClearTimedWait();
    // A game continued from a save keeps "save_sel.sav" when that is the file it continues
    // from; the load itself removes the file otherwise.
    const bool continuing = save_file && save_file[0];
    if (const std::filesystem::path last_choice = PlayerPath("save\\save_sel.sav");
        !last_choice.empty() && !continuing) {
        std::error_code ec;
        std::filesystem::remove(last_choice, ec);
    }
    StartChoices();
    if (continuing && !LoadGame(save_file))
        LOG_WARN("script", "the save %s could not be loaded; a new game starts",
                 platform::Cp932ToUtf8(save_file).c_str());
}

int CGameMain::SaveGame(const char* cp932_file) {
    if (m_play_mode != kPlayNormal || !cp932_file || !m_links.saves) return 0;
    return m_links.saves->SaveGame(cp932_file);
}

int CGameMain::LoadGame(const char* cp932_file) {
    if (m_play_mode != kPlayNormal || !cp932_file || !m_links.saves) return 0;
    return m_links.saves->LoadGame(cp932_file);
}

void CGameMain::RunOpeningFade() {
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!back || !m_scene_surface || !m_source_surface || !IsRunning()) return;
    m_scene.Render(*m_scene_surface);
    m_source_surface->Blt(0, 0, m_source_surface->GetWidth(), m_source_surface->GetHeight(), back, 0, 0, 0);
    UpdateRequest request;
    request.type = "Cross";
    request.time = 1000;
    RunTransition(request);
}

void CGameMain::EndGame() {
    if (m_tarot_screen) m_tarot_screen->Close();
    if (m_movie_player && m_movie_playing) m_movie_player->Stop();
    m_movie_playing = false;
    m_movie = {};
    m_choice_active = false;
    m_mask_choice_active = false;
    EndChoices();
    StopVoices();
    if (m_links.read_pages) m_links.read_pages->Write();
    m_script.Clear();
    m_rain.on = m_snow.on = m_leaves.on = 0;
    EndSoundAndWeather();
    m_scene.Images().Create(0);
    m_scene.Zooms().Create(0);
    m_scene.SetAnimating(false);
    m_redraw_needed = false;
    ReleaseSceneSurfaces();
    EndMessageWindows();
    m_key_wait = false;
    ClearTimedWait();
    if (IsRunning()) Finish();
}

void CGameMain::ReturnToTitle() {
    SetFrameRate(30);
    SetSkip(false);
    SetAuto(false);
    EndGame();
    LOG_INFO("script", "return to title");
    if (m_links.screens) m_links.screens->LeavePlay(m_play_mode == kPlayGalleryScene);
    WriteSystemData();
}

void CGameMain::CreateSceneSurfaces() {
    // The scene surfaces take the back buffer's size and format, so that the composed scene
    // is copied to it without conversion. Without a back buffer nothing is drawn.
    ReleaseSceneSurfaces();
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!back) return;
    for (auto* surface : {&m_scene_surface, &m_source_surface}) {
        auto made = std::make_unique<engine::CDirectDrawSurface>();
        if (made->Create(back->GetWidth(), back->GetHeight(), engine::kDdsCapsSystemMemory,
                         back->GetPixelFormatCode()) != 0) {
            LOG_WARN("script", "the scene surfaces could not be made");
            ReleaseSceneSurfaces();
            return;
        }
        made->Fill(0, 0, 0);
        engine::SurfaceRegistry::Register(made.get());
        *surface = std::move(made);
    }
}

void CGameMain::ReleaseSceneSurfaces() {
    m_scene_surface.reset();
    m_source_surface.reset();
}

void CGameMain::LoadVariablesAndSettings() {
    m_variables.Load(CVariableStore::kFileName, Reader());
    ReadSystemData();
}

void CGameMain::ReadSystemData() {
    m_cg_seen.Clear();
    const std::filesystem::path path = PlayerPath(SystemData::kFileName);
    if (path.empty()) return;
    std::string problem;
    std::vector<uint8_t> variables;
    const bool read = SystemData::Load(path, m_variables, m_options, m_cg_seen, &variables, &problem);
    // A file that is not there, or is there without a whole variable part, has nothing to keep.
    m_system_variables = std::move(variables);
    if (read || problem.empty()) {
        m_system_data_reported = false;
        return;
    }
    if (m_system_data_reported) return;
    m_system_data_reported = true;
    if (m_links.services)
        m_links.services->ErrorLine(platform::Utf8ToCp932("[×]設定データが読めないため、初期設定で始めます [") +
                                    SystemData::kFileName + "]");
}

void CGameMain::WriteSystemData() {
    const std::filesystem::path path = PlayerPath(SystemData::kFileName);
    if (path.empty()) return;
    const bool keep = !m_variables.IsLoaded() && !m_system_variables.empty();
    if (keep) LOG_INFO("script", "the variable list is missing; option.dat keeps the variables it holds");
    SystemData::Save(path, m_variables, m_options, m_cg_seen, keep ? &m_system_variables : nullptr);
}

void CGameMain::SetPlayMode(int mode) {
    m_play_mode = mode;
    if (mode == kPlayGalleryScene) m_variables.SetInt("g_scene_mode", 1, true);
    if (mode == kPlayNormal) m_variables.SetInt("g_scene_mode", 0, true);
}

void CGameMain::MarkCgSeen(const char* cp932_file) {
    if (!m_links.services) return;
    m_cg_seen.Mark(m_links.services->FindEventCg(cp932_file));
}

// --- each part's share in a game's life ----------------------------------------------------

void CGameMain::SetMessageWindows(MessageWindows* windows, CDrawMessage* display) {
    m_messages = windows;
    m_message_display = display;
}

void CGameMain::ResetMessageWindows() {
    if (m_messages) m_messages->Reset();
}

void CGameMain::StartMessageDisplay() {
    if (m_message_display) m_message_display->Reset(BackBuffer());
}

void CGameMain::EndMessageWindows() {
    if (m_messages) m_messages->Release();
    if (m_message_display) m_message_display->Close();
}

void CGameMain::ResetChoices() { m_choices.Reset(); }

void CGameMain::StartChoices() { m_choices.LoadPictures(); }

void CGameMain::EndChoices() {
    m_choices.Release();
    m_choices.SetResumeSkip(false);
}

SoundChannelHooks CGameMain::MakeSoundHooks() {
    // The channels read through the program when they load a sound, so they can be made
    // before the program has opened its archives.
    SoundChannelHooks h;
    h.read = [this](const char* name, int slot, std::vector<uint8_t>& out) {
        const ResourceReadFn read = Reader();
        return read && read(name, slot, out);
    };
    h.options = [this] { return SoundOptions::FromOptionBlock(m_options.values.data(), m_panic); };
    // The voices started while a page shows belong to that page in the backlog.
    h.set_voice_name = [this](int slot, const char* file) {
        if (file) m_backlog.SetVoiceName(slot, file);
    };
    h.get_voice_name = [this](int slot) { return m_backlog.GetVoiceName(slot); };
    // A movie's sound plays at the combined level of the music channels.
    h.movie_volume = [this](int volume) {
        if (m_movie_player) m_movie_player->SetVolume(volume);
    };
    return h;
}

const char* CGameMain::GetVoiceName(int slot) const {
    m_backlog.GetVoiceName(slot, m_voice_name, sizeof m_voice_name);
    return m_voice_name;
}

void CGameMain::SetPanicMode(bool on) {
    m_panic = on;
    m_sound.ApplyOptionVolumes();
}

void CGameMain::ResetSoundAndWeather() {
    m_sound.StartNewGame();
    m_backlog.Reset();
    // A game that begins while the weather of another still falls starts with a clear sky:
    // its settings were just put back to their defaults, all of them off.
    m_rain_effect.Stop();
    m_snow_effect.Stop();
    m_leaf_effect.Stop();
}

void CGameMain::StartGameSound() { m_sound.ApplyOptionVolumes(); }

void CGameMain::EndSoundAndWeather() {
    m_sound.StopScriptChannels();
    m_rain_effect.Stop();
    m_snow_effect.Stop();
    m_leaf_effect.Stop();
    // A transition that outlives its game must not bring the interpreter back into the task
    // list: its completion is dropped before it is taken out.
    if (TransitionTask* running = m_transitions.Running()) {
        running->Abandon();
    }
}

void CGameMain::RestartWeather() {
    engine::CDirectDrawSurface* back = BackBuffer();
    if (m_rain.on && back)
        m_rain_effect.Begin(back, m_rain.power, m_rain.angle, m_rain.speed, m_rain.randomness, 30, true);
    else m_rain_effect.Stop();
    if (m_snow.on && back) m_snow_effect.Begin(back, m_snow.power, m_snow.angle, m_snow.speed, m_snow.randomness, true);
    else m_snow_effect.Stop();
    if (!m_leaves.on || !back) {
        m_leaf_effect.Stop();
        return;
    }
    // The standard kinds first, then the stored set's used entries from slot 0 on.
    LeafSet set{};
    PutStandardLeafTypes(set);
    const LeafSet stored = ToLeafSet(m_leaf_set);
    std::size_t slot = 0;
    for (const LeafTypeEntry& e : stored)
        if (e.used && slot < set.size()) set[slot++] = e;
    if (!m_leaf_effect.Begin(back, set, m_leaves.power, m_leaves.angle, m_leaves.speed, m_leaves.randomness, true))
        m_leaf_effect.Stop();
}

}  // namespace game
