// The command table of scenario scripts: the 117 command names the interpreter knows, each
// with the handler that runs it and the step code it hands back to the chunk loop.
#pragma once
#include <cstddef>
#include <optional>

#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

struct CommandScope;

/// Runs one command on the tag the interpreter split.
using CommandHandler = StepCode (*)(const CommandScope& scope, const TagView& tag);

/// The code column of a row whose handler decides its step code from the arguments and the
/// interpreter's state.
inline constexpr std::nullopt_t kDecided = std::nullopt;

struct CommandEntry {
    const char* name;              ///< compared without regard to case
    CommandHandler handler;        ///< null: recognised, its effect belongs to a part not built here
    std::optional<StepCode> code;  ///< what the command always returns, or kDecided
};

inline constexpr std::size_t kCommandCount = 117;

/// The table, in the order of the command list.
const CommandEntry* GetCommandTable();

/// The entry whose name equals name ignoring case, or null.
const CommandEntry* FindCommand(const char* name);

}  // namespace game
