// The system buttons: input, the frame step and the drawing.
#include "game/screens/system_button_manager.h"

#include <cstring>

#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/task/app_services.h"
#include "game/task/key_config.h"

namespace game {
namespace {

// Turns mouse and Return key messages into button commands and draws the buttons each frame.
// HandleMessage only records the press states and the button under a press; Update turns a press
// and release into a pending name and runs its command, and Draw moves a dragged button, paints
// the looks and then ages the press states. Update therefore has to see a state before Draw ages
// it. Hit testing and drawing share the same rules for position and visibility, so a button is hit
// where it appears.
const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CSystemButtonManager::【システムボタンを管理】");
    return name;
}

// Held in CP932 because LookToDraw compares them with button names, which keep the bytes of the
// button file.
struct Names {
    std::string automatic = platform::Utf8ToCp932("オート");
    std::string skip = platform::Utf8ToCp932("スキップ");
    std::string backlog = platform::Utf8ToCp932("バックログ");
};
const Names& N() {
    static const Names n;
    return n;
}

}  // namespace

CSystemButtonManager::CSystemButtonManager()
    : CGameTask("CSystemButtonManager", TaskName()),
      m_consumer(*this, "CSystemButtonManager",
                 [this](uint32_t m, platform::WPARAM w, platform::LPARAM l) { return HandleMessage(m, w, l); }) {
    SetCallback(0, &CSystemButtonManager::Update);
    SetCallback(1, &CSystemButtonManager::Draw);
}

CSystemButtonManager::~CSystemButtonManager() = default;

// Draw paints on this surface in later frames, so it must outlive its use here; with null, Draw
// paints nothing but still ages the press states.
int CSystemButtonManager::Start(engine::CDirectDrawSurface* target) {
    m_target = target;
    const int result = CGameTask::Start(kPriority);
    m_consumer.Hook();
    return result;
}

// Maps the k-th absolute button, in file order, to its index among all buttons: if buttons 0 and 3
// are absolute, k = 1 gives 3. Any k outside the list gives -1, which the callers treat as no
// button.
int CSystemButtonManager::GetAbsoluteButton(int k) const {
    if (k < 0 || k >= m_absolute_count) return -1;
    return m_absolute[k];
}

void CSystemButtonManager::SetVisible(int k, int flag) {
    const int i = GetAbsoluteButton(k);
    if (i >= 0) m_buttons[static_cast<size_t>(i)].visible = flag;
}

int CSystemButtonManager::IsVisible(int k) const {
    const int i = GetAbsoluteButton(k);
    return i >= 0 ? m_buttons[static_cast<size_t>(i)].visible : 0;
}

// Moves the normal look only. That is enough for drawing and clicking, since both take the place
// from the normal look, and the buttons placed on this one follow.
void CSystemButtonManager::SetPosition(int k, int x, int y) {
    const int i = GetAbsoluteButton(k);
    if (i < 0) return;
    SystemButtonLook& look = m_buttons[static_cast<size_t>(i)].looks[SystemButton::kNormal];
    look.x = x;
    look.y = y;
}

void CSystemButtonManager::SetCaption(const char* title, const char* date) {
    // At most 63 bytes of title and 255 of date are kept, and null becomes an empty text.
    m_title.assign(title ? title : "", title ? strnlen(title, 63) : 0);
    m_date.assign(date ? date : "", date ? strnlen(date, 255) : 0);
}

bool CSystemButtonManager::IsAutoAllowed() const { return !Ask(m_hooks.choice_showing); }

bool CSystemButtonManager::IsUnused(int index) const {
    const SystemButton& b = m_buttons[static_cast<size_t>(index)];
    return index == kUnusedButton || b.parent == kUnusedButton;
}

// A child follows its parent's flag and its own is ignored, so SetVisible on an absolute button
// shows or hides its children too.
bool CSystemButtonManager::IsButtonVisible(int index) const {
    const SystemButton& b = m_buttons[static_cast<size_t>(index)];
    if (b.parent >= 0) return m_buttons[static_cast<size_t>(b.parent)].visible != 0;
    return b.visible != 0;
}

// A child's place is relative to the same look of its parent: (10, 5) on a parent at (200, 400)
// gives (210, 405). Only one level is added; a parent's own parent does not count.
void CSystemButtonManager::LookPosition(int index, int look, int& x, int& y) const {
    const SystemButton& b = m_buttons[static_cast<size_t>(index)];
    x = b.looks[look].x;
    y = b.looks[look].y;
    if (b.parent >= 0) {
        const SystemButtonLook& p = m_buttons[static_cast<size_t>(b.parent)].looks[look];
        x += p.x;
        y += p.y;
    }
}

