// The player's own keys: scaling and screenshots.
#include "game/app/player_keys.h"

#include <cstdlib>
#include <vector>

#include "base/log.h"
#include "engine/platform/messages.h"
#include "engine/platform/png_writer.h"

namespace game {

using namespace platform;

std::filesystem::path ScreenshotFolder(const std::filesystem::path& game_dir) {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && *pictures) return std::filesystem::path(pictures) / "lumo";
    return game_dir / "save";
}

std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, const std::filesystem::path& game_dir,
                                     std::time_t when) {
    std::error_code ec;
    std::string game = std::filesystem::weakly_canonical(game_dir, ec).filename().string();
    if (ec || game.empty()) game = game_dir.filename().string();
    if (game.empty() || game == "." || game == "..") game = "game";
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = game + "-" + stamp;
    std::filesystem::path file = folder / (base + ".png");
    for (int n = 2; std::filesystem::exists(file, ec) || std::filesystem::is_symlink(file, ec); ++n)
        file = folder / (base + "-" + std::to_string(n) + ".png");
    return file;
}

bool PlayerKeys::OnKey(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYDOWN && message != WM_KEYUP) return false;
    const uint32_t vk = static_cast<uint32_t>(wParam);
    const bool first_press = message == WM_KEYDOWN && (lParam & (LPARAM(1) << 30)) == 0;
    if (vk == VK_SNAPSHOT) {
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
    const std::filesystem::path folder = ScreenshotFolder(m_game_dir);
    m_draw.RequestFrameCopy([folder, game_dir = m_game_dir](const Frame& frame) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            LOG_WARN("app", "cannot make the screenshot folder %s: %s", folder.c_str(), ec.message().c_str());
            return;
        }
        const std::filesystem::path file = ScreenshotFile(folder, game_dir, std::time(nullptr));
        const std::vector<uint8_t> rgb = ToRgb(frame.pixels, frame.pitch, frame.width, frame.height, frame.format);
        if (WritePngRgb(file, rgb.data(), frame.width, frame.height))
            LOG_INFO("app", "screenshot saved to %s", file.c_str());
    });
}

}  // namespace game
