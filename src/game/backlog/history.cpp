// The backlog screen: opening, the player's moves, closing.
#include "game/backlog/history.h"

#include <algorithm>

#include "base/log.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/task/app_services.h"

namespace game {
namespace {

const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CHistory::【履歴】");
    return name;
}

}  // namespace

CHistory::CHistory(const BacklogStore& store, CMessageText& text)
    : CGameTask("CHistory", TaskName()), m_store(store), m_text(text) {
    SetCallback(1, &CHistory::Frame);
}

CHistory::~CHistory() {
    // The fade must not call back into a screen that is gone.
    m_fade.ForgetOwner();
}

engine::CDirectDrawSurface* CHistory::BackBuffer() const {
    return engine::WithPixels(m_hooks.back_buffer ? m_hooks.back_buffer() : nullptr);
}

bool CHistory::CanOpen() const { return m_store.BacklogCount() > 0 && !m_showing; }

int CHistory::Open(void* owner, std::function<void()> completion) {
    if (!CanOpen()) return 0;
    engine::CDirectDrawSurface* back = BackBuffer();
    const engine::PixelFormatCode code = engine::FormatToMatch(back);
    if (!LoadPictures(code)) {
        LOG_WARN("backlog", "the backlog's surfaces cannot be made; not opened");
        Release();
        return 0;
    }
    SetOwnerObject(owner);
    if (completion) SetCompletion(std::move(completion));

    m_total = m_store.BacklogCount();
    m_position = m_total - 1;  // the newest page at the top
    m_layer_dirty = true;
    m_clicked = m_held = m_dragging = false;
    m_scroll = 0;
    m_entries.clear();

    // What lies under the backlog: the game as it stands without the button bar, or whatever
    // the screen shows when someone else opened the backlog.
    if (OwnerIsGame() && m_hooks.draw_game_screen) {
        m_hooks.draw_game_screen(m_capture, false);
    } else if (back) {
        m_capture.Blt(0, 0, m_capture.GetWidth(), m_capture.GetHeight(), back, 0, 0, 0);
    }
    if (m_hooks.pause_screens) m_hooks.pause_screens(true);

    m_state = kOpening;
    m_showing = true;
    SetKill(false);  // closed at once (Close) earlier in this frame, it is still linked
    Start(engine::kPriorityGame);
    return 1;
}

void CHistory::Close() {
    if (!m_showing) return;
    StopVoices();
    m_fade.ForgetOwner();
    if (m_fade.IsRunning()) m_fade.Finish();
    // The game is ending: its owner must not be brought back.
    Abandon();
    Release();
    m_state = kClosed;
    m_showing = false;
}

void CHistory::Wake() {
    Pause(false);
    // A fade that ends in the frame the screen paused itself would find it still linked with
    // its kill flag set, and the sweep would drop it for good.
    if (GetTaskContext().tasks && GetTaskContext().tasks->IsLinked(this)) SetKill(false);
}

void CHistory::Frame() {
    switch (m_state) {
    case kOpening: StartOpeningFade(); break;
    case kOpen: {
        const engine::MousePos mouse = engine::GetMousePos();
        HandleMouse(mouse.x, mouse.y);
        if (m_layer_dirty) RenderLayer();
        if (engine::CDirectDrawSurface* back = BackBuffer()) DrawScreen(*back);
        m_clicked = false;  // a click counts in the frame after it, once
        break;
    }
    case kClosing: StartClosingFade(); break;
    default:
        // Closed: control goes back to the owner.
        if (m_hooks.pause_screens) m_hooks.pause_screens(false);
        m_showing = false;
        Finish();
        Release();
        break;
    }
}

void CHistory::StartOpeningFade() {
    RenderLayer();
    DrawScreen(m_next);
    m_state = kOpen;
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!back) return;
    if (m_fade.Start(kFadeMs, back, &m_capture, &m_next, std::nullopt, [this] { Wake(); }) == 1) {
        Pause(true);  // until the fade has ended
    } else {
        back->Blt(0, 0, back->GetWidth(), back->GetHeight(), &m_next, 0, 0, 0);
    }
}

void CHistory::StartClosingFade() {
    StopVoices();
    m_state = kClosed;
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!OwnerIsGame() || !back || !m_hooks.draw_game_screen) return;
    // Fade from the backlog as it shows now to the game with its windows and buttons.
    m_capture.Blt(0, 0, m_capture.GetWidth(), m_capture.GetHeight(), back, 0, 0, 0);
    m_hooks.draw_game_screen(m_next, true);
    if (m_fade.Start(kFadeMs, back, &m_capture, &m_next, std::nullopt, [this] { Wake(); }) == 1) Pause(true);
}

void CHistory::StopVoices() {
    if (!m_hooks.stop_voice) return;
    for (int k = 0; k < BacklogStore::kVoiceSlots; ++k) m_hooks.stop_voice(kFirstVoiceChannel + k);
}

// --- the player's moves ------------------------------------------------------------------------

void CHistory::SetPosition(int position) {
    position = std::clamp(position, 0, m_total);
    if (position == m_position) return;
    m_position = position;
    m_layer_dirty = true;
}

void CHistory::WheelTowardPlayer() {
    if (m_state != kOpen) return;
    if (m_position >= m_total - 1) {
        StartClosing();
        return;
    }
    SetPosition(m_position + 1);
}

void CHistory::WheelAway() {
    if (m_state != kOpen) return;
    SetPosition(m_position - 1);
}

void CHistory::PageDown() {
    if (m_state != kOpen) return;
    const int next = m_position + 1;
    SetPosition(next);
    if (next > m_total - 1) StartClosing();
}

void CHistory::StartClosing() {
    if (m_state == kOpen) m_state = kClosing;
}

int CHistory::OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    switch (message) {
    case WM_LBUTTONDOWN:
        m_held = true;
        if (Accepting()) {
            const int x = LoWord(static_cast<std::uintptr_t>(lParam)), y = HiWord(static_cast<std::uintptr_t>(lParam));
            m_dragging = PointInRect(x, y, kTrackX, kTrackY + ThumbOffset(), kThumbW, kThumbH) != 0;
        }
        break;
    case WM_LBUTTONUP:
        m_held = m_dragging = false;
        if (Accepting()) m_clicked = true;
        break;
    case WM_RBUTTONUP:
        if (Accepting()) StartClosing();
        break;
    case WM_MOUSEWHEEL:
        if (!Accepting()) break;
        if (WheelDelta(wParam) < 0) WheelTowardPlayer();
        if (WheelDelta(wParam) > 0) WheelAway();
        break;
    case WM_KEYDOWN:
        if (!Accepting()) break;
        if (wParam == VK_NEXT) PageDown();
        if (wParam == VK_PRIOR) PageUp();
        break;
    default: break;
    }
    return 0;
}

}  // namespace game