bool CSystemButtonManager::Reacts(int index) const {
    return !IsUnused(index) && IsButtonVisible(index) && m_buttons[static_cast<size_t>(index)].clickable;
}

int CSystemButtonManager::HitTest(int x, int y) const {
    if (Ask(m_hooks.dialog_showing)) return -1;
    // Runs from last to first because Draw paints in ascending order: where buttons overlap, the
    // one painted on top is hit.
    for (int i = GetButtonCount() - 1; i >= 0; --i) {
        if (!Reacts(i)) continue;
        const SystemButtonLook& look = m_buttons[static_cast<size_t>(i)].looks[SystemButton::kNormal];
        int lx, ly;
        LookPosition(i, SystemButton::kNormal, lx, ly);
        if (PointInRect(x, y, lx, ly, look.width, look.height)) return i;
    }
    return -1;
}

void CSystemButtonManager::AddClickPoints(ClickPoints& out) const {
    if (!IsRunning() || Ask(m_hooks.dialog_showing)) return;
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (!Reacts(i)) continue;
        const SystemButtonLook& look = m_buttons[static_cast<size_t>(i)].looks[SystemButton::kNormal];
        int x, y;
        LookPosition(i, SystemButton::kNormal, x, y);
        AddCentre(out, x, y, look.width, look.height);
    }
}

// --- window messages -----------------------------------------------------------------------

int CSystemButtonManager::OnWindowMessage(uint32_t, platform::WPARAM, platform::LPARAM) {
    // The consuming listener handles every message, the click detection included.
    return 0;
}

int CSystemButtonManager::HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    int consumed = 0;
    switch (message) {
    case WM_LBUTTONDOWN: {
        const engine::MousePos mouse = engine::GetMousePos();
        // Tested here as well as in Update, so a press and release that both arrive between two
        // frames still know their button.
        m_hovered = HitTest(mouse.x, mouse.y);
        m_left = kPressed;
        // A press on a button is the bar's; the play underneath must not advance on it.
        consumed = m_hovered >= 0 ? 1 : 0;
        break;
    }
    case WM_LBUTTONUP:
        m_left = kReleased;
        // m_hovered still names the pressed button until Update clears it, so the release is
        // consumed even when the mouse has left that button.
        consumed = m_hovered >= 0 ? 1 : 0;
        break;
    case WM_KEYDOWN:
        // Return acts as the left button at the mouse position, but is never consumed; Update
        // finds the button under it.
        if (wParam == VK_RETURN) m_left = kPressed;
        break;
    case WM_KEYUP:
        if (wParam == VK_RETURN) m_left = kReleased;
        break;
    case WM_RBUTTONDOWN: m_right = kPressed; break;
    case WM_RBUTTONUP: m_right = kReleased; break;
    default: break;
    }
    if (consumed) return 1;
    CGameTask::OnWindowMessage(message, wParam, lParam);
    return 0;
}

// --- the frame -----------------------------------------------------------------------------

void CSystemButtonManager::Update() {
    const engine::MousePos mouse = engine::GetMousePos();
    const bool dialog = Ask(m_hooks.dialog_showing);
    if (m_left == kPressed) {
        m_hovered = dialog ? -1 : HitTest(mouse.x, mouse.y);
        // The starting point from which Draw measures a drag.
        m_last_x = mouse.x;
        m_last_y = mouse.y;
    }
    if (m_left == kReleased) {
        // Only a press and a release on the same button make a click.
        if (m_hovered >= 0 && HitTest(mouse.x, mouse.y) == m_hovered) {
            if (!m_pending.empty()) {
                m_pending.clear();
            } else if (!dialog) {
                const SystemButton& b = m_buttons[static_cast<size_t>(m_hovered)];
                const bool menu_child = b.parent == 0;
                // The children of button 0 give no command while the menu is open or the window is
                // hidden; other buttons still do.
                if (!(menu_child && (Ask(m_hooks.menu_open) || Ask(m_hooks.window_hidden)))) m_pending = b.name;
            }
        }
        m_hovered = -1;
    }
    if (!m_pending.empty()) {
        // Emptied before the command runs, so the name is used once and whatever the command calls
        // finds nothing pending.
        const std::string name = std::move(m_pending);
        m_pending.clear();
        m_hovered = -1;
        const int command = CKeyConfig::CommandFromName(name);
        if (command != 0 && m_hooks.run_command) m_hooks.run_command(command);
    }
}

