// The options screen.
#include "game/screens/config.h"

#include <algorithm>

#include "base/log.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/screens/menu_pictures.h"
#include "game/screens/yes_no_manager.h"

namespace game {
namespace {

// Runs the options screen as a task with two callbacks: Input finds the row under the mouse, and
// Frame acts on clicks, draws and carries the screen from opening to closed. Open takes a working
// copy of the option block; clicks change that copy, and Apply writes its edited entries back to
// the live block. The window message handler only notes a click or a wish to close, which Frame
// takes up later. The restore and title questions share one dialog, so each has its own pending
// flag, and rows do not react while the dialog shows.
const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CConfig::【コンフィグ】");
    return name;
}

constexpr int kScreenW = 800, kScreenH = 600;

// The controls of "system3-1.lib", in row order: each group of rows sets one option, the
// n-th row of the group to the n-th value.
struct Group {
    // A group covers as many consecutive rows as it has values. The ranges must not overlap, since
    // ControlOf takes the first group that matches.
    int first_row;
    CConfig::Control control;
    int option;
    std::initializer_list<int> values;
};
using C = CConfig::Control;
// clang-format off
//                     first row  control      option  values of its rows
const Group kGroups[] = {
    {1,  C::Bar,     13, {0, 2, 4, 6, 8}},             // text speed
    {6,  C::Bar,     14, {0, 2, 4, 6, 8}},             // auto wait after a voiced page
    {11, C::Switch,  7,  {1, 0}},                      // skipping passes unread text
    {13, C::Switch,  26, {0, 1}},                      // skipping ends at a choice
    {15, C::Switch,  5,  {1, 0}},                      // window, full screen
    {17, C::Switch,  6,  {0, 1}},                      // cut effects
    {19, C::Switch,  39, {1, 0}},                      // menu animation
    {21, C::Switch,  22, {1, 0}},                      // confirmations
    {23, C::Switch,  25, {1, 0}},                      // the mouse onto choices
    {25, C::Bar,     16, {0, 2, 4, 6, 8, 9}},          // BGM level
    {31, C::Bar,     18, {0, 2, 4, 6, 8, 9}},          // SE level
    {37, C::Bar,     27, {0, 2, 4, 6, 8, 9}},          // voice level 0
    {43, C::Bar,     28, {0, 2, 4, 6, 8, 9}},          // voice level 1
    {49, C::Switch,  3,  {0, 1, 2}},                   // right-button action
    {52, C::Bar,     38, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},   // window opacity
};
// clang-format on

}  // namespace

CConfig::RowControl CConfig::ControlOf(int row) {
    switch (row) {
    case kRowRestore: return {Control::Restore, -1, 0};
    case kRowTitle: return {Control::Title, -1, 0};
    case kRowQuit: return {Control::Quit, -1, 0};
    case kRowClose: return {Control::Close, -1, 0};
    default: break;
    }
    for (const Group& g : kGroups) {
        const int n = row - g.first_row;
        // Row 27 falls in the group that starts at 25: n is 2, so the row sets option 16 to its
        // third value, 4.
        if (n >= 0 && n < static_cast<int>(g.values.size())) return {g.control, g.option, *(g.values.begin() + n)};
    }
    return {};
}

CConfig::CConfig(ConfigHost& host, CYesNoManager& dialog)
    : CGameTask("CConfig", TaskName()), m_host(host), m_dialog(dialog) {
    SetCallback(0, &CConfig::Input);
    SetCallback(1, &CConfig::Frame);
}

// The fade works with this task and its surfaces. As a member declared before the surfaces it is
// destroyed after them, so it has to be stopped here.
CConfig::~CConfig() { m_fade.Cancel(); }

engine::CDirectDrawSurface* CConfig::BackBuffer() const { return engine::WithPixels(m_host.BackBuffer()); }

bool CConfig::DialogShowing() const { return m_dialog.IsShowing() != 0; }

// Without the null test, a screen opened with a null owner would count as opened from the game
// whenever there is no interpreter.
bool CConfig::OwnerIsGame() const { return m_host.GameMain() != nullptr && GetOwner() == m_host.GameMain(); }

