// How the backlog meets the rest of the game: the pages the script clears and the choice
// pages taken go into the interpreter's store, the backlog screen draws the game under it,
// replays voices on the system channels and pauses the message display and the button bar
// while it shows, and the player's backlog commands hand the interpreter over to it.
#pragma once
#include <functional>

#include "engine/graphics/direct_draw_surface.h"
#include "game/backlog/history.h"
#include "game/message/message_windows.h"
#include "game/script/game_main.h"

namespace game {

/// What the application lends the backlog screen. Every member may be left empty.
struct BacklogServices {
    /// The 800 x 600 back buffer.
    std::function<engine::CDirectDrawSurface*()> back_buffer;
    /// Draws the system button bar into a surface (for the fade back to the game).
    std::function<void(engine::CDirectDrawSurface& target)> draw_system_buttons;
    /// Whether the confirmation dialog is showing.
    std::function<bool()> dialog_open;
    /// Pauses (true) or resumes the message display and the button bar.
    std::function<void(bool paused)> pause_screens;
};

/// Wires `history` (not owned) to the interpreter, its windows and its sound channels, and the
/// choices' taken pages to the interpreter's backlog store, keeping the choices' other hooks.
/// The cleared pages of the windows reach the store through MessageServices::record_page
/// (see RecordBacklogPage).
void WireBacklog(CGameMain& game, MessageWindows& windows, CHistory& history, BacklogServices services);

/// The page a window or a choice hands over, kept in the interpreter's store.
void RecordBacklogPage(CGameMain& game, const CMessageText& text, const MessagePage& page);

/// The player's backlog commands: refused (0) while the interpreter may not hand over to a
/// screen (it does not run, a movie that does not loop plays, a layer animation is on its
/// way) or while the backlog cannot open (no page kept, or it shows already); else the
/// interpreter hands over to the backlog until it closes (1).
int OpenBacklog(CGameMain& game, CHistory& history);

}  // namespace game
