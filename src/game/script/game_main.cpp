// The interpreter: its frame step, the chunk loop, input, modes and a game's life.
#include "game/script/game_main.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"

namespace game {
namespace {

const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CGameMain::【ゲームメイン】");
    return name;
}

// The tags after which a page counts as a read page: "<KW>" exactly, and every "<TW...".
bool IsWaitTag(const char* tag) {
    if (CScriptParser::EqualsNoCase(tag, "<KW>")) return true;
    return (tag[0] == '<') && (tag[1] == 'T' || tag[1] == 't') && (tag[2] == 'W' || tag[2] == 'w');
}

}  // namespace

CGameMain::CGameMain(CVariableStore& variables, const GameMainLinks& links)
    : CGameTask("CGameMain", TaskName()), m_variables(variables), m_links(links), m_script(m_parser),
      m_number([this](const std::string& text) { return ResolveNumber(m_variables, text.c_str()); }) {
    SetCallback(0, &CGameMain::FrameUpdate);
    SetCallback(1, &CGameMain::Draw);
    // The script reads through the program and moves the read flags with its position; both
    // are asked when the script moves, not now, since they may not exist yet.
    ScriptHooks script;
    if (m_links.services) {
        script.read = [this](const char* name, int slot, std::vector<uint8_t>& out) {
            const ResourceReadFn read = Reader();
            return read && read(name, slot, out);
        };
    }
    if (m_links.read_pages) {
        script.set_position = [this](const char* name, int position) {
            m_links.read_pages->SetPosition(name, position);
        };
        script.set_page_counter = [this](const char* name, int position) {
            m_links.read_pages->SetPageCounter(name, position);
        };
    }
    if (m_links.services) {
        script.missing_label = [this](const char* file, const char* label) {
            if (Strict())
                ErrorLine("[×]ラベル［" + platform::Cp932ToUtf8(label) + "］が" + platform::Cp932ToUtf8(file) +
                          " にありません");
        };
    }
    m_script.SetHooks(std::move(script));
}

bool CGameMain::IsInstant() const { return m_options[kOptSkipActive] != 0 || m_options[kOptCutEffects] == 1; }

void CGameMain::SetTimedWait(uint32_t ms) {
    m_timed_wait.active = 1;
    m_timed_wait.start = engine::Now();
    m_timed_wait.duration = ms;
}

void CGameMain::ConsumeClick() {
    if (m_click_state == ClickState::Pending) m_click_state = ClickState::None;
    else if (m_click_state == ClickState::JustPressed) m_click_state = ClickState::Held;
}

bool CGameMain::WindowHasText(int window) const {
    if (m_links.pages) return m_links.pages->HasText(window);
    return m_window_text[window];
}

bool CGameMain::PageShown(int window) const { return m_links.pages ? m_links.pages->IsPageShown(window) : true; }

bool CGameMain::ChoiceOrBarPresent() const { return m_choice_active || m_mask_choice_active || BarOpen(); }

void CGameMain::ErrorLine(const std::string& utf8) const {
    if (m_links.services) m_links.services->ErrorLine(platform::Utf8ToCp932(utf8));
    LOG_WARN("script", "%s", utf8.c_str());
}

void CGameMain::TraceChunk(const char* kind, const char* chunk) const {
    // One line per chunk: the line breaks of the chunk are written as "\n".
    std::string text = platform::Cp932ToUtf8(chunk);
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') line += "\\n";
        else line += c;
    }
    LOG_INFO("script", "script %s: %s", kind, line.c_str());
}

// --- the frame ---------------------------------------------------------------------------

