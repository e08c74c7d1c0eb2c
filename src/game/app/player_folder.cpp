// Where the player's files go.
#include "game/app/player_folder.h"

#include <unistd.h>

#include <cstdlib>

namespace game {

std::filesystem::path PlayerFolder(const std::filesystem::path& game_dir, const std::filesystem::path& chosen) {
    if (!chosen.empty()) return chosen;
    if (access(game_dir.c_str(), W_OK) == 0) return game_dir;
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        return game_dir;  // nowhere better: the failures to write are told as they come
    }
    std::error_code ec;
    std::filesystem::path name =
        std::filesystem::weakly_canonical(std::filesystem::absolute(game_dir, ec), ec).filename();
    if (name.empty()) name = "game";
    return data / "lumo" / name;
}

}  // namespace game
