// How the read flags meet the interpreter: the script's position changes move the flags'
// counters, every wait tag asks whether its page was read and marks it, the choices ask and
// mark theirs, and the end of a game writes the flags to their file, so that what was read in
// one play counts as read in the next.
#pragma once
#include <filesystem>

#include "game/save/read_flags.h"
#include "game/script/game_main.h"

namespace game {

/// Wires `flags` (not owned; it must outlive `game`'s use of it) to the interpreter, keeping
/// the interpreter's other hooks and the choices' other hooks. `file` is where the end of a
/// game writes the flags. Call it after the interpreter's hooks are set and before a game
/// starts.
void WireReadFlags(CGameMain& game, CReadFlags& flags, std::filesystem::path file);

}  // namespace game
