// The confirmation dialog.
#include "game/screens/yes_no_manager.h"

#include <algorithm>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/task/app_services.h"

namespace game {
namespace {

const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CYesNoManager::【YESNOを管理】");
    return name;
}

constexpr const char* kPartsPicture = "dlg_parts.bmp";
// clang-format off
constexpr const char* kPictures[kYesNoKindCount] = {
    "dlg_end.bmp",   "dlg_end.bmp",    "dlg_title.bmp",  "dlg_scene.bmp",   "dlg_end.bmp",       "dlg_load.bmp",
    "dlg_save.bmp",  "dlg_update.bmp", "dlg_delete.bmp", "dlg_defulte.bmp", "sys_def_base1.bmp",
};
// clang-format on

bool IsInputMessage(uint32_t message) {
    using namespace platform;
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL: return true;
    default: return false;
    }
}

}  // namespace

CYesNoManager::CYesNoManager()
    : CGameTask("CYesNoManager", TaskName()),
      m_consumer(*this, "CYesNoManager",
                 [this](uint32_t m, platform::WPARAM w, platform::LPARAM l) { return HandleMessage(m, w, l); }) {
    SetCallback(1, &CYesNoManager::Draw);
    SetLayout();
}

CYesNoManager::~CYesNoManager() = default;

const char* CYesNoManager::PictureOf(int kind) {
    if (kind < 0 || kind >= kYesNoKindCount) return nullptr;
    return kPictures[kind];
}

void CYesNoManager::SetLayout() {
    // Every question uses the same layout: yes on the left, no on the right, the middle slot off.
    // The third look is never drawn and stays unset.
    // clang-format off
    //                      enabled  w   h   normal  hover   third  position
    m_buttons[kButtonYes] = {1,      88, 45, 0, 0,   0, 45,  0, 0,  44, 167};
    m_buttons[kButtonMiddle] = {0,   0,  0,  0, 0,   0, 0,   0, 0,  0, 0};
    m_buttons[kButtonNo] = {1,       88, 45, 88, 0,  88, 45, 0, 0,  171, 167};
    // clang-format on
}

int CYesNoManager::Ask(int kind) {
    if (m_showing) return 0;
    if (!PictureOf(kind)) {
        LOG_WARN("screens", "confirmation of unknown kind %d not asked", kind);
        return 0;
    }
    if (m_confirmations_shown && !m_confirmations_shown()) {
        m_answer = kYes;
        return 1;
    }
    SetLayout();
    Start(kPriority);
    m_consumer.Hook();
    const engine::PixelFormatCode code = m_target ? m_target->GetPixelFormatCode() : engine::PixelFormatCode::Argb8888;
    ReleasePictures();
    // A picture that cannot be loaded has been logged by the resource layer; the dialog still
    // takes its answer, it only shows less.
    m_parts.LoadImage(kPartsPicture, engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    m_question.LoadImage(PictureOf(kind), engine::kDdsCapsSystemMemory, code, engine::kImageSlot);
    if (m_question.HasSurface() && m_parts.HasSurface()) {
        for (const Button& b : m_buttons) {
            if (!b.enabled) continue;
            m_question.InnerAlphaBlt(b.x, b.y, b.width, b.height, &m_parts, b.normal_x, b.normal_y);
        }
    }
    m_alpha = 0;
    m_closing = 0;
    m_showing = 1;
    m_hit_test = 1;
    m_scripted = m_scripted_source ? m_scripted_source() : std::nullopt;
    if (m_scripted)
        LOG_INFO("screens", "question %s answered %s by the input file", PictureOf(kind), *m_scripted ? "yes" : "no");
    return 1;
}

void CYesNoManager::ReleasePictures() {
    m_question.Release();
    m_parts.Release();
}

void CYesNoManager::AddClickPoints(ClickPoints& out) const {
    if (!m_showing || m_closing) return;
    for (int slot : {kButtonYes, kButtonNo}) {
        const Button& b = m_buttons[slot];
        if (b.enabled) AddCentre(out, kPictureX + b.x, kPictureY + b.y, b.width, b.height);
    }
}

bool CYesNoManager::InButton(int slot, int mx, int my) const {
    const Button& b = m_buttons[slot];
    return b.enabled && PointInRect(mx, my, kPictureX + b.x, kPictureY + b.y, b.width, b.height);
}

void CYesNoManager::DrawButton(int slot, bool hover) {
    const Button& b = m_buttons[slot];
    if (!b.enabled || !m_parts.HasSurface()) return;
    m_target->InnerAlphaBlt(kPictureX + b.x, kPictureY + b.y, b.width, b.height, &m_parts,
                            hover ? b.hover_x : b.normal_x, hover ? b.hover_y : b.normal_y);
}

void CYesNoManager::Draw() {
    const bool have_target = m_target && m_target->HasSurface();
    if (have_target) {
        m_target->ColorBlend(m_alpha / 4, 0, 0, 0);
        m_target->AddDirtyRect(0, 0, m_target->GetWidth(), m_target->GetHeight());
    }
    if (m_alpha < 255 || m_closing) {
        if (have_target && m_question.HasSurface())
            m_target->BitBltAlpha(kPictureX, kPictureY, kPictureW, kPictureH, &m_question, 0, 0, m_alpha);
        if (!m_closing) {
            m_alpha = std::min(255, m_alpha + kFadeStep);
            m_click = 0;  // a click while the dialog fades in is not an answer
            return;
        }
        m_alpha -= kFadeStep;
        if (m_alpha < 0) {
            m_alpha = 0;
            Finish();
            ReleasePictures();
            m_showing = 0;
        }
        return;
    }
    if (have_target && m_question.HasSurface())
        m_target->InnerAlphaBlt(kPictureX, kPictureY, kPictureW, kPictureH, &m_question, 0, 0);
    if (m_scripted) {
        // The input file's answer: the dialog has been seen whole, and closes as if clicked.
        m_answer = *m_scripted ? kYes : kNo;
        m_scripted.reset();
        m_closing = 1;
        m_hit_test = 0;
    }
    if (m_hit_test) {
        const engine::MousePos mouse = engine::GetMousePos();
        m_answer = kNone;
        if (InButton(kButtonYes, mouse.x, mouse.y)) m_answer = kYes;
        if (InButton(kButtonNo, mouse.x, mouse.y)) m_answer = kNo;
        m_hit_test = 0;
    }
    if (m_click && (m_answer == kYes || m_answer == kNo)) m_closing = 1;
    if (have_target) {
        DrawButton(kButtonYes, m_answer == kYes);
        DrawButton(kButtonNo, m_answer == kNo);
    }
    m_click = 0;
}

int CYesNoManager::OnWindowMessage(uint32_t, platform::WPARAM, platform::LPARAM) {
    // Everything is handled by the consuming listener; the watching part has nothing to add
    // (a right-button release must not count as a click here).
    return 0;
}

int CYesNoManager::HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_LEFT) m_answer = kYes;
        if (wParam == VK_RIGHT) m_answer = kNo;
        break;
    case WM_KEYUP:
        if (wParam == VK_RETURN) m_click = 1;
        if (wParam == VK_ESCAPE) {
            m_answer = kNo;
            m_click = 1;
        }
        break;
    case WM_LBUTTONUP: m_click = 1; break;
    case WM_MOUSEMOVE:
        m_hit_test = 1;
        CGameTask::OnWindowMessage(message, wParam, lParam);
        return 0;
    default: break;
    }
    // The screens below never see the keys and buttons while the question is up.
    return IsInputMessage(message) ? 1 : 0;
}

}  // namespace game
