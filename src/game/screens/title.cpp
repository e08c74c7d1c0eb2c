// The title screen: opening, the state machine of the menu and the player's input.
#include "game/screens/title.h"

#include <algorithm>

#include "base/log.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/task/app_services.h"

namespace game {
namespace {

const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CTitle::【タイトル】");
    return name;
}

constexpr const char* kEntryScript = "main.txt";
constexpr const char* kLogoMovie = "movie\\logo.mpg";
constexpr const char* kTitleMusic = "title.ogg";
constexpr int kMusicChannel = 0, kTitleChannel = 1;

// How long each fade of the title takes, in ms.
constexpr uint32_t kOpenFadeMs = 500, kBlackFadeMs = 200, kLogoFadeMs = 500, kTitleFadeMs = 2000, kRedrawFadeMs = 500,
                   kSubmenuFadeMs = 200;

// How many frames each item rises before it stands in place: the lower items start further
// down and arrive later. With the extras item the two last items make room for it.
constexpr float kRise[CTitle::kItemCount + 1] = {0, 15, 17, 19, 21, 15, 0, 0, 0, 0};
constexpr float kRiseWithExtras[CTitle::kItemCount + 1] = {0, 15, 17, 21, 23, 19, 0, 0, 0, 0};

}  // namespace

CTitle::CTitle(TitleHost& host) : CGameTask("CTitle", TaskName()), m_host(host) {
    SetCallback(0, &CTitle::Update);
    SetCallback(1, &CTitle::Draw);
    m_rows.resize(kRowCount + 1);
}

CTitle::~CTitle() = default;

float CTitle::GetRise(int item) const { return item >= 1 && item <= kItemCount ? m_rise[item] : 0.0f; }

void CTitle::Open(int type) {
    CancelWaits();
    Start(kPriority);
    // Opened in the frame a play ended, or the title itself finished: the task may still be in
    // the list with its kill flag set, and the sweep would take it out for good.
    if (GetTaskContext().tasks && GetTaskContext().tasks->IsLinked(this)) SetKill(false);
    m_step = kStepBlack;
    m_selected = kNone;
    m_last_item = kNone;
    m_submenu = 0;
    m_click = m_skip = 0;
    m_button_down = m_right_click = 0;
    m_hit_test = 1;
    m_turn = m_blink = 0;
    m_prompt = 0;
    m_movie = false;
    m_loaded_file.clear();
    m_extra = m_host.GetIntVariable("g_extra") == 1;
    LoadDefinitions();
    std::copy(std::begin(m_extra ? kRiseWithExtras : kRise), std::end(m_extra ? kRiseWithExtras : kRise),
              std::begin(m_rise));
    m_first_entry = type == kEntryStart ? 1 : 0;
    LoadPictures();
    LOG_INFO("screens", "title opened (entry %d%s)", type, m_extra ? ", with the extras" : "");
    switch (type) {
    case kEntryStart:
        // The background stays white until the title is shown; the opening begins on black.
        if (m_next.HasSurface()) m_next.Fill(0, 0, 0);
        FadeToNext(kOpenFadeMs);
        return;
    case kEntryMenu: m_step = kStepMenuEntry; break;
    case kEntryExtras:
        m_step = kStepMenuEntry;
        m_submenu = 1;
        break;
    default: m_step = kStepBlack; break;
    }
    LoadBackground();
}

void CTitle::CancelWaits() {
    // A fade or wait of an earlier opening must not resume the title in the middle of this one.
    for (CGameTask* task : {static_cast<CGameTask*>(&m_fade), static_cast<CGameTask*>(&m_wait)}) {
        task->SetOwnerObject(nullptr);
        task->SetCompletion({});
        if (task->IsRunning()) task->Finish();
    }
}

void CTitle::Resume() {
    if (m_handing_over) {
        m_resumed_in_hand_over = true;
        return;
    }
    Start(kPriority);
    if (GetTaskContext().tasks && GetTaskContext().tasks->IsLinked(this)) SetKill(false);
    // Clicks that went to the fade, the wait or the other screen are not the title's.
    m_button_down = m_right_click = 0;
}