int CConfig::Open(void* owner, std::function<void()> completion) {
    if (m_showing) return 0;
    engine::CDirectDrawSurface* back = BackBuffer();
    const engine::PixelFormatCode code = engine::FormatToMatch(back);
    SetOwnerObject(owner);
    if (completion) SetCompletion(std::move(completion));

    const auto options = m_host.Options();
    std::copy(options.begin(), options.end(), m_working.begin());
    const auto initial = m_host.InitialOptions();
    std::copy(initial.begin(), initial.end(), m_initial.begin());
    m_state = kOpening;
    m_hovered = 0;
    m_button_down = m_restore_pending = m_title_asked = false;
    // The table has an entry for each row index up to kRowCount even when the file cannot be read,
    // so the loops over rows can index it without a size check.
    m_rows = ReadMenuRows(m_host.Reader(), "system3-1.lib", kRowCount);
    LoadPictures(code);
    // Has to follow LoadPictures, which makes m_background. During play the scene is drawn afresh;
    // otherwise the back buffer's present content serves as the background.
    if (OwnerIsGame()) {
        m_host.DrawGameScreen(m_background);
    } else if (back && m_background.HasSurface()) {
        m_background.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
    }
    m_host.SetWeatherAnimating(false);

    m_showing = true;
    SetKill(false);
    Start(kPriority);
    return 1;
}

void CConfig::Close() {
    if (!m_showing) return;
    // The fade must stop before Release frees the surfaces it uses.
    m_fade.Cancel();
    Abandon();
    Release();
    m_host.WriteOptions();
    m_state = kClosed;
    m_showing = false;
}

bool CConfig::LoadPictures(engine::PixelFormatCode code) {
    // Missing pictures are logged by the resource layer; the screen shows without them.
    LoadMenuPicture(m_frame, "system.bmp", code);
    LoadMenuPicture(m_parts, "system_parts.bmp", code);
    m_layer.Load(code);
    const bool ok = CreateMenuSurface(m_background, kScreenW, kScreenH, code) &&
                    CreateMenuSurface(m_work, kScreenW, kScreenH, code) &&
                    CreateMenuSurface(m_from, kScreenW, kScreenH, code);
    if (!ok) LOG_WARN("screens", "the options screen's surfaces cannot be made");
    return ok;
}

void CConfig::Release() {
    for (engine::CDirectDrawSurface* s : {&m_frame, &m_parts, &m_background, &m_work, &m_from}) s->Release();
    m_layer.Release();
}

void CConfig::Apply() {
    // This is the live block. Entries 0 to 2, 19 and 20 are not edited here, so they keep whatever
    // was written to them while the screen was open.
    auto options = m_host.Options();
    for (int i = 0; i < kMenuOptionCount; ++i)
        if (IsEdited(i)) options[static_cast<size_t>(i)] = m_working[static_cast<size_t>(i)];
    m_host.SetWindowed(options[kOptWindowed] == 1);
    m_host.ApplyVolumes();
}

// --- input -------------------------------------------------------------------------------------

int CConfig::OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    switch (message) {
    case WM_LBUTTONDOWN: m_button_down = true; break;
    case WM_LBUTTONUP:
        m_button_down = false;
        // A click counts at the button's release. One that lands while the dialog shows is not
        // noted, so it cannot also hit a row underneath.
        if (!DialogShowing()) m_click = 1;
        break;
    case WM_RBUTTONUP:
        if (!DialogShowing() && m_state == kRunning) m_state = kClosing;
        break;
    default: break;
    }
    return CGameTask::OnWindowMessage(message, wParam, lParam);
}

void CConfig::Input() {
    // A return to the title asked from here: the play ends once the player has said yes.
    if (m_title_asked && !DialogShowing()) {
        // Leaves only from kRunning, so a close already under way is not turned into a return to
        // the title.
        if (m_dialog.GetAnswer() == CYesNoManager::kYes && m_state == kRunning) m_state = kLeaving;
        // The answer is cleared so that the next question does not read this one's.
        m_dialog.ResetAnswer();
        m_title_asked = false;
    }
    // Returns before m_hovered is reset, so the row that raised the question stays hovered behind
    // the dialog.
    if (DialogShowing()) return;
    const engine::MousePos mouse = engine::GetMousePos();
    m_hovered = 0;
    // The loop does not stop at the first hit: where rows overlap, the one with the highest number
    // wins.
    for (int row = 1; row <= kRowCount; ++row)
        if (m_rows[static_cast<size_t>(row)].Contains(mouse.x, mouse.y)) m_hovered = row;
}

void CConfig::AddClickPoints(ClickPoints& out) const {
    if (m_state != kRunning || !IsRunning() || DialogShowing()) return;
    for (int row = 1; row <= kRowCount && static_cast<size_t>(row) < m_rows.size(); ++row) {
        const MenuRow& r = m_rows[static_cast<size_t>(row)];
        if (ControlOf(row).control != Control::None) AddCentre(out, r.x, r.y, r.width, r.height);
    }
}

