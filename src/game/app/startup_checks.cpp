// Start-up checks.
#include "game/app/startup_checks.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/cp932.h"

namespace game {

int CheckSingleInstance(platform::NamedLock& app_lock, platform::Dialogs& dialogs, const std::string& caption) {
    using platform::Utf8ToCp932;
    const uint32_t flags = platform::MB_OK | platform::MB_ICONERROR;
    if (platform::NamedLock::IsHeldElsewhere(kMenuLockName)) {
        dialogs.message_box(Utf8ToCp932("起動メニューが起動されています、起動メニューを終了して再度起動して下さい。"),
                            caption, flags);
        return 0;
    }
    if (!app_lock.Acquire(kAppLockName)) {
        dialogs.message_box(Utf8ToCp932("既にゲームが起動されています。"), caption, flags);
        return 0;
    }
    return 1;
}

int IsMovieEnabled(const std::filesystem::path& install_path) {
    std::FILE* f = std::fopen((install_path / "movie.ini").c_str(), "r");
    if (!f) return 1;
    char word[260] = {};
    const int read = std::fscanf(f, "%259s", word);
    std::fclose(f);
    return (read == 1 && std::strcmp(word, "off") == 0) ? 0 : 1;
}

}  // namespace game
