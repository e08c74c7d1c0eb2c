// Where the player's files go.
#include "game/app/player_folder.h"

#include <unistd.h>

#include <cstdlib>

namespace game {
namespace {

// $XDG_DATA_HOME/lumo/<game>, or empty without XDG_DATA_HOME and HOME.
std::filesystem::path DataFolder(const std::filesystem::path& game_dir) {
    std::filesystem::path data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        data = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        data = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    // The error_code overloads turn a failure into an empty path instead of an exception. An empty
    // name, from a failure or from a game folder that is the root "/", becomes "game" below.
    std::error_code ec;
    std::filesystem::path name =
        std::filesystem::weakly_canonical(std::filesystem::absolute(game_dir, ec), ec).filename();
    if (name.empty()) name = "game";
    return data / "lumo" / name;
}

// Both sides of a comparison pass through this, so a relative or symlinked spelling of a folder
// matches its absolute one.
std::filesystem::path Normal(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
}

}  // namespace

std::filesystem::path PlayerFolder(const std::filesystem::path& game_dir, const std::filesystem::path& chosen) {
    if (!chosen.empty()) return chosen;
    // A game folder that does not exist fails this test as well and leads to the data folder.
    if (access(game_dir.c_str(), W_OK) == 0) return game_dir;
    std::filesystem::path data = DataFolder(game_dir);
    // Nowhere better: the failures to write are told as they come.
    return data.empty() ? game_dir : data;
}

std::filesystem::path OtherPlayerFolder(const std::filesystem::path& game_dir, const std::filesystem::path& in_use) {
    const std::filesystem::path other = Normal(in_use) != Normal(game_dir) ? game_dir : DataFolder(game_dir);
    // The second comparison matters when the game itself lies in its data folder: both candidates
    // are then the same place, and the result is empty.
    return other.empty() || Normal(other) == Normal(in_use) ? std::filesystem::path() : other;
}

}  // namespace game