bool CTitle::HandOver(const std::function<bool()>& open) {
    m_handing_over = true;
    m_resumed_in_hand_over = false;
    const bool opened = open();
    m_handing_over = false;
    if (!opened) return false;
    if (!m_resumed_in_hand_over) Finish();
    return true;
}

void CTitle::Update() {
    if (m_step < kStepShowTitle && m_click) {
        SkipOpening();
    } else {
        switch (m_step) {
        case kStepBlack:
            m_step = kStepLogo;
            if (m_next.HasSurface()) m_next.Fill(0, 0, 0);
            FadeToNext(kBlackFadeMs);
            break;
        case kStepLogo:
            m_step = kStepLogoWait;
            m_movie = m_host.IsMovieEnabled() && m_host.PlayMovie(kLogoMovie);
            if (!m_movie) {
                if (m_next.HasSurface()) {
                    m_next.Fill(0, 0, 0);
                    if (m_logo.HasSurface()) m_next.Blt(0, 0, m_logo.GetWidth(), m_logo.GetHeight(), &m_logo, 0, 0, 0);
                }
                FadeToNext(kLogoFadeMs);
            }
            break;
        case kStepLogoWait:
            if (!m_movie) {
                m_step = kStepShowTitle;
                m_wait.Begin(kLogoMs, this, &CTitle::Resume);
                Pause(true);
            } else if (!m_host.IsMoviePlaying()) {
                m_movie = false;
                m_step = kStepShowTitle;
            }
            break;
        case kStepShowTitle:
        case kStepMenuEntry: ShowTitle(m_step == kStepShowTitle ? kTitleFadeMs : kRedrawFadeMs); break;
        case kStepMenu: RunMenu(); break;
        case kStepLoadClosed:
            if (!m_loaded_file.empty()) {
                const std::string file = m_loaded_file;
                m_loaded_file.clear();
                StartPlay(file.c_str());
            } else {
                ShowTitle(kRedrawFadeMs);
            }
            break;
        case kStepConfig: ShowTitle(kRedrawFadeMs); break;
        default: break;
        }
    }
    m_click = 0;
    m_right_click = 0;
}

void CTitle::SkipOpening() {
    if (m_movie) {
        m_host.StopMovie();
        m_movie = false;
    }
    ShowTitle(kTitleFadeMs);
}

void CTitle::RunMenu() {
    const bool dialog = m_host.IsDialogShowing();
    if (m_hit_test && !dialog) HitTest();
    // A click that answers the confirmation dialog is the dialog's.
    if (dialog) return;
    if (m_click) {
        if (m_first_entry) {
            m_first_entry = 0;
            m_host.StopSystemSound(kMusicChannel, 0);
            m_host.PlaySystemSound(kTitleChannel, kTitleMusic, 1, 0);
        } else if (m_selected != kNone) {
            m_host.PlayClickSound();
            Act(m_selected);
        }
        return;
    }
    if (m_right_click && m_submenu) OpenSubmenu(false, kRedrawFadeMs);
}

void CTitle::Act(int item) {
    switch (item) {
    case kNewGame: StartPlay(nullptr); break;
    case kLoad:
        m_step = kStepLoadScreen;
        if (!HandOver([this] {
                return m_host.OpenLoadScreen(*this, [this](const std::string& file) {
                    m_loaded_file = file;
                    m_step = kStepLoadClosed;
                    Resume();
                });
            })) {
            LOG_WARN("screens", "title: the load screen did not open");
            m_step = kStepMenu;
        }
        break;
    case kOptions:
        m_step = kStepConfig;
        if (!HandOver([this] { return m_host.OpenConfig(*this, [this] { Resume(); }); })) {
            LOG_WARN("screens", "title: the options screen did not open");
            m_step = kStepMenu;
        }
        break;
    case kQuit: m_host.AskQuit(); break;
    case kExtras: OpenSubmenu(true, kSubmenuFadeMs); break;
    case kExtraMode0:
    case kExtraMode1:
    case kExtraMode2:
        // The music room plays its own tracks: the title's music stops first.
        if (item == kExtraMode2) m_host.StopSystemSound(kTitleChannel, 0);
        Finish();
        ReleasePictures();
        m_host.OpenGallery(item - kExtraMode0);
        break;
    case kBack: OpenSubmenu(false, kSubmenuFadeMs); break;
    default: break;
    }
}

