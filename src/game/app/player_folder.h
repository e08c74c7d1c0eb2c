// Where the player's files go: "save/" and "sys/" beside the archives, as the game always kept
// them, unless the player chose a folder or the game folder cannot be written (an installed game).
#pragma once
#include <filesystem>

namespace game {

/// The folder that holds "save/" and "sys/": `chosen` when it is not empty; else the game folder
/// when it can be written; else $XDG_DATA_HOME/lumo/<name of the game folder>/ (with
/// $HOME/.local/share when XDG_DATA_HOME is not set).
std::filesystem::path PlayerFolder(const std::filesystem::path& game_dir, const std::filesystem::path& chosen);

/// The other place saves of this game may lie in, for a player who has played it both ways: the
/// game folder when `in_use` (what PlayerFolder gave) is elsewhere, else the folder under
/// $XDG_DATA_HOME that an unwritable game folder would have had. Empty when there is none.
std::filesystem::path OtherPlayerFolder(const std::filesystem::path& game_dir, const std::filesystem::path& in_use);

}  // namespace game
