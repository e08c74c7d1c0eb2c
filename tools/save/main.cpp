// lumo-save: what a save file or "option.dat" holds, read through the game's own readers.
//   lumo-save show FILE                header, script position and what the game state holds
//   lumo-save thumbnail FILE OUT.png   the save's 128 x 96 picture
//   lumo-save option FILE              "option.dat": the 40 options, the global variables, the CG-seen flags
// Exit codes: 0 done, 1 the file cannot be read or written, 2 usage, 3 the file is damaged.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "engine/platform/file_io.h"
#include "engine/platform/png_writer.h"
#include "game/resources/save_archive.h"
#include "game/save/game_state.h"
#include "game/script/option_block.h"
#include "game/script/saved_game.h"
#include "game/script/system_data.h"
#include "game/script/variable_store.h"

namespace {

using game::GameState;

constexpr const char* kUsage =
    "usage: lumo-save show FILE | thumbnail FILE OUT.png | option FILE\n"
    "exit codes: 0 done, 1 cannot read or write, 2 usage, 3 damaged file\n";

// The options as the options screen and the interpreter name them.
constexpr const char* kOptionNames[game::kOptionCount] = {
    "skip running",
    "auto running",
    "auto time (ms)",
    "right click (0 save, 1 skip, 2 hide)",
    "stored 4",
    "windowed",
    "cut effects",
    "skip unread",
    "stored 8",
    "master mute",
    "music mute",
    "stored 11",
    "effects mute",
    "text speed",
    "auto wait after a voice",
    "master level",
    "music level",
    "stored 17",
    "effects level",
    "last save page",
    "last save slot",
    "wheel",
    "confirmations",
    "skip requested",
    "auto requested",
    "cursor to the choice",
    "skip ends at a choice",
    "voice level 0",
    "voice level 1",
    "voice level 2",
    "voice level 3",
    "voice level 4",
    "voice mute 0",
    "voice mute 1",
    "voice mute 2",
    "voice mute 3",
    "voice mute 4",
    "auto wait",
    "window opacity",
    "menu animation",
};

// Names and texts in the saves are CP932, so each one goes through here before it is printed and
// the output is UTF-8 throughout.
std::string Utf8(const std::string& cp932) { return platform::Cp932ToUtf8(cp932); }

// Fills bytes with the file at path, at most limit bytes long. On failure the reason has already
// gone to stderr, so callers just return exit code 1.
bool ReadWhole(const char* path, std::uintmax_t limit, std::vector<uint8_t>& bytes) {
    const platform::FileError error = platform::ReadRegularFile(path, limit, bytes);
    if (error == platform::FileError::None) return true;
    std::fprintf(stderr, "lumo-save: %s %s\n", path, platform::DescribeFileError(error, path, limit).c_str());
    return false;
}

// Prints everything that was parsed before it reports damage, so a file that is cut short still
// shows what could be read from it.
int Show(const char* path) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, GameState::kMaxFileSize, bytes)) return 1;
    game::SaveContents save;
    // Null means the whole file parsed; otherwise this is the name of the part where parsing
    // stopped, which is printed below and compared by name in Thumbnail.
    const char* stopped = GameState::Parse(bytes.data(), bytes.size(), save);
    const std::tm& t = save.when;
    // std::tm counts years from 1900 and months from 0, so tm_year 105 and tm_mon 0 print as
    // 2005/01.
    std::printf("saved: %04d/%02d/%02d %02d:%02d:%02d\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
    std::printf("text: %s\n", Utf8(save.summary).c_str());
    const game::SavedGame& g = *save.game;
    std::printf("script: %s at %d (scene \"%s\", %d calls deep)\n", Utf8(g.script).c_str(), g.position,
                Utf8(g.title).c_str(), g.returns.top);
    std::printf("image layers: %zu, zoom views: %zu, sound channels: %zu\n", g.scene.layers.size(),
                g.scene.zooms.size(), g.sound.channels.size());
    std::printf("variables: %zu integers, %zu texts\n", g.variables.ints.size(), g.variables.strings.size());
    // An empty path, whose first character is the terminating zero, means no movie.
    std::printf("movie: %s%s\n", g.movie.path[0] ? Utf8(g.movie.path).c_str() : "none",
                g.movie.loop ? " (looping)" : "");
    if (stopped) {
        std::printf("damaged: the file is cut short or wrong in its %s\n", stopped);
        return 3;
    }
    return 0;
}

