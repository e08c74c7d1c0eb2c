// The player's own window settings, kept in a small file outside the game's folder: the
// scaling mode and the window's size, so that a resized window comes back as it was left.
#pragma once
#include <filesystem>
#include <optional>

#include "engine/platform/scaling.h"

namespace platform {

struct WindowMemory {
    std::optional<ScaleMode> scale;  ///< none: the window as the game makes it, not resizable
    int width = 0, height = 0;       ///< the window's client size in points; 0: not known
};

/// Window sizes outside these are not taken from the file.
inline constexpr int kMinWindowSide = 200, kMaxWindowSide = 16384;

/// The user's settings folder: "$XDG_CONFIG_HOME" (when it is an absolute path), else
/// "$HOME/.config"; empty when neither variable serves.
std::filesystem::path UserConfigFolder();

/// "lumo/window.conf" in the user's settings folder; empty without one.
std::filesystem::path WindowMemoryFile();

/// Reads the file: lines "scale MODE" and "size WIDTH HEIGHT"; anything else, and a missing or
/// unreadable file, leaves that part unknown.
WindowMemory LoadWindowMemory(const std::filesystem::path& file);

/// Writes the file (and its folder) anew; false with a log line on failure.
bool SaveWindowMemory(const std::filesystem::path& file, const WindowMemory& memory);

}  // namespace platform
