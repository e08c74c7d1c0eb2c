// How the debug viewers meet the play: the interpreter's script and read position, the
// variables, the scene's objects, the work surfaces by the names the viewers list them under,
// the sound channels, and the back buffer and panic flag of the overlay.
#pragma once
#include <functional>

#include "engine/graphics/direct_draw_surface.h"
#include "game/debug/debug_viewers.h"
#include "game/message/message_windows.h"
#include "game/script/game_main.h"
#include "game/script/variable_store.h"
#include "game/text/text_renderer.h"

namespace game {

/// What the application lends the viewers beyond the play's own parts.
struct ViewerServices {
    std::function<engine::CDirectDrawSurface*()> back_buffer;
    /// True while the panic picture covers the screen.
    std::function<bool()> panic_active;
};

/// Feeds `viewers` from the play's parts (none owned; they must outlive the viewers' use).
void WireViewers(DebugViewers& viewers, CGameMain& game, MessageWindows& windows, CVariableStore& variables,
                 CTextRenderer& renderer, ViewerServices services);

}  // namespace game
