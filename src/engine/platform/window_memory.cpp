// The player's window settings file.
#include "engine/platform/window_memory.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/platform/file_io.h"

namespace platform {

std::filesystem::path UserConfigFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Testing the first character rejects both an empty value and a relative path, which would
    // otherwise make the folder depend on the current directory.
    if (config && *config == '/') return config;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config";
    return {};
}

std::filesystem::path WindowMemoryFile() {
    const std::filesystem::path config = UserConfigFolder();
    // An empty folder is passed on as it is, because appending to it would give the relative path
    // "lumo/window.conf". Loading and saving both test for the empty path.
    return config.empty() ? config : config / "lumo" / "window.conf";
}

WindowMemory LoadWindowMemory(const std::filesystem::path& file) {
    WindowMemory m;
    std::vector<uint8_t> bytes;
    if (file.empty() || ReadRegularFile(file, 4096, bytes) != FileError::None) return m;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    // Each line gets its own stream, so a malformed one cannot upset the next. The "#" line that
    // SaveWindowMemory writes matches no key, and a repeated key overrides the earlier one.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "scale") {
            std::string mode;
            fields >> mode;
            m.scale = ParseScaleMode(mode);
        } else if (key == "size") {
            int w = 0, h = 0;
            // Both numbers must parse and lie in range before either is stored: "size 800 100"
            // changes nothing, since 100 is below 200.
            if (fields >> w >> h && w >= kMinWindowSide && h >= kMinWindowSide && w <= kMaxWindowSide &&
                h <= kMaxWindowSide) {
                m.width = w, m.height = h;
            }
        }
    }
    return m;
}

bool SaveWindowMemory(const std::filesystem::path& file, const WindowMemory& memory) {
    if (file.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string text = "# lumo: the window's scaling and size, written when the game ends\n";
    // Unknown parts are left out, so that loading the file leaves them unknown again.
    if (memory.scale) text += std::string("scale ") + ScaleModeName(*memory.scale) + "\n";
    if (memory.width > 0 && memory.height > 0)
        text += "size " + std::to_string(memory.width) + " " + std::to_string(memory.height) + "\n";
    std::string error;
    if (!ReplaceFile(file, std::vector<uint8_t>(text.begin(), text.end()), error)) {
        LOG_WARN("platform", "cannot keep the window's size in %s: %s", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
