// The options screen: bars for the text speed, the auto wait, the volumes and the window
// opacity, pairs of switches, the choice of three for the right button, and buttons to restore
// the initial values, return to the title, quit and close. Every click takes effect at once;
// the system data file is written when the screen closes.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/screens/menu_rows.h"
#include "game/screens/menu_screen_host.h"
#include "game/screens/screen_fade.h"
#include "game/screens/scrolling_layer.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

class CYesNoManager;

/// What the options screen needs beyond the menu screens' common part.
class ConfigHost : public MenuScreenHost {
public:
    /// The options as a fresh installation has them (what the restore button brings back).
    virtual std::span<const int32_t, kMenuOptionCount> InitialOptions() = 0;
    /// Puts the display in window mode (true) or full screen (false) at once; nothing happens
    /// when it is in that mode already.
    virtual void SetWindowed(bool windowed) = 0;
    /// Sets every sound channel, script and system, to the option block's volumes and mutes.
    virtual void ApplyVolumes() = 0;
    /// Writes the system data file ("sys\\option.dat").
    virtual void WriteOptions() = 0;
    /// Ends the game in progress and opens the title screen (the return to the title, confirmed).
    virtual void LeavePlay() = 0;
    /// Asks to quit the program as the quit command does, its confirmation included.
    virtual void RequestQuit() = 0;
};

class CConfig final : public CGameTask {
public:
    enum State : int { kOpening = 0, kRunning = 1, kLeaving = 2, kClosing = 3, kClosed = 4 };
    /// How a row shows and what a click on it does.
    enum class Control : int { None, Bar, Switch, Restore, Title, Quit, Close };

    static constexpr uint32_t kPriority = 0x80000000u;
    static constexpr int kRowCount = 66;
    static constexpr int kRowRestore = 63, kRowTitle = 64, kRowQuit = 65, kRowClose = 66;
    /// Option block entries the screen reads besides the edited ones.
    static constexpr int kOptWindowed = 5, kOptConfirm = 22, kOptAnimation = 39;

    /// A row's control: its kind, the option it sets and the value it sets it to.
    struct RowControl {
        Control control = Control::None;
        int option = -1;
        int value = 0;
    };
    /// The control of row 1..66 (None outside them).
    static RowControl ControlOf(int row);
    /// Whether the screen edits option `index` (3-18 and 21-39).
    static bool IsEdited(int index) { return (index >= 3 && index <= 18) || (index >= 21 && index <= 39); }

    /// `host` and `dialog` are not owned and must outlive the screen.
    CConfig(ConfigHost& host, CYesNoManager& dialog);
    ~CConfig() override;

    /// Opens over the game (`owner` the interpreter) or the title: copies the options, reads
    /// "system3-1.lib", loads the pictures, captures what lies under the screen and starts.
    /// `completion` runs on the owner once the screen has closed; an empty one keeps the one
    /// already set. \returns 1, or 0 when the screen is showing already.
    int Open(void* owner, std::function<void()> completion);
    /// Ends the screen at once without the fade and without calling the owner back (the game is
    /// ending); the system data file is written.
    void Close();
    /// The edited options of the working copy into the option block, the display mode and the
    /// volumes with them.
    void Apply();

    // --- state, for the tests ---
    bool IsShowing() const { return m_showing; }
    int GetState() const { return m_state; }
    int GetHovered() const { return m_hovered; }
    bool IsRestorePending() const { return m_restore_pending; }
    int GetWorking(int index) const { return m_working[static_cast<size_t>(index)]; }
    const MenuRow& GetRow(int row) const { return m_rows[static_cast<size_t>(row)]; }
    /// The rows with a control (every step of a bar, every switch, the four buttons), while the
    /// screen runs.
    void AddClickPoints(ClickPoints& out) const;
    /// The look row `row` is drawn with now (MenuRow::Look).
    int LookOf(int row) const;

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Input();  // callback entry 0
    void Frame();  // callback entry 1
    bool DialogShowing() const;
    bool OwnerIsGame() const;
    engine::CDirectDrawSurface* BackBuffer() const;
    void React();
    void DrawScreen(engine::CDirectDrawSurface& target, bool animate);
    bool LoadPictures(engine::PixelFormatCode code);
    void Release();

    ConfigHost& m_host;
    CYesNoManager& m_dialog;
    ScreenFade m_fade;
    ScrollingLayer m_layer;

    bool m_showing = false;
    int m_state = kClosed;
    int m_hovered = 0;
    bool m_button_down = false;
    bool m_restore_pending = false;
    bool m_title_asked = false;
    std::array<int32_t, kMenuOptionCount> m_working{};
    std::array<int32_t, kMenuOptionCount> m_initial{};
    std::vector<MenuRow> m_rows;

    engine::CDirectDrawSurface m_frame;       // "system.bmp"
    engine::CDirectDrawSurface m_parts;       // "system_parts.bmp"
    engine::CDirectDrawSurface m_background;  // what lies under the screen
    engine::CDirectDrawSurface m_work;        // the screen a fade goes to
    engine::CDirectDrawSurface m_from;        // the screen a fade comes from
};

}  // namespace game
