// Start-up checks.
#include "game/app/startup_checks.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/cp932.h"

namespace game {

int CheckSingleInstance(platform::NamedLock& app_lock, platform::Dialogs& dialogs, const std::string& caption,
                        const std::string& lock_name) {
    using platform::Utf8ToCp932;
    const uint32_t flags = platform::MB_OK | platform::MB_ICONERROR;
    // The launcher is looked for first, so this refusal leaves `app_lock` unacquired.
    if (platform::NamedLock::IsHeldElsewhere(kMenuLockName)) {
        dialogs.message_box(Utf8ToCp932("起動メニューが起動されています、起動メニューを終了して再度起動して下さい。"),
                            caption, flags);
        return 0;
    }
    // Taking the lock is itself the test for another copy, which leaves no gap between checking
    // and holding.
    if (!app_lock.Acquire(lock_name)) {
        dialogs.message_box(Utf8ToCp932("既にゲームが起動されています。"), caption, flags);
        return 0;
    }
    return 1;
}

std::string HeadlessLockName(const std::filesystem::path& game_dir) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(std::filesystem::absolute(game_dir, ec), ec);
    if (ec) dir = game_dir;
    // FNV-1a over the path: the same folder gives the same name in every run and every build.
    uint64_t hash = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps those from 0x80 up from being sign-extended, which would
    // make the hash depend on the platform's char.
    for (unsigned char c : dir.string()) hash = (hash ^ c) * 1099511628211ull;
    char name[64];
    // Zero-padding fixes the hash at 16 digits: 16 + 10 + 16 characters, well within the buffer.
    std::snprintf(name, sizeof name, "%s_headless_%016llx", kAppLockName, static_cast<unsigned long long>(hash));
    return name;
}

int IsMovieEnabled(const std::filesystem::path& install_path) {
    std::FILE* f = std::fopen((install_path / "movie.ini").c_str(), "r");
    if (!f) return 1;
    char word[260] = {};
    const int read = std::fscanf(f, "%259s", word);
    std::fclose(f);
    // A missing or empty file leaves movies on, and so does "OFF", since case counts.
    return (read == 1 && std::strcmp(word, "off") == 0) ? 0 : 1;
}

}  // namespace game
