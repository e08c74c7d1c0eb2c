// The command table of scenario scripts: the 117 command names the interpreter knows, each
// with the member function that runs it and the step code it hands back to the chunk loop.
#pragma once
#include <cstddef>

namespace game {

class CGameMain;

/// What a command tells the chunk loop.
enum class StepCode : int {
    GoOn = 0,           ///< go on with the next chunk
    Wait = 1,           ///< show the pending page and wait (key wait, timed wait, animation wait)
    StopFrame = 2,      ///< stop stepping for this frame (transition started, system state changed)
    Choice = 3,         ///< stop skip and auto, show the choice window at once, stop
    MaskChoice = 4,     ///< stop skip and auto, stop
    TextSettings = 5,   ///< re-apply the current window's text settings, go on
    Movie = 6,          ///< set the movie-playing flag, stop
    BadLayer = 7,       ///< go on (a move on a layer out of range)
};

/// Runs one command: tag is the whole tag chunk, arg_count its argument count (GetTagName).
using CommandHandler = StepCode (CGameMain::*)(const char* tag, int arg_count);

struct CommandEntry {
    const char* name;         ///< compared without regard to case
    CommandHandler handler;   ///< null: recognised, its effect belongs to a part not built here
    StepCode code;            ///< what a null handler returns
};

inline constexpr std::size_t kCommandCount = 117;

/// The table, in the order of the command list.
const CommandEntry* GetCommandTable();

/// The entry whose name equals name ignoring case, or null.
const CommandEntry* FindCommand(const char* name);

}  // namespace game
