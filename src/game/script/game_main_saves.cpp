// The interpreter's side of a save: the game in progress gathered into a SavedGame, its picture,
// and the game rebuilt from a SavedGame.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/script/game_main.h"
#include "game/script/saved_game.h"

namespace game {

void CGameMain::SaveState(SavedGame& out) const {
    out.script = m_script.name();
    out.title = m_scene_title;
    out.tarot = m_tarot_result;
    out.position = m_script.position();
    out.returns = m_script.returns();
    m_choices.Save(out.choices, m_choice_active, m_mask_choice_active);
    out.windows = {};
    if (m_messages) m_messages->Save(out.windows);
    out.windows.current = m_current_window;
    m_scene.Save(out.scene);
    m_sound.Save(out.sound);
    out.rain = m_rain, out.snow = m_snow, out.leaves = m_leaves;
    std::copy(std::begin(m_leaf_set), std::end(m_leaf_set), std::begin(out.leaf_set));
    m_variables.Save(out.variables);
    out.icons = !m_links.buttons || m_links.buttons->IconsShown() ? 1 : 0;
    out.save_from_script = m_save_from_script;
    out.movie = m_movie;
}

bool CGameMain::DrawSavePicture(engine::CDirectDrawSurface& work) {
    work.Release();
    engine::CDirectDrawSurface* scene = GetSceneSurface();
    if (!scene || !scene->HasSurface()) return false;
    const int w = scene->GetWidth(), h = scene->GetHeight();
    if (work.Create(w, h, engine::kDdsCapsSystemMemory, scene->GetPixelFormatCode()) != 0) {
        work.Release();
        return false;
    }
    work.Blt(0, 0, w, h, scene, 0, 0, 0);
    // As the frame draws it: the movie over the scene, and over a looping one the layers.
    if (m_movie_playing && m_movie_surface.HasSurface()) {
        work.Blt(0, 0, m_movie_surface.GetWidth(), m_movie_surface.GetHeight(), &m_movie_surface, 0, 0, 0);
        if (m_movie.loop != 0) m_scene.Render(work, false);
    }
    m_scene.Zooms().DrawViews(*scene, work);
    m_highlights.Draw(m_scene.Images(), work);
    return true;
}

void CGameMain::RestoreState(const SavedGame& in) {
    SetFrameRate(30);
    SetSkip(false);
    SetAuto(false);
    WriteSystemData();

    ResetGame(in.script.c_str());
    m_script.set_position(std::clamp(in.position, 0, m_script.size()));
    std::memset(m_scene_title, 0, sizeof m_scene_title);
    std::memcpy(m_scene_title, in.title.data(), std::min(in.title.size(), sizeof m_scene_title - 1));
    m_tarot_result = in.tarot;
    m_script.returns() = in.returns;
    m_choice_active = m_choices.Restore(in.choices);
    m_mask_choice_active = in.choices.mask_active != 0;
    m_current_window = in.windows.current;
    if (m_messages) {
        m_messages->Restore(in.windows);
    } else {
        for (int i = 0; i < kWindowCount; ++i) m_window_text[i] = in.windows.pages[i].cell_count > 0;
    }
    // A choice that shows again stands at the restored window's place, shown whole.
    if (m_choice_active) PlaceChoiceWindow();
    if (m_scene.Restore(in.scene, m_scene_surface.get())) m_redraw_needed = true;
    m_sound.Restore(in.sound);

    m_rain = in.rain;
    m_snow = in.snow;
    m_leaves = in.leaves;
    std::copy(std::begin(in.leaf_set), std::end(in.leaf_set), std::begin(m_leaf_set));
    m_variables.Restore(in.variables);
    if (m_links.buttons) m_links.buttons->ShowIcons(in.icons != 0);
    // The flag belongs to the save screen SaveRun opened: it stays while a screen that loaded
    // the game shows (the interpreter has handed over to it) and goes when that one closes; a
    // game loaded anywhere else has no such screen.
    const bool from_script = in.save_from_script != 0;
    m_save_from_script = from_script && !IsRunning() ? 1 : 0;

    // A looping background movie starts again from its beginning; any other movie is not
    // restored. Without a player the looping one is remembered as playing, so that the screens
    // it allows stay allowed.
    if (in.movie.loop == 1) {
        m_movie = in.movie;
        m_movie_playing = true;
        if (m_movie_player)
            MovieRestore(*m_movie_player, *this, m_movie.loop, m_movie.paused, m_movie.path, m_movie.extra);
    } else {
        m_movie = {};
        m_movie_playing = false;
        if (m_movie_player) MovieRestore(*m_movie_player, *this, 0, 0, "", "");
    }
    RefreshCaption();
    RestartWeather();

    m_key_wait = !(m_choice_active || m_mask_choice_active || from_script);
    if (m_links.read_pages) m_links.read_pages->SetPageCounter(m_script.name(), m_script.position());
    ReadSystemData();
}

}  // namespace game
