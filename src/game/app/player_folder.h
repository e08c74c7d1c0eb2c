// Where the player's files go: "save/" and "sys/" beside the archives, as the game always kept
// them, unless the player chose a folder or the game folder cannot be written (an installed game).
#pragma once
#include <filesystem>

namespace game {

/// The folder that holds "save/" and "sys/": `chosen` when it is not empty; else the game folder
/// when it can be written; else $XDG_DATA_HOME/lumo/<name of the game folder>/ (with
/// $HOME/.local/share when XDG_DATA_HOME is not set).
std::filesystem::path PlayerFolder(const std::filesystem::path& game_dir, const std::filesystem::path& chosen);

}  // namespace game
