// The player's own keys, beside the game's bindings: F10 cycles the window's scaling (unless
// the game binds F10 itself) and Print Screen saves the next presented frame as a PNG file.
// Neither changes what the game shows or writes.
#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/draw.h"
#include "engine/platform/backend.h"
#include "game/task/key_config.h"

namespace game {

/// The user's pictures folder as "user-dirs.dirs" names it (`text` is the file's contents,
/// `home` stands for "$HOME" in it); nothing when the file does not name one, or names the
/// home folder itself (the desktop's way of switching a folder off).
std::optional<std::filesystem::path> PicturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home);

/// The folder screenshots go to: "lumo" in the user's pictures folder ($XDG_PICTURES_DIR, else
/// the one "$XDG_CONFIG_HOME/user-dirs.dirs" names), or the player folder's "save" (beside the
/// archives unless the saves go elsewhere) when there is none.
std::filesystem::path ScreenshotFolder(const std::filesystem::path& player_folder);

/// "GAME-YYYYMMDD-HHMMSS.png" in `folder` at local time `when`, GAME the game folder's name;
/// "-2", "-3", ... before the extension while a file of that name exists.
std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, const std::filesystem::path& game_dir,
                                     std::time_t when);

class PlayerKeys {
public:
    /// None of them is owned; all outlive this object.
    /// `game_dir` names the screenshots; `player_folder` holds them without XDG_PICTURES_DIR.
    PlayerKeys(platform::Display& display, engine::CDraw& draw, const CKeyConfig& bindings,
               std::filesystem::path game_dir, std::filesystem::path player_folder)
        : m_display(display), m_draw(draw), m_bindings(bindings), m_game_dir(std::move(game_dir)),
          m_player_folder(std::move(player_folder)) {}

    /// Looks at a key message first. \returns true when the key is the player's: the game
    /// does not see it then. The key acts when it goes down (not again while it repeats).
    bool OnKey(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

    /// Saves the next presented frame (the log names the file).
    void TakeScreenshot();

private:
    platform::Display& m_display;
    engine::CDraw& m_draw;
    const CKeyConfig& m_bindings;
    std::filesystem::path m_game_dir;
    std::filesystem::path m_player_folder;
};

}  // namespace game
