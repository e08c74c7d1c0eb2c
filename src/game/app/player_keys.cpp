// The player's own keys: scaling and screenshots.
#include "game/app/player_keys.h"

#include <cstdlib>
#include <vector>

#include "base/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/messages.h"
#include "engine/platform/png_writer.h"
#include "engine/platform/window_memory.h"

namespace game {

using namespace platform;

std::optional<std::filesystem::path> PicturesFolderFromUserDirs(std::string_view text,
                                                                const std::filesystem::path& home) {
    // Lines of the form XDG_PICTURES_DIR="$HOME/Pictures" or XDG_PICTURES_DIR="/absolute/path";
    // the last one counts, as when the file is sourced by a shell.
    std::optional<std::filesystem::path> found;
    // The text moves on to the next line before anything is examined, so each `continue` below
    // skips just one line and cannot stall the loop. A last line without a newline is taken whole
    // and empties the text.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
        // The key has to open the line, opening quote included, so a line commented out with "#"
        // does not match.
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        const size_t close = line.find('"');
        // An unclosed value is passed over and leaves a folder found on an earlier line in place.
        if (close == std::string_view::npos) continue;
        const std::string_view value = line.substr(0, close);
        std::filesystem::path folder;
        if (value == "$HOME") {
            // With an empty `home` this gives an empty path, which the check after the loop turns
            // into nothing.
            folder = home;
        } else if (value.substr(0, 6) == "$HOME/") {
            // Without a home, "$HOME/Pictures" would shrink to the relative "Pictures" and land
            // wherever the program was started.
            if (home.empty()) continue;
            folder = home / std::filesystem::path(std::string(value.substr(6)));
        } else if (!value.empty() && value.front() == '/') {
            folder = std::filesystem::path(std::string(value));
        } else {
            continue;  // relative paths are not allowed in the file
        }
        found = folder;
    }
    // Appending "" ends both paths in a separator, so "/home/u", "/home/u/" and "/home/u/."
    // compare equal.
    if (found && (found->empty() || (found->lexically_normal() / "") == (home.lexically_normal() / "")))
        return std::nullopt;
    return found;
}

std::filesystem::path ScreenshotFolder(const std::filesystem::path& player_folder) {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    // The environment variable wins without a look at the file, and is neither checked for
    // existence nor compared with the home folder.
    if (pictures && *pictures) return std::filesystem::path(pictures) / "lumo";
    const char* home_env = std::getenv("HOME");
    const std::filesystem::path home = home_env && *home_env ? home_env : "";
    const std::filesystem::path config = platform::UserConfigFolder();
    std::vector<uint8_t> text;
    // A small text file; anything larger or not a regular file is not the desktop's.
    if (!config.empty() && ReadRegularFile(config / "user-dirs.dirs", 65536, text) == FileError::None) {
        const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
        if (const auto folder = PicturesFolderFromUserDirs(view, home)) return *folder / "lumo";
    }
    return player_folder / "save";
}

std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, const std::filesystem::path& game_dir,
                                     std::time_t when) {
    std::error_code ec;
    // Resolving first gives a game started with "." the real name of its folder; the name as
    // written is used when that fails.
    std::string game = std::filesystem::weakly_canonical(game_dir, ec).filename().string();
    if (ec || game.empty()) game = game_dir.filename().string();
    if (game.empty() || game == "." || game == "..") game = "game";
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    // The stamp is 15 characters, eight for the day, a dash and six for the time, so it fits the
    // buffer with its terminator.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = game + "-" + stamp;
    std::filesystem::path file = folder / (base + ".png");
    // `exists` follows links and reports a dangling one as absent, hence the separate symlink
    // test. The first file has no number, the second in the same second gets "-2". An error while
    // looking counts as absent and ends the loop.
    for (int n = 2; std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}

bool PlayerKeys::OnKey(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYDOWN && message != WM_KEYUP) return false;
    const uint32_t vk = static_cast<uint32_t>(wParam);
    // Bit 30 of a key-down's lParam is set when the key was already down, which marks auto-repeat.
    const bool first_press = message == WM_KEYDOWN && (lParam & (LPARAM(1) << 30)) == 0;
    if (vk == VK_SNAPSHOT) {
        // Repeats and the release are claimed as well, though they do nothing, so the game never
        // sees part of a press.
        if (first_press) TakeScreenshot();
        return true;
    }
    // F10 is the player's only while the game's bindings leave it free.
    if (vk == VK_F10 && m_bindings.Get(SlotOfVirtualKey(VK_F10)) == 0) {
        if (first_press) m_display.set_scale_mode(NextScaleMode(m_display.scale_mode()));
        return true;
    }
    return false;
}

void PlayerKeys::TakeScreenshot() {
    const std::filesystem::path folder = ScreenshotFolder(m_player_folder);
    // The copy is delivered with a presented frame, after this method has asked for it, so the
    // lambda holds its own copies of both paths and does not depend on this object.
    m_draw.RequestFrameCopy([folder, game_dir = m_game_dir](const Frame& frame) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            LOG_WARN("app", "cannot make the screenshot folder %s: %s", folder.c_str(), ec.message().c_str());
            return;
        }
        // Named here rather than at the key press, so the time and the search for a free name
        // belong to the moment of writing.
        const std::filesystem::path file = ScreenshotFile(folder, game_dir, std::time(nullptr));
        const std::vector<uint8_t> rgb = ToRgb(frame.pixels, frame.pitch, frame.width, frame.height, frame.format);
        if (WritePngRgb(file, rgb.data(), frame.width, frame.height))
            LOG_INFO("app", "screenshot saved to %s", file.c_str());
    });
}

}  // namespace game