// Later tests override earlier ones, so their order is the priority. A hovered skip button starts
// as kHover, becomes kDisabled while a choice shows, and ends as kNormal if it is a child of
// button 0 and the menu is open. Returns -1 when the button must not be drawn.
int CSystemButtonManager::LookToDraw(int index, int under_mouse) const {
    const SystemButton& b = m_buttons[static_cast<size_t>(index)];
    int f;
    if (!b.clickable) {
        f = SystemButton::kDisabled;
    } else if (index == under_mouse) {
        // m_hovered keeps the button where the press began, so sliding onto another button while
        // holding shows that one as hovered, not pressed.
        const bool pressing = index == m_hovered && (m_left == kPressed || m_left == kHeld);
        f = pressing ? SystemButton::kPressed : SystemButton::kHover;
    } else {
        f = SystemButton::kNormal;
    }
    const bool choice = Ask(m_hooks.choice_showing);
    if (N().automatic == b.name) {
        if (choice) f = SystemButton::kDisabled;
        else if (m_auto_look) f = SystemButton::kPressed;
    }
    if (N().skip == b.name) {
        if (m_skip_look) f = SystemButton::kPressed;
        if (Ask(m_hooks.text_unread) && !Ask(m_hooks.skip_unread_allowed)) f = SystemButton::kDisabled;
        if (choice) f = SystemButton::kDisabled;
    }
    if (N().backlog == b.name && Ask(m_hooks.backlog_empty)) f = SystemButton::kDisabled;
    if (b.parent == 0) {
        if (Ask(m_hooks.window_hidden)) return -1;
        if (Ask(m_hooks.menu_open)) f = SystemButton::kNormal;
    }
    return f;
}

void CSystemButtonManager::DrawLook(const SystemButton&, const SystemButtonLook& look, int x, int y) {
    // A look may name a picture that is not in the list, or one that failed to load and stayed
    // empty; either draws nothing.
    if (look.picture < 0 || look.picture >= GetPictureCount()) return;
    engine::CDirectDrawSurface* picture = m_pictures[static_cast<size_t>(look.picture)].get();
    if (!picture->HasSurface() || look.width <= 0 || look.height <= 0) return;
    m_target->StretchAlphaBlt(x, y, look.width, look.height, picture, look.source_x, look.source_y, look.width,
                              look.height, 255, 0);
    // The dirty rectangle takes right and bottom edges, not a size: x = 100 with width 40 marks
    // 100 to 140.
    m_target->AddDirtyRect(x, y, x + look.width, y + look.height);
}

void CSystemButtonManager::Draw() {
    const engine::MousePos mouse = engine::GetMousePos();
    // Dragging moves looks 0 to 3; the buttons placed on a dragged button follow, their
    // positions being relative to it.
    if (m_left == kHeld && m_hovered >= 0 && m_buttons[static_cast<size_t>(m_hovered)].draggable) {
        // The step since the last frame, not since the press; m_last_x and m_last_y move along
        // below, otherwise the same distance would be added again every frame.
        const int dx = mouse.x - m_last_x, dy = mouse.y - m_last_y;
        SystemButton& b = m_buttons[static_cast<size_t>(m_hovered)];
        for (int look = SystemButton::kNormal; look <= SystemButton::kDisabled; ++look) {
            b.looks[look].x += dx;
            b.looks[look].y += dy;
        }
        m_last_x = mouse.x;
        m_last_y = mouse.y;
    }
    if (m_target && m_target->HasSurface()) {
        // Tested after the drag has moved the button, so the hover look matches the new place.
        const int under_mouse = HitTest(mouse.x, mouse.y);
        for (int i = 0; i < GetButtonCount(); ++i) {
            if (IsUnused(i) || !IsButtonVisible(i)) continue;
            const int f = LookToDraw(i, under_mouse);
            if (f < 0) continue;
            int x, y;
            // The place comes from the normal look whichever look is painted, so hovering or
            // pressing changes the picture without shifting it away from its hit area.
            LookPosition(i, SystemButton::kNormal, x, y);
            const SystemButton& b = m_buttons[static_cast<size_t>(i)];
            DrawLook(b, b.looks[f], x, y);
        }
        // Painted after all buttons so that none covers the caption, which has a position of its
        // own.
        if (under_mouse >= 0) {
            int x, y;
            LookPosition(under_mouse, SystemButton::kCaption, x, y);
            const SystemButton& b = m_buttons[static_cast<size_t>(under_mouse)];
            DrawLook(b, b.looks[SystemButton::kCaption], x, y);
        }
    }
    // Pressed and released each last until the end of one Draw. A press becomes held here, which
    // is what starts dragging, and a release becomes idle, so Update handles one click once. This
    // runs even without a target.
    if (m_left == kReleased) m_left = kIdle;
    else if (m_left == kPressed) m_left = kHeld;
    if (m_right == kReleased) m_right = kIdle;
    else if (m_right == kPressed) m_right = kHeld;
}

}  // namespace game