void CGameMain::FrameUpdate() {
    const uint32_t now = engine::Now();
    // The skip and auto requests of the player commands.
    if (m_options[kOptSkipRequested]) {
        m_options[kOptSkipRequested] = 0;
        if (IsRunning() && (m_page_read || m_options[kOptSkipUnread] == 1) && !ChoiceOrBarPresent()) SetSkip(true);
    }
    if (m_options[kOptAutoRequested]) {
        m_options[kOptAutoRequested] = 0;
        const bool allowed = !m_links.buttons || m_links.buttons->AutoAllowed();
        if (IsRunning() && allowed && !ChoiceOrBarPresent()) SetAuto(true);
    }
    // Requests that waited for the confirmation dialog.
    if ((m_title_request || m_quick_save_request || m_quick_load_request) && !DialogOpen()) {
        const bool yes = !m_links.screens || m_links.screens->TakeDialogAnswer();
        if (m_title_request) {
            m_title_request = 0;
            if (yes) {
                ReturnToTitle();
                return;
            }
        }
        if (m_quick_save_request) {
            m_quick_save_request = 0;
            if (yes && m_play_mode == kPlayNormal) SaveGame(kQuickSaveFile);
        }
        if (m_quick_load_request) {
            m_quick_load_request = 0;
            if (yes && m_play_mode == kPlayNormal) LoadGame(kQuickSaveFile);
        }
    }
    // A choice holds the script until the player takes one; while the player hides
    // the windows the text choices neither hover nor take clicks.
    if (m_choice_active) {
        if (!m_windows_hidden) {
            HoverChoice();
            PickChoice();
        }
        ConsumeClick();
        return;
    }
    if (m_mask_choice_active) {
        PickMaskRegion();
        ConsumeClick();
        return;
    }
    // A movie that does not loop holds the script until it has ended.
    if (m_movie_playing && m_movie.loop == 0) {
        if (!m_movie_player || m_movie_player->IsFinished()) m_movie_playing = false;
        ConsumeClick();
        return;
    }
    // Skip cancels a timed wait and advances a key wait at once.
    if (IsSkipping()) {
        m_timed_wait.active = 0;
        if (m_key_wait) AdvancePage();
        // Movements still running from before the skip end at once, so that skipping
        // never waits for a picture.
        if (m_scene.FinishAll()) m_redraw_needed = true;
    }
    // A pending timed wait keeps the click for later.
    if (m_timed_wait.active) {
        if (now - m_timed_wait.start < m_timed_wait.duration) return;
        m_timed_wait.active = 0;
    }
    // Auto advances a completely shown page after its delay, once no voice plays.
    if (IsAuto() && PageShown(m_current_window)) {
        const int64_t speed = m_voice_at_key_wait ? m_options[kOptAutoSpeedVoice] : m_options[kOptAutoSpeed];
        const int64_t delay = (10 - speed) * 500;
        const uint32_t since = now - static_cast<uint32_t>(m_options[kOptAutoTime]);
        if (static_cast<int64_t>(since) > delay && !VoicePlaying()) {
            AdvancePage();
            m_options[kOptAutoTime] = static_cast<int32_t>(now);
        }
    }
    // A key wait answers a click: the first completes the page, the next advances it.
    if (m_key_wait) {
        if (m_click_state == ClickState::Pending) {
            const bool completed = m_links.pages && m_links.pages->CompletePage(m_current_window);
            if (!completed) AdvancePage();
        }
        ConsumeClick();
        return;
    }
    // The script may advance.
    StepScript();
    m_choice_step = 0;
    ConsumeClick();
}

void CGameMain::AdvancePage() {
    m_key_wait = false;
    StopVoices();
}

void CGameMain::Draw() {
    engine::CDirectDrawSurface* back = m_links.services ? m_links.services->BackBuffer() : nullptr;
    if (back && !back->HasSurface()) back = nullptr;
    engine::CDirectDrawSurface* scene =
        m_scene_surface && m_scene_surface->HasSurface() ? m_scene_surface.get() : nullptr;
    // A movie's frame lies over the scene. One that does not loop is all there is to see; a
    // looping one is a background, and the layers are drawn over it every frame.
    const bool movie = m_movie_playing && back && m_movie_surface.HasSurface();
    if (movie) {
        if (scene) back->Blt(0, 0, back->GetWidth(), back->GetHeight(), scene, 0, 0, 0);
        back->Blt(0, 0, m_movie_surface.GetWidth(), m_movie_surface.GetHeight(), &m_movie_surface, 0, 0, 0);
        if (m_movie.loop == 0) {
            DrawMaskChoice(*back);
            return;
        }
    }
    // The layers are composed only while something changes: a command asked for it, a
    // movement or a scroll ran in the last frame, a movie loops under them, or the letterbox
    // shows. Otherwise the composed scene is copied, which costs one frame copy.
    const bool pass = m_redraw_needed || movie || m_scene.IsAnimating() || m_scene.GetLetterbox().IsShowing();
    if (pass) {
        const bool animating = m_scene.StepAnimations();
        if (movie) {
            m_scene.Render(*back, false);
        } else if (!animating) {
            // Still again: the scene surface keeps the finished picture for the frames to come
            // (and for the transitions and the zoom views, which read it).
            m_redraw_needed = false;
            if (scene) m_scene.Render(*scene);
        }
        // Over a looping movie the layers were drawn on the back buffer already; the composed
        // scene would cover the movie where the layers leave it clear.
        if (back && !movie) {
            if (!animating && scene) back->Blt(0, 0, back->GetWidth(), back->GetHeight(), scene, 0, 0, 0);
            else m_scene.Render(*back);
        }
    } else if (back && scene) {
        back->Blt(0, 0, back->GetWidth(), back->GetHeight(), scene, 0, 0, 0);
    }
    // The blinks and the zoom views are drawn by the message display right before the
    // windows; without message windows the scene's own draw does it.
    if (back && !m_messages) m_scene.DrawOverlays(scene ? *scene : *back, *back);
    // The mask choice shows the over picture of the region under the mouse.
    if (back) DrawMaskChoice(*back);
}

