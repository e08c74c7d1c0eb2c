// The system buttons: the bar of buttons over the message window during play (auto, skip,
// backlog, save, load, options ...), read from "system1.lib". It draws them every frame,
// follows hover, press and drag, and turns a click on a button into the player command of the
// same name, run exactly as if its key had been pressed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/screens/message_consumer.h"
#include "game/task/click_points.h"
#include "game/task/game_task.h"

namespace game {

/// One look of a button: where it lies, which part of which picture it shows.
struct SystemButtonLook {
    int x = 0, y = 0;  ///< relative to the parent's same look, when there is a parent
    int source_x = 0, source_y = 0;
    int width = 0, height = 0;
    int picture = 0;  ///< index into the pictures; outside them nothing is drawn
};

struct SystemButton {
    static constexpr size_t kNameSize = 260;
    enum Look : int { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3, kCaption = 4, kLookCount = 5 };

    int clickable = 0;
    int draggable = 0;
    SystemButtonLook looks[kLookCount];
    char name[kNameSize] = {};  ///< the player command it runs (CP932)
    int parent = -1;            ///< -1: placed on the screen; else the button it is placed on
    int visible = 1;            ///< for buttons without a parent only
};

/// What the bar asks of the rest of the game. Every member may be left empty: then no dialog,
/// menu or choice is ever showing, the window is shown, the text counts as read and the backlog
/// as holding pages, and clicks run nothing.
struct SystemButtonHooks {
    /// Runs a player command (its number, 1..27) through the application's command dispatch.
    std::function<void(int command)> run_command;
    std::function<bool()> dialog_showing;
    /// The menu (the sliding system bar) is open.
    std::function<bool()> menu_open;
    /// The player has hidden the message window.
    std::function<bool()> window_hidden;
    std::function<bool()> choice_showing;
    /// The current text was never read before.
    std::function<bool()> text_unread;
    /// Skipping may pass unread text (the setting).
    std::function<bool()> skip_unread_allowed;
    std::function<bool()> backlog_empty;
};

class CSystemButtonManager final : public CGameTask {
public:
    static constexpr uint32_t kPriority = 0xA0000000u;
    /// The ninth button of the file and the buttons placed on it are never drawn and never react.
    static constexpr int kUnusedButton = 8;
    /// How many buttons placed with "絶対" the list reaches by position.
    static constexpr int kMaxAbsolute = 10;
    /// Button states: as kept for the left and the right button.
    enum ButtonState : int { kIdle = 0, kHeld = 1, kReleased = 2, kPressed = 3 };

    CSystemButtonManager();
    ~CSystemButtonManager() override;

    void SetHooks(SystemButtonHooks hooks) { m_hooks = std::move(hooks); }

    /// Reads the unscrambled text of "system1.lib": releases what was loaded before, loads the
    /// pictures (in the screen's pixel format) and fills the buttons. Visibility and positions
    /// return to the file's values. \returns 1 when the button section ended with its marker,
    /// 0 otherwise (the buttons read so far are kept).
    int Load(const char* text, size_t length);
    /// Frees the pictures and forgets every button.
    void Release();

    /// Starts the task at 0xA0000000, drawing into `target` (the back buffer; not owned).
    int Start(engine::CDirectDrawSurface* target);

    /// The k-th button of the absolute-button list; positions outside it do nothing (and answer 0).
    void SetVisible(int k, int flag);
    int IsVisible(int k) const;
    /// Sets look 0's position of the k-th absolute button; looks 1 to 4 keep theirs.
    void SetPosition(int k, int x, int y);
    /// The button under (x, y), the later button winning; -1 for none, and while a dialog shows.
    int HitTest(int x, int y) const;
    /// The buttons HitTest can find, while the bar runs.
    void AddClickPoints(ClickPoints& out) const;
    /// Keeps the scene title (cut to 63 bytes) and the text of "DATE" (cut to 255) for the bar.
    void SetCaption(const char* cp932_title, const char* cp932_date);
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetDate() const { return m_date; }

    /// Told by the interpreter while skip or auto mode is on: the buttons show it.
    void SetSkipLook(bool on) { m_skip_look = on ? 1 : 0; }
    void SetAutoLook(bool on) { m_auto_look = on ? 1 : 0; }
    /// Auto mode may start: not while the auto button shows its disabled look (a choice shows).
    bool IsAutoAllowed() const;

    // --- state, for the game and its tests ---
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    const SystemButton& GetButton(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    int GetPictureCount() const { return static_cast<int>(m_pictures.size()); }
    int GetAbsoluteCount() const { return m_absolute_count; }
    /// The button index at position k of the absolute-button list; -1 outside it.
    int GetAbsoluteButton(int k) const;
    int GetHovered() const { return m_hovered; }
    int GetLeftState() const { return m_left; }
    int GetRightState() const { return m_right; }
    /// Whether a button is shown by the visibility rule (a placed button follows its parent).
    bool IsButtonVisible(int index) const;
    /// The screen position of a look: its own, plus the parent's same look (one level only).
    void LookPosition(int index, int look, int& x, int& y) const;

    int OnWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void Update();  // callback entry 0
    void Draw();    // callback entry 1
    int HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    bool IsUnused(int index) const;
    /// A button a click can hit: used, shown and clickable.
    bool Reacts(int index) const;
    int LookToDraw(int index, int under_mouse) const;
    void DrawLook(const SystemButton& b, const SystemButtonLook& look, int x, int y);
    bool Ask(const std::function<bool()>& hook) const { return hook && hook(); }

    MessageConsumer m_consumer;
    SystemButtonHooks m_hooks;
    std::vector<std::unique_ptr<engine::CDirectDrawSurface>> m_pictures;
    std::vector<SystemButton> m_buttons;
    int m_absolute[kMaxAbsolute] = {};
    int m_absolute_count = 0;
    int m_hovered = -1;
    int m_left = kIdle;
    int m_right = kIdle;
    int m_last_x = 0, m_last_y = 0;
    std::string m_pending;
    engine::CDirectDrawSurface* m_target = nullptr;
    int m_skip_look = 0;
    int m_auto_look = 0;
    std::string m_title;
    std::string m_date;
};

}  // namespace game
