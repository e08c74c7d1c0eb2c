// How the message windows meet the rest of the game: the interpreter's text, page, click and
// hide hooks reach the windows, the windows' hooks reach the scene and the application, and
// the display task learns each frame what it needs of the options, the key wait and the mouse.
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
    /// The player hid (true) or showed the windows; the icons follow.
    std::function<void(bool hidden)> player_hide;
    /// The mouse's y in the window, for the system bar's slide (unset: below the screen).
    std::function<int()> mouse_y;
    /// Whether the system icons are on, so that the bar may open (unset: on).
    std::function<bool()> bar_shown;
    /// A page the script clears goes to the backlog (unset: the page is gone).
    std::function<void(const MessagePage& page)> record_page;
};

/// Wires `windows` and `display` (neither owned; they must outlive `game`'s use of them) to the
/// interpreter, keeping the interpreter's other hooks. Call it after the interpreter's hooks
/// are set and before a game starts.
void WireMessageWindows(CGameMain& game, MessageWindows& windows, CDrawMessage& display, MessageServices services);

/// The frame the display task draws: text speed, window opacity and backdrop animation from
/// the options, the key wait and skip from the interpreter.
MessageFrame InterpreterFrame(const CGameMain& game);

}  // namespace game