// --- the chunk loop ----------------------------------------------------------------------

void CGameMain::StepScript() {
    if (m_script.AtEnd()) return;
    char chunk[CScriptParser::kChunkSize];
    for (int executed = 0;; ++executed) {
        if (executed == kChunkBound) {
            // A script that jumps in a loop without a stopping tag would hold the window for
            // good; it goes on in the next frame instead, and the author hears of it once.
            if (!m_bound_logged) {
                char line[160];
                std::snprintf(line, sizeof line, "[×]スクリプトが止まりません（%dチャンク/フレーム）：%s", kChunkBound,
                              platform::Cp932ToUtf8(m_script.name()).c_str());
                ErrorLine(line);
                m_bound_logged = true;
            }
            return;
        }
        std::memset(chunk, 0, sizeof chunk);
        if (!m_script.ReadNextChunk(chunk, WindowHasText(m_current_window))) {
            if (!m_script_ended) {
                m_script_ended = true;
                LOG_INFO("script", "script ended: %s", platform::Cp932ToUtf8(m_script.name()).c_str());
            }
            return;
        }
        if (CScriptParser::IsTextChunk(chunk)) {
            if (TracingScript()) TraceChunk("text", chunk);
            char name[CScriptParser::kChunkSize], text[CScriptParser::kChunkSize];
            if (CScriptParser::SplitSpeaker(chunk, name, sizeof name, text, sizeof text)) {
                if (m_links.text) {
                    m_links.text->AppendText(m_current_window, text);
                    m_links.text->SetSpeaker(m_current_window, name);
                }
                if (text[0]) m_window_text[m_current_window] = true;
            } else {
                if (m_links.text) m_links.text->AppendText(m_current_window, chunk);
                m_window_text[m_current_window] = true;
            }
            continue;
        }
        if (TracingScript()) TraceChunk("tag", chunk);
        const StepCode code = ExecuteTag(chunk);
        switch (code) {
        case StepCode::TextSettings:
            if (m_links.pages) m_links.pages->ApplySettings(m_current_window);
            continue;
        case StepCode::Wait:
            StartPageDisplay(IsWaitTag(chunk));
            m_bound_logged = false;
            return;
        case StepCode::StopFrame: m_bound_logged = false; return;
        case StepCode::Choice:
            SetSkip(false);
            SetAuto(false);
            m_bound_logged = false;
            return;
        case StepCode::MaskChoice:
            SetSkip(false);
            SetAuto(false);
            m_bound_logged = false;
            return;
        case StepCode::Movie:
            m_movie_playing = true;
            m_bound_logged = false;
            return;
        default: continue;
        }
    }
}

void CGameMain::StartPageDisplay(bool wait_tag) {
    if (m_links.pages) m_links.pages->ApplySettings(m_current_window);
    bool read = false;
    if (wait_tag) {
        read = m_links.read_pages && m_links.read_pages->PageRead();
        if (!read && m_options[kOptSkipUnread] == 0) SetSkip(false);
    }
    m_page_read = read;
    if (m_links.pages) {
        m_links.pages->StartPage(m_current_window, read);
    } else {
        // Without a message window the page shows whole at once, as at text speed 9, which
        // also starts the auto delay.
        m_options[kOptAutoTime] = static_cast<int32_t>(engine::Now());
    }
    if (IsSkipping() && m_links.pages) m_links.pages->CompletePage(m_current_window);
    if (wait_tag && m_links.read_pages) m_links.read_pages->MarkPageRead();
}

