// Process entry: reads the command line, picks the backend, builds the application object and
// runs it.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"

namespace {

struct BackendEntry {
    const char* name;
    std::unique_ptr<platform::Backend> (*create)(const platform::Options&, std::string&);
};
constexpr BackendEntry kBackends[] = {
    {"sdl", platform::sdl::CreateSdlBackend},
    {"headless", platform::headless::CreateHeadlessBackend},
};

}  // namespace

int main(int argc, char** argv) {
    // Log lines name files in the game's Shift-JIS; stderr shows them as UTF-8.
    engine::SetLogTextConverter([](std::string_view text) { return platform::Cp932ToUtf8(text); });
    std::vector<std::string> args(argv, argv + argc);
    game::CommandLine cl;
    std::string error;
    if (!game::ParseCommandLine(args, cl, error)) {
        std::fprintf(stderr, "lumo: %s\nusage: lumo [options] [GAME_DIR] (see lumo --help)\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(game::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("lumo %s\n", LUMO_VERSION);
        return 0;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.game_dir, ec)) {
        std::fprintf(stderr, "lumo: the game folder %s does not exist\n", cl.game_dir.c_str());
        return 1;
    }
    const char* wanted = cl.options.headless ? "headless" : "sdl";
    std::unique_ptr<platform::Backend> backend;
    for (const auto& entry : kBackends)
        if (std::string_view(entry.name) == wanted) backend = entry.create(cl.options, error);
    if (!backend) {
        std::fprintf(stderr, "lumo: %s\n", error.c_str());
        return 1;
    }
    int code = 0;
    {
        game::CGameApp app(*backend, cl.options, cl.game_dir);
        app.WinMain();
        code = app.GetExitCode();
    }
    backend->finish();
    return code;
}
