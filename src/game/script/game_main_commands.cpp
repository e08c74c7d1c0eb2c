// The interpreter's side of the commands: the contexts it hands the command table's handlers,
// and what the handlers ask of it.
#include <string>

#include "engine/platform/cp932.h"
#include "game/script/command_scope.h"
#include "game/script/game_main.h"

namespace game {

CommandScope CGameMain::Commands() {
    return CommandScope{
        ScriptCommandContext{m_variables, m_script, *this},
        SceneCommandContext{m_scene, m_abbreviations, *this},
        m_sound,
        MessageCommandContext{m_messages, *this},
        EffectCommandContext{m_rain, m_snow, m_leaves, m_leaf_set, m_rain_effect, m_snow_effect, m_leaf_effect, *this},
        MovieCommandContext{m_movie_player, *this},
        ChoiceCommandContext{m_choices, m_messages, *this},
        TarotCommandContext{m_tarot, *this},
    };
}

StepCode CGameMain::ExecuteTag(const char* tag) {
    const TagView view = ParseTag(tag, m_number);
    const CommandEntry* entry = FindCommand(view.Name().c_str());
    if (!entry) {
        if (Strict())
            ErrorLine("[×]知らないタグです：" + platform::Cp932ToUtf8(tag) + "（" +
                      platform::Cp932ToUtf8(m_script.name()) + "）");
        return StepCode::GoOn;
    }
    if (!entry->handler) return entry->code.value_or(StepCode::GoOn);
    return entry->handler(Commands(), view);
}

// --- the scene title and the system --------------------------------------------------------

void CGameMain::SetSceneTitle(const char* cp932_title) {
    CopyTextField(m_scene_title, sizeof m_scene_title, cp932_title);
    RefreshTitle();
}

void CGameMain::RefreshTitle() { RefreshCaption(); }

void CGameMain::ShowSystemIcons(bool shown) {
    if (m_links.buttons) m_links.buttons->ShowIcons(shown);
}

void CGameMain::OpenSaveScreenFromScript() {
    m_save_from_script = 1;
    OpenSaveScreen();
    // The screen takes over from the interpreter; one that did not open leaves nothing to
    // close, and the flag would outlive it into every later save.
    if (IsRunning()) m_save_from_script = 0;
}

// --- the tarot screen ----------------------------------------------------------------------

void CGameMain::OpenTarotScreen() {
    if (!m_tarot_screen || !MayOpenScreen()) return;
    HandOver(*m_tarot_screen, [this] { m_tarot_screen->Open(this, {}); });
}

void CGameMain::ChooseTarot(int entry) {
    if (entry < 0 || entry >= TarotTable::kEntries) return;
    const TarotEntry& e = m_tarot.entries[static_cast<size_t>(entry)];
    m_tarot_result = e.number;
    JumpKeepingScript(e.file, e.label);
}

// --- the message windows -------------------------------------------------------------------

void CGameMain::ClearWindow(int window) {
    m_window_text[window] = false;
    if (m_links.pages) m_links.pages->ClearPage(window);
}

void CGameMain::StartKeyWait() {
    m_key_wait = true;
    m_voice_at_key_wait = VoicePlaying();
}

std::optional<int> CGameMain::IntVariable(const char* name) const {
    if (const IntVariableEntry* v = m_variables.FindInt(name)) return v->value;
    return std::nullopt;
}

bool CGameMain::StringVariable(const char* name, char* out, std::size_t size) const {
    return m_variables.GetString(name, out, size) != 0;
}

// --- the screen update and the weather -----------------------------------------------------

engine::CDirectDrawSurface* CGameMain::BackBuffer() const {
    engine::CDirectDrawSurface* back = m_links.services ? m_links.services->BackBuffer() : nullptr;
    return back && back->HasSurface() ? back : nullptr;
}

bool CGameMain::ComposeNewScene() {
    // Movements end where they were going, so that the new picture is their end state.
    m_scene.FinishAll();
    engine::CDirectDrawSurface* old_picture = m_source_surface.get();
    engine::CDirectDrawSurface* new_picture = m_scene_surface.get();
    if (!old_picture || !new_picture) {
        // No screen to draw on: the scene is composed whenever one appears.
        m_redraw_needed = true;
        return false;
    }
    // The scene surface still holds the picture of the last composition, which is the one on
    // the screen: it becomes the old picture before the layers are drawn anew.
    old_picture->Blt(0, 0, old_picture->GetWidth(), old_picture->GetHeight(), new_picture, 0, 0, 0);
    m_scene.Render(*new_picture);
    m_redraw_needed = false;
    return true;
}

void CGameMain::RunTransition(const UpdateRequest& request) {
    m_transitions.SetDestination(BackBuffer());
    m_handing_over = true;
    m_resumed_in_hand_over = false;
    const int started =
        m_transitions.StartUpdate(request, m_source_surface.get(), m_scene_surface.get(), this, &CGameMain::Resume);
    m_handing_over = false;
    // Nothing started (an unknown kind, a mask that does not load): the new scene shows in
    // the next frame and the script goes on after it.
    if (started && !m_resumed_in_hand_over && IsRunning()) Finish();
}

// --- movies ------------------------------------------------------------------------------

engine::CDirectDrawSurface* CGameMain::MovieSurface() {
    if (!m_movie_surface.HasSurface()) {
        const engine::CDirectDrawSurface* back = BackBuffer();
        if (!back) return nullptr;
        m_movie_surface.Create(800, 600, engine::kDdsCapsSystemMemory, back->GetPixelFormatCode());
    }
    return &m_movie_surface;
}

void CGameMain::SetMovieRecord(int loop, const char* path, const char* extra) {
    m_movie.loop = loop;
    CopyTextField(m_movie.path, sizeof m_movie.path, path);
    CopyTextField(m_movie.extra, sizeof m_movie.extra, extra);
}

}  // namespace game
