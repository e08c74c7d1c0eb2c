// Start-up checks made from the environment: no second copy of the game and no launcher menu
// may run, and "movie.ini" can switch movie playback off.
#pragma once
#include <filesystem>

#include "engine/platform/backend.h"
#include "engine/platform/named_lock.h"

namespace game {

inline constexpr char kAppLockName[] = "Marble_Reziz_app";    // held by the game while it runs
inline constexpr char kMenuLockName[] = "Marble_Reziz_menu";  // held by the separate launcher

/// 1 when the game may start (it then holds `app_lock`, named `lock_name`, until shutdown); 0
/// after telling the player, with an error box captioned `caption` (CP932), why it must not.
int CheckSingleInstance(platform::NamedLock& app_lock, platform::Dialogs& dialogs, const std::string& caption,
                        const std::string& lock_name = kAppLockName);

/// The lock of a headless run: one per game folder (its canonical path), apart from the lock of
/// a game played in a window.
std::string HeadlessLockName(const std::filesystem::path& game_dir);

/// 0 when the first word of install path + "movie.ini" is exactly "off", else 1. Read on every call.
int IsMovieEnabled(const std::filesystem::path& install_path);

}  // namespace game