int Thumbnail(const char* path, const char* out) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, GameState::kMaxFileSize, bytes)) return 1;
    game::SaveContents save;
    const char* stopped = GameState::Parse(bytes.data(), bytes.size(), save);
    // Only a stop in the header refuses the picture. A save damaged further on still gives its
    // picture and exit code 0, unlike in Show.
    if (stopped && std::strcmp(stopped, "header") == 0) {
        std::fprintf(stderr, "lumo-save: %s holds no whole picture\n", path);
        return 3;
    }
    // Bottom-up rows of blue, green, red become top-down RGB.
    const int w = GameState::kThumbnailWidth, h = GameState::kThumbnailHeight;
    // The cast comes before the multiplication so that the size is worked out in size_t: 128 x 96
    // x 3 is 36864 bytes.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are packed at w * 3 bytes without padding. For y = 0 this reads stored row 95,
            // which starts at byte 95 * 128 * 3 = 36480, and for y = 95 it reads row 0.
            const uint8_t* s = save.thumbnail.data() + (static_cast<std::size_t>(h - 1 - y) * w + x) * 3;
            uint8_t* d = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            d[0] = s[2], d[1] = s[1], d[2] = s[0];
        }
    if (!platform::WritePngRgb(out, rgb.data(), w, h)) {
        std::fprintf(stderr, "lumo-save: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

// One archive reads the variables, the options and the CG-seen bits in turn, each starting where
// the last ended, so these reads must stay in this order.
int Option(const char* path) {
    std::vector<uint8_t> bytes;
    // The limit is 64 MiB, 67108864 bytes.
    if (!ReadWhole(path, 64u << 20, bytes)) return 1;
    game::VariablesRecord variables;
    game::SaveArchive archive = game::SaveArchive::Reader(bytes.data(), bytes.size());
    variables.Serialise(archive);
    game::OptionBlock options;
    // The reference matters: the archive is in reading mode and Int stores into v.
    for (int32_t& v : options.values) archive.Int(v);
    game::CgSeenBits seen;
    archive.Bytes(seen.bytes.data(), seen.bytes.size());
    // k picks both the value and its name, so kOptionNames must keep the order of the option
    // block. The 38 columns hold the longest name, which has 36 characters.
    for (int k = 0; k < game::kOptionCount; ++k) std::printf("option %2d %-38s %d\n", k, kOptionNames[k], options[k]);
    for (const auto& v : variables.ints)
        std::printf("integer %s = %d [%d..%d]\n", Utf8(v.name).c_str(), v.value, v.min, v.max);
    for (const auto& v : variables.strings)
        std::printf("text %s = \"%s\"\n", Utf8(v.name).c_str(), Utf8(v.value).c_str());
    std::string rows;
    // Each byte holds eight flags, so rows run from 0 to kBytes * 8 - 1. Rows 0 and 5 seen give "0
    // 5".
    for (int row = 0; row < game::CgSeenBits::kBytes * 8; ++row)
        if (seen.IsSeen(row)) rows += (rows.empty() ? "" : " ") + std::to_string(row);
    std::printf("CG seen: %s\n", rows.empty() ? "none" : rows.c_str());
    // The archive's state is checked once, after the listing, so a damaged file prints its lines
    // first and then returns 3.
    if (!archive.Ok()) {
        std::printf("damaged: %s\n", archive.Failure());
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments the verb is empty, matches nothing below and ends in the usage text with
    // exit code 2.
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "--help" || verb == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The argument counts are exact: a missing or an extra argument falls through to the usage
    // text as well.
    if (verb == "show" && argc == 3) return Show(argv[2]);
    if (verb == "thumbnail" && argc == 4) return Thumbnail(argv[2], argv[3]);
    if (verb == "option" && argc == 3) return Option(argv[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
