// The save/load screen: opening, the input, the confirmed actions, closing.
#include "game/screens/save_load.h"

#include <algorithm>
#include <system_error>

#include "base/log.h"
#include "engine/input/clock.h"
#include "engine/input/mouse.h"
#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/resources/archive_slots.h"
#include "game/screens/yes_no_manager.h"

namespace game {
namespace {

const std::string& TaskName() {
    static const std::string name = platform::Utf8ToCp932("CSaveLoad::【セーブロード】");
    return name;
}

}  // namespace

CSaveLoad::CSaveLoad(SaveLoadHost& host, CYesNoManager& dialog)
    : CGameTask("CSaveLoad", TaskName()), m_host(host), m_dialog(dialog) {
    SetCallback(0, &CSaveLoad::Input);
    SetCallback(1, &CSaveLoad::Frame);
}

CSaveLoad::~CSaveLoad() { m_fade.Cancel(); }

engine::CDirectDrawSurface* CSaveLoad::BackBuffer() const { return engine::WithPixels(m_host.BackBuffer()); }

bool CSaveLoad::DialogShowing() const { return m_dialog.IsShowing() != 0; }

bool CSaveLoad::OwnerIsGame() const { return m_host.GameMain() != nullptr && GetOwner() == m_host.GameMain(); }

int CSaveLoad::Open(int mode, void* owner, std::function<void()> completion) {
    if (m_showing) return 0;
    engine::CDirectDrawSurface* back = BackBuffer();
    const engine::PixelFormatCode code = engine::FormatToMatch(back);
    SetOwnerObject(owner);
    if (completion) SetCompletion(std::move(completion));

    m_mode = mode == kLoadMode ? kLoadMode : kSaveMode;
    m_state = kOpening;
    // The last save's page and slot; a value no page holds (a damaged "option.dat") falls back
    // to the nearest one rather than naming files outside the 150 slots.
    const auto options = m_host.Options();
    m_page = std::clamp(static_cast<int>(options[kOptLastSavePage]), 0, kPages - 1);
    m_selected = std::clamp(static_cast<int>(options[kOptLastSaveSlot]), -1, kSlotsPerPage - 1);
    m_pending = kNoAction;
    m_hovered = 0;
    m_button_down = false;
    m_has_last_click = false;
    m_load_requested = false;
    m_file_name.clear();

    const ResourceReadFn read = m_host.Reader();
    m_rows = ReadMenuRows(read, "system5-1.lib", kRowCount);
    // The second definition file is read as the original screen did; nothing in it is used.
    if (read) {
        std::vector<uint8_t> unused;
        read("system5-2.lib", kSlotSystem, unused);
    }
    LoadPictures(code);
    BuildPage();
    if (OwnerIsGame()) {
        m_host.DrawGameScreen(m_background);
    } else if (back && m_background.HasSurface()) {
        m_background.Blt(0, 0, m_background.GetWidth(), m_background.GetHeight(), back, 0, 0, 0);
    }
    m_host.SetWeatherAnimating(false);

    m_showing = true;
    SetKill(false);  // closed at once (Close) earlier in this frame, it is still linked
    Start(kPriority);
    return 1;
}

void CSaveLoad::Close() {
    if (!m_showing) return;
    m_fade.Cancel();
    // The game is ending: its owner must not be brought back.
    Abandon();
    Release();
    m_state = kClosed;
    m_showing = false;
}

void CSaveLoad::Release() {
    for (engine::CDirectDrawSurface* s :
         {&m_small, &m_picture, &m_frame, &m_parts, &m_thumbnail, &m_background, &m_work, &m_from})
        s->Release();
    m_picture_slot = -1;
    m_layer.Release();
}

std::string CSaveLoad::SelectedFile() const {
    return m_selected < 0 ? SlotFileName(-1) : SlotFileName(SlotNumber(m_selected));
}

void CSaveLoad::Ask(int action, int kind) {
    m_pending = action;
    m_dialog.Ask(kind);
}

// --- pass 0 ------------------------------------------------------------------------------------

void CSaveLoad::Input() {
    if (DialogShowing()) return;
    if (m_pending != kNoAction && m_dialog.GetAnswer() == CYesNoManager::kYes) {
        CarryOut();
        m_pending = kNoAction;
    }
    m_dialog.ResetAnswer();

    // The tabs, the buttons and the slots' delete buttons; the last row under the mouse wins.
    // The tab of the mode shown is not a button.
    const engine::MousePos mouse = engine::GetMousePos();
    m_hovered = 0;
    for (int row = kRowSaveTab; row <= kRowCount; ++row)
        if (IsButtonRow(row) && m_rows[static_cast<size_t>(row)].Contains(mouse.x, mouse.y)) m_hovered = row;
}

bool CSaveLoad::IsButtonRow(int row) const {
    if (row >= kRowEmptySmall && row < kRowFirstSlotDelete) return false;
    return !((row == kRowSaveTab && m_mode == kSaveMode) || (row == kRowLoadTab && m_mode == kLoadMode));
}

void CSaveLoad::AddClickPoints(ClickPoints& out) const {
    if (m_state != kRunning || !IsRunning() || DialogShowing()) return;
    for (int row = kRowSaveTab; row <= kRowCount && static_cast<size_t>(row) < m_rows.size(); ++row) {
        const bool slot = row >= kRowFirstSlot && row < kRowFirstSlot + kSlotsPerPage;
        const MenuRow& r = m_rows[static_cast<size_t>(row)];
        if (slot || IsButtonRow(row)) AddCentre(out, r.x, r.y, r.width, r.height);
    }
}

void CSaveLoad::CarryOut() {
    const std::string file = SelectedFile();
    switch (m_pending) {
    case kLoadAction:
        m_state = kClosing;
        if (OwnerIsGame()) {
            if (!m_host.LoadGame(file.c_str())) LOG_WARN("screens", "%s was not loaded", file.c_str());
        } else {
            // The title loads the file itself once the screen has closed.
            m_file_name = file;
            m_load_requested = true;
        }
        break;
    case kSaveAction: {
        auto options = m_host.Options();
        options[kOptLastSavePage] = m_page;
        options[kOptLastSaveSlot] = m_selected;
        if (!m_host.SaveGame(file.c_str())) LOG_WARN("screens", "%s was not saved", file.c_str());
        BuildPage();
        break;
    }
    case kDeleteAction: {
        // The file the slot shows goes, wherever it lies, or the slot would not empty.
        std::error_code ec;
        if (!std::filesystem::remove(m_host.SaveToRead(file), ec) || ec)
            LOG_WARN("screens", "%s was not deleted: %s", file.c_str(), ec ? ec.message().c_str() : "no such file");
        BuildPage();
        break;
    }
    default: break;
    }
}

int CSaveLoad::OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    using namespace platform;
    switch (message) {
    case WM_LBUTTONDOWN: m_button_down = true; break;
    case WM_LBUTTONUP:
        m_button_down = false;
        if (!DialogShowing()) m_click = 1;
        break;
    case WM_RBUTTONUP:
        if (!DialogShowing() && m_state == kRunning) m_state = kClosing;
        break;
    default: break;
    }
    return CGameTask::OnWindowMessage(message, wParam, lParam);
}