void CConfig::React() {
    const RowControl c = ControlOf(m_hovered);
    switch (c.control) {
    case Control::Bar:
    case Control::Switch: m_working[static_cast<size_t>(c.option)] = c.value; break;
    case Control::Restore:
        // Only asks; Frame restores the values once the dialog has been answered.
        m_restore_pending = true;
        m_dialog.Ask(kAskRestoreOptions);
        break;
    case Control::Title:
        if (OwnerIsGame()) {
            m_title_asked = true;
            m_dialog.Ask(kAskReturnToTitle);
        } else {
            m_state = kClosing;
        }
        break;
    case Control::Quit: m_host.RequestQuit(); break;
    case Control::Close: m_state = kClosing; break;
    case Control::None: break;
    }
    Apply();
}

// --- pass 1 ------------------------------------------------------------------------------------

int CConfig::LookOf(int row) const {
    const RowControl c = ControlOf(row);
    const int hover = m_hovered != row ? MenuRow::kNormal : m_button_down ? MenuRow::kPressed : MenuRow::kHover;
    // A bar lights each step up to its value: with the option at 4, the steps 0, 2 and 4 show
    // kHover, while 6 and 8 follow the mouse. A value between steps, such as 5, lights the same
    // three.
    if (c.control == Control::Bar && c.value <= m_working[static_cast<size_t>(c.option)]) return MenuRow::kHover;
    if (c.control == Control::Switch && c.value == m_working[static_cast<size_t>(c.option)]) return MenuRow::kPressed;
    return hover;
}

void CConfig::DrawScreen(engine::CDirectDrawSurface& target, bool animate) {
    if (!target.HasSurface()) return;
    // Reads the working copy, so switching the animation off takes effect in the same frame as the
    // click.
    m_layer.DrawOver(target, m_background, animate && m_working[kOptAnimation] == 1);
    if (m_frame.HasSurface()) target.InnerAlphaBlt(0, 0, m_frame.GetWidth(), m_frame.GetHeight(), &m_frame, 0, 0);
    if (m_parts.HasSurface()) {
        for (int row = 1; row <= kRowCount; ++row) {
            const MenuRow& r = m_rows[static_cast<size_t>(row)];
            // Rows the definition file does not hold have zero size and are skipped.
            if (r.width <= 0 || r.height <= 0) continue;
            const int look = LookOf(row);
            target.InnerAlphaBlt(r.x, r.y, r.width, r.height, &m_parts, r.source_x[look], r.source_y[look]);
        }
    }
    target.AddDirtyRect(0, 0, kScreenW, kScreenH);
}

void CConfig::Frame() {
    engine::CDirectDrawSurface* back = BackBuffer();
    switch (m_state) {
    case kOpening:
        DrawScreen(m_work, false);
        // Captures the old screen before the fade starts to draw over the back buffer.
        if (back && m_from.HasSurface()) m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
        m_state = kRunning;
        m_fade.Run(*this, back, m_from, m_work);
        m_host.PauseScreens(true);
        break;
    case kRunning:
        // The restore button's question, once answered: yes brings the initial values back.
        if (m_restore_pending && !DialogShowing()) {
            if (m_dialog.GetAnswer() == CYesNoManager::kYes) {
                for (int i = 0; i < kMenuOptionCount; ++i)
                    if (IsEdited(i)) m_working[static_cast<size_t>(i)] = m_initial[static_cast<size_t>(i)];
                Apply();
            }
            m_dialog.ResetAnswer();
            m_restore_pending = false;
        }
        if (m_click && !DialogShowing() && m_hovered != 0) React();
        else if (m_click && !DialogShowing()) Apply();
        // Cleared even when the click was not used, so it cannot act later, once a dialog has
        // closed.
        m_click = 0;
        // React may just have set kClosing. The back buffer then keeps the last drawn screen,
        // which the closing step copies as the start of its fade.
        if (back && m_state == kRunning) DrawScreen(*back, true);
        break;
    case kLeaving:
        // The game ends under the screen; it goes with it, without bringing the game back.
        m_state = kRunning;
        m_host.LeavePlay();
        Close();
        break;
    case kClosing:
        m_host.SetWeatherAnimating(true);
        // The final cleanup waits for a later Frame call in the default branch, so the surfaces
        // stay alive for the fade started here.
        m_state = kClosed;
        if (OwnerIsGame() && back) {
            m_from.Blt(0, 0, kScreenW, kScreenH, back, 0, 0, 0);
            m_host.DrawGameScreen(m_work);
            m_fade.Run(*this, back, m_from, m_work);
        }
        break;
    default:
        m_host.WriteOptions();
        m_host.MenuClosed();
        m_host.PauseScreens(false);
        m_showing = false;
        Finish();
        Release();
        break;
    }
}

}  // namespace game
