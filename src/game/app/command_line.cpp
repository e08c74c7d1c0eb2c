// The command line.
#include "game/app/command_line.h"

#include <algorithm>
#include <charconv>

#include "game/debug/debug_viewers.h"
#include "game/message/text_hook.h"

namespace game {

// Holds the usage text and turns the program's arguments into a CommandLine. The parser goes over
// the arguments once, fills the result as it goes and stops at the first error with a message for
// the user. Rules that tie one option to another wait until after the loop, so such options may
// come in either order. Requests such as --help or --where are only recorded for the caller. The
// usage text and the parser's branches are separate, so a new option needs an entry in both.
std::string UsageText() {
    // The manual page lumo.6 is made from this text at build time (dist/man_page.cmake): the
    // first line is the synopsis, the lines up to the first empty one the description, a line
    // ending in ':' opens a section, a line that starts with two spaces and a word an entry of
    // it, and a line that starts with more spaces goes on with the entry.
    return "usage: lumo [options] [GAME_DIR]\n"
           "Plays a visual novel written for Windows from its five archives.\n"
           "GAME_DIR is the folder that holds them (default: the working directory, or the\n"
           "sample game installed with the program when that holds no game).\n"
           "\n"
           "Options:\n"
           "  --window              start in a window (the default unless the game's settings say otherwise)\n"
           "  --fullscreen          start in full screen\n"
           "  --pixel-format F      run as on a desktop in pixel format F: 565, 555, 888 or 8888 (default)\n"
           "  --headless            run without a window, on a virtual clock\n"
           "  --input FILE          headless: scripted input (mouse, keys, wheel, close, answers)\n"
           "  --capture N:FILE.png  headless: write frame N as a PNG (may be repeated)\n"
           "  --frames N            headless: stop after N frames\n"
           "  --audio-out FILE.wav  headless: write the mixed sound as a WAV file\n"
           "  --dump VIEWS          headless: print debug views on stdout (UTF-8); VIEWS is a comma-separated\n"
           "                        list of tasks, script, surfaces, sound and variables\n"
           "  --dump-frame N        headless: print them after frame N (default: the last frame)\n"
           "  --trace-script        log every script chunk the game runs (text and tags)\n"
           "  --strict              print every content error on stderr, count unknown tags and jumps to\n"
           "                        missing labels among them, and end with code 5 after any\n"
           "  --save-dir DIR        keep the saves, settings and logs in DIR: nothing is written beside\n"
           "                        the archives\n"
           "  --where               print the game folder and the folder of the saves and settings\n"
           "  --list-fonts          print which installed face stands for each Windows face name\n"
           "  --new-game            start a new game at once, without the opening and the title,\n"
           "                        and end the program when the play returns to the title\n"
           "  --scale MODE          a resizable window with the picture scaled: integer (whole multiples),\n"
           "                        sharp (whole multiples, then smoothly to fit) or smooth; F10 cycles\n"
           "                        the modes and back to the game's own window size\n"
           "  --present PATH        how frames reach the window: renderer (SDL's accelerated renderer),\n"
           "                        surface (the window surface, updated where the picture changed) or\n"
           "                        auto (the default: the renderer on a graphics card, the surface on a\n"
           "                        software device such as llvmpipe or Xvfb); the environment variable\n"
           "                        LUMO_PRESENT says the same when the option is not given\n"
           "  --text-hook WHERE     write each page's text as UTF-8 when it waits for the player:\n"
           "                        stdout (a blank line after each page) or clipboard\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "Exit codes:\n"
           "  0                     the game ended normally\n"
           "  1                     it could not start: no display, no such folder, or the backend failed\n"
           "  2                     an unknown option or a bad value\n"
           "  3                     no game in the folder: none of the five archives is there\n"
           "  4                     another copy of the game, or its launcher, is running\n"
           "  5                     headless: the game logged errors in GameErrorLog.txt\n"
           "  6                     headless: a --capture or --dump-frame frame was never shown\n";
}

namespace {

// The names of a --dump value, each once, in the order given.
bool ParseDumpViews(const std::string& list, std::vector<std::string>& views) {
    // Starting empty makes a second --dump replace the views of the first instead of adding to
    // them.
    views.clear();
    std::size_t start = 0;
    for (;;) {
        // For "tasks,sound,tasks" the commas are found at 5 and 11, so the names start at 0, 6 and
        // 12. The second "tasks" is known already, which leaves tasks and sound.
        const std::size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!DebugViewFromName(name)) return false;
        if (std::find(views.begin(), views.end(), name) == views.end()) views.push_back(name);
        if (comma == std::string::npos) return true;
        // After a trailing comma this equals the length of the list, which substr accepts; the
        // last name is then empty and is looked up like the others.
        start = comma + 1;
    }
}

}  // namespace