// --- modes and input ---------------------------------------------------------------------

void CGameMain::SetSkip(bool on) {
    m_options[kOptSkipActive] = on ? 1 : 0;
    if (m_links.buttons) m_links.buttons->SkipChanged(on);
    SetFrameRate(on ? 0 : 30);
}

void CGameMain::SetAuto(bool on) {
    m_options[kOptAutoActive] = on ? 1 : 0;
    if (on) m_options[kOptAutoTime] = static_cast<int32_t>(engine::Now());
    if (m_links.buttons) m_links.buttons->AutoChanged(on);
}

void CGameMain::ToggleSkip() {
    if (IsSkipping()) SetSkip(false);
    else m_options[kOptSkipRequested] = 1;
}

void CGameMain::ToggleAuto() {
    if (IsAuto()) SetAuto(false);
    else m_options[kOptAutoRequested] = 1;
}

void CGameMain::ToggleWindowHidden() {
    SetSkip(false);
    SetAuto(false);
    m_windows_hidden = !m_windows_hidden;
    if (m_links.pages) m_links.pages->SetPlayerHidden(m_windows_hidden);
}

void CGameMain::Click(int a) {
    if (DialogOpen()) return;
    if (m_windows_hidden && a == 0) {
        ToggleWindowHidden();
        return;
    }
    if (BarOpen()) return;
    m_click_state = a == 1 ? ClickState::JustPressed : ClickState::Pending;
}

void CGameMain::RightClickAction() {
    if (DialogOpen()) return;
    if (m_windows_hidden) {
        ToggleWindowHidden();
        return;
    }
    if (BarOpen()) {
        if (engine::GetMousePos().y >= 32) {
            if (m_links.screens) m_links.screens->CloseMenu();
            return;
        }
    }
    switch (m_options[kOptRightClick]) {
    case 0: OpenSaveScreen(); break;
    case 1: ToggleSkip(); break;
    case 2: ToggleWindowHidden(); break;
    default: break;
    }
}

void CGameMain::OpenSaveScreen() {
    if (!IsRunning() || m_play_mode != kPlayNormal) return;
    if (m_movie_playing && m_movie.loop == 0) return;
    if (m_links.screens) m_links.screens->OpenSaveScreen();
}

int CGameMain::OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    CGameTask::OnWindowMessage(message, wParam, lParam);
    switch (message) {
    case platform::WM_LBUTTONDOWN:
        if (!DialogOpen() && !BarOpen()) {
            m_click_state = ClickState::JustPressed;
            SetSkip(false);
        }
        break;
    case platform::WM_RBUTTONUP:
        SetSkip(false);
        RightClickAction();
        break;
    case platform::WM_MOUSEMOVE: m_mouse_moved = true; break;
    case platform::WM_KEYDOWN:
        if (DialogOpen()) break;
        switch (wParam) {
        case platform::VK_LEFT: m_choice_step = 1; break;
        case platform::VK_RIGHT: m_choice_step = 2; break;
        case platform::VK_UP: m_choice_step = 3; break;
        case platform::VK_DOWN: m_choice_step = 4; break;
        default: break;
        }
        break;
    default: break;
    }
    return 0;
}

// --- hand-over ---------------------------------------------------------------------------

void CGameMain::HandOver(CGameTask& task, const std::function<void()>& begin) {
    task.SetOwner(this, &CGameMain::Resume);
    m_handing_over = true;
    m_resumed_in_hand_over = false;
    if (begin) begin();
    m_handing_over = false;
    if (m_resumed_in_hand_over) return;  // the task is done already: stay in the list
    if (IsRunning()) Finish();
}

void CGameMain::Resume() {
    // The save screen SaveRun opened is the only hand-over while its flag is set: it has closed.
    m_save_from_script = 0;
    if (m_handing_over) {
        m_resumed_in_hand_over = true;
        return;
    }
    Start(engine::kPriorityGame);
    // A task that ends in the same frame as the hand-over would find the interpreter still in
    // the list with its kill flag set, and the sweep would take it out for good.
    if (GetTaskContext().tasks && GetTaskContext().tasks->IsLinked(this)) SetKill(false);
    m_click_state = ClickState::None;
}

}  // namespace game
