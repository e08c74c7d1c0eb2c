// The interpreter's choices: the start of the choice window, the frame's hover and pick, the
// drawing of the choice window and of the mask choice's over picture.
#include <algorithm>
#include <string>

#include "base/log.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "game/script/game_main.h"

namespace game {

// --- text choices -----------------------------------------------------------------------

StepCode CGameMain::StartChoice(bool special) {
    m_choices.SetSpecial(special);
    // The old choice page is emptied before the count is checked, so a start without used entries
    // leaves no earlier choice text behind.
    if (m_messages) m_messages->Text().ClearPage(m_messages->ChoicePage());
    if (m_choices.UsedCount() == 0) return StepCode::GoOn;
    if (m_messages) {
        // The page is laid out, hit and drawn with the current window's text settings.
        m_messages->ApplyWindowSettings(m_current_window);
        MessagePage& page = m_messages->ChoicePage();
        m_choices.BuildPage(m_messages->Text(), page);
        m_messages->Text().RenderPage(page, m_messages->ChoiceArea(), false, true);
    }
    // The position has to be set before ChoiceUnderMouse runs, because the hit test of a text
    // choice measures the mouse against it.
    PlaceChoiceWindow();
    m_choice_active = true;
    m_choices.SetHovered(ChoiceUnderMouse());
    const ChoiceHooks& h = m_choices.Hooks();
    if (m_options[kOptMouseToChoice] != 0 && h.warp_cursor)
        h.warp_cursor(Choices::kCursorHome.x, Choices::kCursorHome.y);
    // Skip is read here while it is still on; the Choice code returned below ends it. Any option
    // value other than 1 lets it be remembered.
    m_choices.SetResumeSkip(m_options[kOptSkipEndsAtChoice] != 1 && IsSkipping());
    // The chunk loop stops skip and auto on the code.
    if (m_play_mode == kPlayNormal && h.save_game) h.save_game("save_sel.sav");
    LOG_INFO("script", "choice shown: %d entries%s", m_choices.UsedCount(), special ? " (special list)" : "");
    return StepCode::Choice;
}

void CGameMain::PlaceChoiceWindow() {
    if (!m_messages) return;
    const MessagePage& current = m_messages->Page(m_current_window);
    m_choices.SetPosition({current.x, current.y});
    // The choice shows whole at once, so that a save made while it shows holds it shown.
    m_messages->Text().CompletePage(m_messages->ChoicePage());
}

// The special list is tested before the message windows are looked at, so it can be hovered
// without them, but not while a dialog is open. A text choice needs the windows, and an item
// number outside 0 to kSlots - 1 counts as no hit.
int CGameMain::ChoiceUnderMouse() {
    if (BarOpen()) return -1;
    const engine::MousePos mouse = engine::GetMousePos();
    if (m_choices.IsSpecial()) return DialogOpen() ? -1 : m_choices.SpecialHit(mouse.x, mouse.y);
    if (!m_messages) return -1;
    m_messages->ApplyWindowSettings(m_current_window);
    const ChoicePoint at = m_choices.GetPosition();
    const int item = m_messages->Text().HitItem(m_messages->ChoicePage(), mouse.x, mouse.y, at.x, at.y);
    return item >= 0 && item < Choices::kSlots ? item : -1;
}

// The conditions follow ChoiceUnderMouse, so that points are offered only where a hover could be
// found. Mask regions are added first and do not exclude the points of a choice active at the same
// time.
void CGameMain::AddClickPoints(ClickPoints& out) {
    if (!IsRunning() || BarOpen()) return;
    if (m_mask_choice_active) m_choices.AddRegionPoints(out);
    if (!m_choice_active) return;
    if (m_choices.IsSpecial()) {
        if (!DialogOpen()) m_choices.AddSpecialPoints(out);
        return;
    }
    if (!m_messages) return;
    m_messages->ApplyWindowSettings(m_current_window);
    const ChoicePoint at = m_choices.GetPosition();
    for (int slot = 0; slot < Choices::kSlots; ++slot)
        m_messages->Text().AddItemPoint(m_messages->ChoicePage(), slot, at.x, at.y, out);
}

// The mouse counts only after it has moved, so a resting pointer does not undo a choice made with
// the keys. When both happen in one frame, the key steps on from the slot just found under the
// mouse.
void CGameMain::HoverChoice() {
    if (m_mouse_moved) {
        m_mouse_moved = false;
        m_choices.SetHovered(ChoiceUnderMouse());
    }
    if (m_choice_step == 3 || m_choice_step == 4)
        m_choices.SetHovered(m_choices.StepKey(m_choices.GetHovered(), m_choice_step));
    // Cleared for every value, so one request moves the hover once.
    m_choice_step = 0;
}

bool CGameMain::JumpKeepingScript(const char* file, const char* label) {
    // Taken as a copy, since the jump may load another file and change the script's name.
    const std::string name = m_script.name();
    const int position = m_script.position();
    if (m_script.JumpToFileLabel(file, label)) return true;
    LOG_WARN("script", "the target %s %s cannot be reached", platform::Cp932ToUtf8(file).c_str(),
             platform::Cp932ToUtf8(label).c_str());
    // If the name is unchanged, the script is still the loaded one and nothing is reloaded.
    // Otherwise the old file is loaded first and its position set afterwards, so the position
    // applies to the right text.
    if (!CScriptParser::EqualsNoCase(name.c_str(), m_script.name())) {
        m_script.LoadScript(name.c_str());
        m_script.set_position(position);
    }
    return false;
}

void CGameMain::PickChoice() {
    const int slot = m_choices.GetHovered();
    // The range is checked before Entry is asked, as the hovered slot is -1 when nothing is under
    // the mouse.
    if (m_click_state != ClickState::Pending || slot < 0 || slot >= Choices::kSlots) return;
    const ChoiceEntry& e = m_choices.Entry(slot);
    if (!e.used) return;
    const ChoiceHooks& h = m_choices.Hooks();
    if (h.mark_choice_seen) h.mark_choice_seen(e.index);
    if (!JumpKeepingScript(e.file, e.label)) return;
    LOG_INFO("script", "choice taken: %d %s", slot, platform::Cp932ToUtf8(e.text).c_str());
    m_choice_active = false;
    m_choices.ReleaseSpecialPictures();
    m_window_text[m_current_window] = false;
    if (m_links.pages) m_links.pages->ClearPage(m_current_window);
    if (m_messages) {
        // The page goes to the hook before ClearPage empties it.
        if (h.record_page) h.record_page(m_messages->ChoicePage());
        m_messages->Text().ClearPage(m_messages->ChoicePage());
    }
    if (m_choices.GetResumeSkip()) {
        // The rules of the skip request: the script runs, the page was read (or unread text
        // may be skipped), and nothing holds the script.
        if (IsRunning() && (m_page_read || m_options[kOptSkipUnread] == 1) && !ChoiceOrBarPresent()) SetSkip(true);
        // Dropped even when skip did not come on, so the remembered skip is used for one pick at
        // most.
        m_choices.SetResumeSkip(false);
    }
}

// The fade value is the distance still to go: with fade 55 a window being shown has alpha 200 and
// one being hidden has 55. At fade 0 these end at 255 and 0. Without message windows the answer is
// 255.
int CGameMain::WindowAlphaNow(int window) const {
    if (!m_messages) return 255;
    const WindowSettings& s = m_messages->Page(window).settings;
    const bool shown = !s.hidden && !m_messages->IsPlayerHidden();
    if (s.fade > 0) return std::clamp(shown ? 255 - s.fade : s.fade, 0, 255);
    return shown ? 255 : 0;
}

void CGameMain::DrawChoices(engine::CDirectDrawSurface& target) {
    if (!m_choice_active || !m_messages) return;
    if (m_choices.IsSpecial()) {
        const bool held = m_click_state == ClickState::Held || m_click_state == ClickState::JustPressed;
        m_choices.DrawSpecial(target, m_messages->Text(), WindowAlphaNow(0), held);
        return;
    }
    const ChoicePoint at = m_choices.GetPosition();
    const int hovered = m_choices.GetHovered();
    if (hovered >= 0 && !m_windows_hidden) {
        const WindowSettings& s = m_messages->Page(0).settings;
        // With at.y 400, home_y 20, row 2 and size 24 the bar starts at 468 plus twice kRowGap
        // plus kHoverBarDy. It is drawn before the page, so the text lies over it.
        const int y = at.y + s.home_y + m_choices.RowOf(hovered) * (s.size + Choices::kRowGap) + Choices::kHoverBarDy;
        target.ColorBlendRect(at.x + s.home_x, y, Choices::kHoverBarW, s.size, Choices::kHoverBarAlpha, 255, 255, 255);
    }
    // While the player hides the windows, the choice fades with the current window instead of
    // vanishing at once.
    const int alpha = m_windows_hidden ? WindowAlphaNow(m_current_window) : 255;
    m_messages->ApplyWindowSettings(m_current_window);
    m_messages->Text().DrawPage(m_messages->ChoicePage(), target, at.x, at.y - 2, m_messages->ChoiceArea(), alpha);
}

// --- mask choices -----------------------------------------------------------------------

void CGameMain::PickMaskRegion() {
    if (m_click_state != ClickState::Pending) return;
    const engine::MousePos mouse = engine::GetMousePos();
    const int region = m_choices.RegionAt(mouse.x, mouse.y);
    if (region < 0) return;
    const MaskRegion& r = m_choices.Region(region);
    // The flag and the pictures are given up only after the jump has succeeded, so the regions can
    // still be picked after a failed one.
    if (!JumpKeepingScript(r.file, r.label)) return;
    LOG_INFO("script", "mask region taken: %d", region);
    m_mask_choice_active = false;
    m_choices.ReleaseMaskPictures();
}

// The pictures are loaded anew for each mask choice because PickMaskRegion releases them after a
// pick.
void CGameMain::StartMaskChoice() {
    m_mask_choice_active = true;
    m_choices.ReloadMaskPictures();
}

// The region is looked up from the mouse at each draw; unlike the text choices, no hovered region
// is remembered between frames.
void CGameMain::DrawMaskChoice(engine::CDirectDrawSurface& target) {
    if (!m_mask_choice_active) return;
    const engine::MousePos mouse = engine::GetMousePos();
    m_choices.DrawMaskHover(target, mouse.x, mouse.y);
}

}  // namespace game