void CTitle::StartPlay(const char* cp932_save_file) {
    m_step = kStepNewGame;
    m_host.StopSystemSound(kMusicChannel, 0);
    m_host.StopSystemSound(kTitleChannel, 0);
    m_host.StopMovie();
    m_movie = false;
    // Finished before the play starts, so that a play that ends at once can open the title again.
    Finish();
    ReleasePictures();
    m_host.StartGame(kEntryScript, cp932_save_file);
}

void CTitle::OpenSubmenu(bool open, uint32_t fade_ms) {
    m_submenu = open ? 1 : 0;
    // The item that opened or closed the submenu is not in the other menu; the mouse picks anew.
    m_selected = kNone;
    m_hit_test = 1;
    ShowTitle(fade_ms);
}

std::vector<int> CTitle::MenuOrder() const {
    if (m_submenu) return {kExtraMode0, kExtraMode1, kExtraMode2, kBack};
    if (m_extra) return {kNewGame, kLoad, kExtras, kOptions, kQuit};
    return {kNewGame, kLoad, kOptions, kQuit};
}

void CTitle::HitTest() {
    m_hit_test = 0;
    const engine::MousePos mouse = engine::GetMousePos();
    m_selected = kNone;
    for (int item : MenuOrder()) {
        const ScreenRow& row = m_rows[static_cast<size_t>(item)];
        if (row.IsInert()) continue;
        if (PointInRect(mouse.x, mouse.y, row.x, row.y, row.width, row.height)) m_selected = item;
    }
}

void CTitle::AddClickPoints(ClickPoints& out) const {
    if (!IsRunning() || m_step != kStepMenu || m_first_entry) return;
    for (int item : MenuOrder()) {
        if (static_cast<size_t>(item) >= m_rows.size()) continue;
        const ScreenRow& row = m_rows[static_cast<size_t>(item)];
        if (!row.IsInert()) AddCentre(out, row.x, row.y, row.width, row.height);
    }
}

void CTitle::SelectByKey(bool next) {
    const std::vector<int> order = MenuOrder();
    const auto at = std::find(order.begin(), order.end(), m_selected);
    if (at == order.end()) {
        m_selected = next ? order.front() : order.back();
        return;
    }
    const size_t i = static_cast<size_t>(at - order.begin());
    m_selected = order[next ? (i + 1) % order.size() : (i + order.size() - 1) % order.size()];
}

int CTitle::OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM) {
    using namespace platform;
    const bool dialog = m_host.IsDialogShowing();
    switch (message) {
    case WM_KEYDOWN:
        if (dialog) break;
        if (wParam == VK_RETURN) m_button_down = 1;
        if (m_step == kStepMenu && wParam == VK_LEFT) SelectByKey(false);
        if (m_step == kStepMenu && wParam == VK_RIGHT) SelectByKey(true);
        break;
    case WM_KEYUP:
        if (wParam == VK_RETURN && !dialog) {
            m_click = 1;
            m_button_down = 0;
        }
        break;
    case WM_LBUTTONUP:
        m_click = 1;
        m_button_down = 0;
        break;
    case WM_LBUTTONDOWN: m_button_down = 1; break;
    case WM_MOUSEMOVE: m_hit_test = 1; break;
    case WM_RBUTTONUP: m_right_click = 1; break;
    default: break;
    }
    return 0;  // the title only watches: the dialog and the bar see every message too
}

}  // namespace game