// --- pass 1 ------------------------------------------------------------------------------------

void CSaveLoad::Frame() {
    engine::CDirectDrawSurface* back = BackBuffer();
    switch (m_state) {
    case kOpening:
        DrawScreen(m_work, false);
        if (back && m_from.HasSurface()) m_from.Blt(0, 0, m_from.GetWidth(), m_from.GetHeight(), back, 0, 0, 0);
        m_state = kRunning;
        m_fade.Run(*this, back, m_from, m_work);
        m_host.PauseScreens(true);
        break;
    case kRunning:
        // The fade in has ended: its pictures are made again for the fade out.
        if (!m_fade.IsRunning()) {
            m_work.Release();
            m_from.Release();
        }
        if (back) DrawScreen(*back, true);
        m_click = 0;
        break;
    case kClosing:
        m_host.SetWeatherAnimating(true);
        m_state = kClosed;
        if (OwnerIsGame() && back && MakeFadePictures(engine::FormatToMatch(back))) {
            m_from.Blt(0, 0, m_from.GetWidth(), m_from.GetHeight(), back, 0, 0, 0);
            m_host.DrawGameScreen(m_work);
            m_fade.Run(*this, back, m_from, m_work);
        }
        break;
    default:
        // Closed: control goes back to the owner, which may read the file to load.
        m_host.MenuClosed();
        m_host.PauseScreens(false);
        m_showing = false;
        Finish();
        Release();
        break;
    }
}

}  // namespace game
