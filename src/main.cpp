// Process entry: reads the command line, picks the backend, builds the application object and
// runs it.
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "game/app/command_line.h"
#include "game/app/font_list.h"
#include "game/app/game_app.h"
#include "game/app/player_folder.h"
#include "game/resources/archive_slots.h"

namespace {

using game::ExitCode;

struct BackendEntry {
    const char* name;
    std::unique_ptr<platform::Backend> (*create)(const platform::Options&, std::string&);
};
constexpr BackendEntry kBackends[] = {
    {"sdl", platform::sdl::CreateSdlBackend},
    {"headless", platform::headless::CreateHeadlessBackend},
};

bool HoldsAGame(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const game::ArchiveSlotInfo& slot : game::kArchiveSlots)
        if (std::filesystem::is_regular_file(folder / slot.file_name, ec)) return true;
    return false;
}

// The sample game beside the program: "demo" in the build tree, "../share/lumo/demo" where it is
// installed. Empty when neither holds it.
std::filesystem::path SampleGameFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = program.parent_path();
    for (const std::filesystem::path& candidate : {dir / "demo", dir.parent_path() / "share" / "lumo" / "demo"})
        if (HoldsAGame(candidate)) return candidate;
    return {};
}
// The backend whose frames the log lines of a traced run are numbered by.
const platform::Backend* g_traced_backend = nullptr;
uint32_t TracedFrame() { return g_traced_backend->frames_shown(); }

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Every block from 128 KiB up (decoded images, file bytes, sound) is mapped on its own and
    // goes back to the system when freed. By default the heap raises that limit each time such
    // a block is freed, and then keeps the freed pages of one screen's pictures for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Log lines name files in the game's Shift-JIS; stderr shows them as UTF-8.
    base::SetLogTextConverter([](std::string_view text) { return platform::Cp932ToUtf8(text); });
    std::vector<std::string> args(argv, argv + argc);
    game::CommandLine cl;
    std::string error;
    if (!game::ParseCommandLine(args, cl, error)) {
        std::fprintf(stderr, "lumo: %s\nusage: lumo [options] [GAME_DIR] (see lumo --help)\n", error.c_str());
        return static_cast<int>(ExitCode::Usage);
    }
    if (cl.help) {
        std::fputs(game::UsageText().c_str(), stdout);
        return 0;
    }
    if (cl.where) {
        const std::filesystem::path folder = game::PlayerFolder(cl.game_dir, cl.options.save_dir);
        std::printf("game folder: %s\nsaves and settings: %s\n", cl.game_dir.c_str(), folder.c_str());
        // Saves of the other place show on the load screen too.
        std::error_code ec;
        const std::filesystem::path other = game::OtherPlayerFolder(cl.game_dir, folder);
        if (!other.empty() && std::filesystem::is_directory(other / "save", ec))
            std::printf("saves also read from: %s\n", (other / "save").c_str());
        return 0;
    }
    if (cl.list_fonts) {
        std::fputs(game::FontListText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("lumo %s\n", LUMO_VERSION);
        return 0;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(cl.game_dir, ec)) {
        std::fprintf(stderr, "lumo: the game folder %s does not exist\n", cl.game_dir.c_str());
        return static_cast<int>(ExitCode::CannotStart);
    }
    // Started with no folder (from the desktop's menu, say) where there is no game: the sample
    // game that came with the program plays.
    if (!cl.game_dir_given && !HoldsAGame(cl.game_dir)) {
        const std::filesystem::path sample = SampleGameFolder();
        if (!sample.empty()) {
            std::fprintf(stderr, "lumo: no game in %s; playing the sample game in %s\n", cl.game_dir.c_str(),
                         sample.c_str());
            cl.game_dir = sample;
        }
    }
    // A folder with none of the archives is not a game: say so once, and write nothing there.
    if (!HoldsAGame(cl.game_dir)) {
        std::string expected;
        for (const game::ArchiveSlotInfo& slot : game::kArchiveSlots)
            expected += std::string(expected.empty() ? "" : ", ") + slot.file_name;
        std::fprintf(stderr,
                     "lumo: %s にゲームが見つかりません（%s のどれもありません）。\n"
                     "lumo: no game found in %s (expected %s)\n",
                     cl.game_dir.c_str(), expected.c_str(), cl.game_dir.c_str(), expected.c_str());
        return static_cast<int>(ExitCode::NoGame);
    }
    if (!cl.options.headless) platform::sdl::SkipComposeTable();
    // The font configuration is read while the display and the sound device open.
    platform::PrepareSystemFonts();
    const char* wanted = cl.options.headless ? "headless" : "sdl";
    std::unique_ptr<platform::Backend> backend;
    for (const auto& entry : kBackends)
        if (std::string_view(entry.name) == wanted) backend = entry.create(cl.options, error);
    if (!backend) {
        std::fprintf(stderr, "lumo: %s\n", error.c_str());
        return static_cast<int>(ExitCode::CannotStart);
    }
    if (cl.options.trace_script) {
        // Each line then says in which frame it happened, the frame numbers of an input file.
        g_traced_backend = backend.get();
        base::SetLogFrameSource(TracedFrame);
    }
    int code = 0;
    int game_errors = 0;
    {
        game::CGameApp app(*backend, cl.options, cl.game_dir);
        code = app.WinMain();
        game_errors = app.GetErrorLog().GetLineCount();
    }
    const bool all_done = backend->finish();
    base::SetLogFrameSource(nullptr);
    if (code != 0) return code;
    // An automated run tells its script what went wrong; a player's run ends as the game did,
    // unless the author asked for --strict.
    if (cl.options.headless && !all_done) return static_cast<int>(ExitCode::FrameNotShown);
    if ((cl.options.headless || cl.options.strict) && game_errors > 0) {
        std::fprintf(stderr, "lumo: the game logged %d line(s) in GameErrorLog.txt\n", game_errors);
        return static_cast<int>(ExitCode::GameErrors);
    }
    return code;
}