// On false, error holds the message and out may be partly filled, so it should not be used. Fields
// whose option is not given mostly keep what the caller put there, which is why out should arrive
// with its defaults. When an option that sets one value is repeated, the last one counts.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    bool have_dir = false;
    // Takes the next argument as the value, whatever it looks like: "--save-dir --strict" names a
    // folder called "--strict". The index is passed by reference, so the main loop does not read
    // the value again as an argument of its own.
    auto value = [&](size_t& i, const std::string& name, std::string& v) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        v = args[++i];
        return true;
    };
    // The whole text must be a decimal number that fits 32 bits. "12a" fails because parsing stops
    // before the end, "4294967296" because it overflows, and an empty text or "-1" because no
    // digit comes first.
    auto number = [](const std::string& s, uint32_t& n) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        return ec == std::errc() && p == s.data() + s.size();
    };
    // Set by the options that only make sense without a window. The name kept is that of the last
    // such option: "--frames 5 --audio-out a.wav" without --headless reports --audio-out.
    bool headless_only = false;
    std::string headless_option;
    // Argument 0 is the program's name, so the options start at 1.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--window") {
            // Shares its field with --fullscreen, so the later of the two wins.
            out.options.fullscreen = false;
        } else if (a == "--fullscreen") {
            out.options.fullscreen = true;
        } else if (a == "--trace-script") {
            out.options.trace_script = true;
        } else if (a == "--strict") {
            out.options.strict = true;
        } else if (a == "--new-game") {
            out.options.new_game = true;
        } else if (a == "--save-dir") {
            if (!value(i, a, v)) return false;
            out.options.save_dir = v;
        } else if (a == "--where") {
            out.where = true;
        } else if (a == "--list-fonts") {
            out.list_fonts = true;
        } else if (a == "--headless") {
            out.options.headless = true;
        } else if (a == "--pixel-format") {
            if (!value(i, a, v)) return false;
            uint32_t code = 0;
            if (!number(v, code)) {
                error = "--pixel-format takes 565, 555, 888 or 8888";
                return false;
            }
            // The number is kept beside the parsed format, which changes only when
            // ParsePixelFormat knows the text.
            out.options.pixel_format_code = static_cast<int>(code);
            if (auto f = platform::ParsePixelFormat(v)) out.options.pixel_format = *f;
        } else if (a == "--scale") {
            if (!value(i, a, v)) return false;
            out.options.scale = platform::ParseScaleMode(v);
            if (!out.options.scale) {
                error = "--scale takes integer, sharp or smooth";
                return false;
            }
        } else if (a == "--present") {
            if (!value(i, a, v)) return false;
            out.options.present = platform::ParsePresentPath(v);
            if (!out.options.present) {
                error = "--present takes auto, renderer or surface";
                return false;
            }
        } else if (a == "--text-hook") {
            if (!value(i, a, v)) return false;
            // The parsed target serves only as a check here; the option keeps the text itself.
            if (!ParseTextHookTarget(v)) {
                error = "--text-hook takes stdout or clipboard";
                return false;
            }
            out.options.text_hook = v;
        } else if (a == "--input") {
            if (!value(i, a, v)) return false;
            out.options.input_file = v;
            headless_only = true, headless_option = a;
        } else if (a == "--capture") {
            if (!value(i, a, v)) return false;
            // The first colon divides the value, so the file name may contain more of them:
            // "12:a:b.png" is frame 12 and file "a:b.png".
            const size_t colon = v.find(':');
            uint32_t frame = 0;
            // The missing colon is tested first, as the other tests rely on its position.
            // "0:a.png" fails on the frame number, ":a.png" on the empty number and "12:" on the
            // empty file name.
            if (colon == std::string::npos || !number(v.substr(0, colon), frame) || frame == 0 ||
                colon + 1 == v.size()) {
                error = "--capture takes FRAME:FILE.png with a frame number from 1";
                return false;
            }
            // Captures add up, one entry for each --capture, where most repeated options replace
            // the earlier value.
            out.options.captures.push_back({frame, v.substr(colon + 1)});
            headless_only = true, headless_option = a;
        } else if (a == "--frames") {
            if (!value(i, a, v)) return false;
            // Zero is accepted here, unlike the frame numbers of --capture and --dump-frame.
            if (!number(v, out.options.frames)) {
                error = "--frames takes a number";
                return false;
            }
            headless_only = true, headless_option = a;
        } else if (a == "--audio-out") {
            if (!value(i, a, v)) return false;
            out.options.audio_out = v;
            headless_only = true, headless_option = a;
        } else if (a == "--dump") {
            if (!value(i, a, v)) return false;
            if (!ParseDumpViews(v, out.options.dump_views)) {
                error = "--dump takes tasks, script, surfaces, sound or variables, separated by commas";
                return false;
            }
            headless_only = true, headless_option = a;
        } else if (a == "--dump-frame") {
            if (!value(i, a, v)) return false;
            // Zero is refused because the check after the loop reads a dump_frame of 0 as "not
            // given".
            if (!number(v, out.options.dump_frame) || out.options.dump_frame == 0) {
                error = "--dump-frame takes a frame number from 1";
                return false;
            }
            headless_only = true, headless_option = a;
        } else if (!a.empty() && a[0] == '-') {
            // A folder whose name begins with a dash has to be written with a path before it, such
            // as "./-game". An empty argument does not come here and counts as the folder.
            error = "unknown option " + a;
            return false;
        } else if (!have_dir) {
            out.game_dir = a;
            have_dir = true;
            // Lets the caller tell a folder the user named from the working directory filled in at
            // the end.
            out.game_dir_given = true;
        } else {
            error = "only one game folder can be given";
            return false;
        }
    }
    // Checked after the loop so that --dump may follow --dump-frame. A --dump that parsed leaves
    // at least one view, so an empty list means that none was asked for.
    if (out.options.dump_frame != 0 && out.options.dump_views.empty()) {
        error = "--dump-frame needs --dump";
        return false;
    }
    // Also waits for the whole line, since --headless may come last. A request for help or the
    // version passes without it, so "--help --frames 5" is accepted.
    if (headless_only && !out.options.headless && !out.help && !out.version) {
        error = headless_option + " needs --headless";
        return false;
    }
    // Only the folder is filled in; game_dir_given is left alone, so the fallback does not pass
    // for the user's choice.
    if (!have_dir) out.game_dir = std::filesystem::current_path();
    return true;
}

}  // namespace game
