// How the message windows meet the rest of the game: the interpreter writes, shows and hides its
// pages through WindowPages, the windows' hooks reach the scene and the application, and the
// display task learns each frame what it needs of the options, the key wait and the mouse.
#pragma once
#include <functional>

#include "game/message/draw_message.h"
#include "game/message/message_windows.h"
#include "game/resources/definition_table.h"
#include "game/script/game_main.h"

namespace game {

/// What the application lends the message windows.
struct MessageServices {
    /// "name.csv" and "iconlist.csv" (slot 3).
    ResourceReadFn read;
    /// The script showed (true) or hid the system icons (WinOn, WinOff, WinFrame).
    std::function<void(bool shown)> system_icons;
    /// The mouse's y in the window, for the system bar's slide (unset: below the screen).
    std::function<int()> mouse_y;
    /// Whether the system icons are on, so that the bar may open (unset: on).
    std::function<bool()> bar_shown;
    /// A page the script clears goes to the backlog (unset: the page is gone).
    std::function<void(const MessagePage& page)> record_page;
};

/// The message windows (not owned) as the interpreter writes its text into them and drives its
/// pages. The player's hide reaches `player_hide` too, for what follows it (the system icons);
/// left empty, nothing does.
class WindowPages final : public ScriptText, public MessagePages {
public:
    explicit WindowPages(MessageWindows& windows, std::function<void(bool hidden)> player_hide = {})
        : m_windows(windows), m_player_hide(std::move(player_hide)) {}

    void AppendText(int window, const char* cp932_text) override { m_windows.AppendText(window, cp932_text); }
    void SetSpeaker(int window, const char* cp932_name) override { m_windows.SetSpeaker(window, cp932_name); }
    bool HasText(int window) override { return m_windows.HasText(window); }
    void ApplySettings(int window) override { m_windows.ApplyWindowSettings(window); }
    void StartPage(int window, bool read) override { m_windows.StartPage(window, read); }
    bool CompletePage(int window) override { return m_windows.CompletePage(window); }
    bool IsPageShown(int window) override { return m_windows.IsPageShown(window); }
    // WinClear hands the page to the backlog before it clears it.
    void ClearPage(int window) override { m_windows.WinClear(window); }
    void SetPlayerHidden(bool hidden) override {
        m_windows.SetPlayerHidden(hidden);
        if (m_player_hide) m_player_hide(hidden);
    }

    /// The links of an interpreter whose text and pages are these windows', over `links`.
    GameMainLinks Over(GameMainLinks links) {
        links.text = this;
        links.pages = this;
        return links;
    }

private:
    MessageWindows& m_windows;
    std::function<void(bool hidden)> m_player_hide;
};

/// Wires `windows` and `display` (neither owned; they must outlive `game`'s use of them) to the
/// interpreter, whose text and pages go to the same windows through a WindowPages. Call it
/// before a game starts.
void WireMessageWindows(CGameMain& game, MessageWindows& windows, CDrawMessage& display, MessageServices services);

/// The frame the display task draws: text speed, window opacity and backdrop animation from
/// the options, the key wait and skip from the interpreter.
MessageFrame InterpreterFrame(const CGameMain& game);

}  // namespace game
