// lumo-arc: the archive tool for game authors.
//   lumo-arc pack [--stored] [--fast] [--slot S | --key K] ARCHIVE INPUT...
//   lumo-arc list [--slot S | --key K] ARCHIVE
//   lumo-arc extract [--slot S | --key K] [-C FOLDER] ARCHIVE [MEMBER...]
//   lumo-arc lib encode|decode IN OUT
//   lumo-arc --help
// Exit codes: 0 done, 1 a failure, 2 a usage error, 3 an archive whose directory does not
// read with the key.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arc_commands.h"
#include "base/log.h"
#include "engine/platform/cp932.h"
#include "game/resources/archive_slots.h"

namespace {

// The usage text: on stdout with exit code 0 when asked for, else on stderr with code 2.
int Usage(bool asked = false) {
    std::fputs(
        "usage:\n"
        "  lumo-arc pack [--stored] [--fast] [--slot S | --key K] ARCHIVE INPUT...\n"
        "      pack the files of folders (not recursing) and single files; LZSS unless --stored\n"
        "  lumo-arc list [--slot S | --key K] ARCHIVE\n"
        "  lumo-arc extract [--slot S | --key K] [-C FOLDER] ARCHIVE [MEMBER...]\n"
        "  lumo-arc lib encode|decode IN OUT\n"
        "      scramble or unscramble a .lib definition table\n"
        "The directory key comes from --key, from --slot (msg, gra, snd, dat, system or 0-4), or\n"
        "from the archive's file name (system.arc has its own key, every other archive the\n"
        "content key). Names on disk are UTF-8, names inside archives Shift-JIS.\n"
        "Exit codes: 0 done; 1 a file could not be read or written, or a member is missing or\n"
        "unreadable; 2 a usage error; 3 no member of the archive can be read with the key.\n",
        asked ? stdout : stderr);
    return asked ? arc_tool::kExitOk : arc_tool::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // The reader's warnings name members in Shift-JIS; the terminal reads UTF-8.
    base::SetLogTextConverter([](std::string_view text) { return platform::Cp932ToUtf8(text); });
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Usage(true);
    }
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "lib") {
        if (argc != 5) return Usage();
        const std::string mode = argv[2];
        if (mode != "encode" && mode != "decode") return Usage();
        return arc_tool::Lib(mode == "encode", argv[3], argv[4]);
    }
    if (command != "pack" && command != "list" && command != "extract") return Usage();

    arc_tool::PackOptions pack;
    arc_tool::ExtractOptions extract;
    std::vector<std::string> positional;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--stored" && command == "pack") {
            pack.stored = true;
        } else if (arg == "--fast" && command == "pack") {
            pack.fast = true;
        } else if (arg == "--key" && has_value) {
            pack.key = extract.key = argv[++i];
        } else if (arg == "--slot" && has_value) {
            const int slot = game::FindArchiveSlot(argv[++i]);
            if (slot < 0) {
                std::fprintf(stderr, "lumo-arc: unknown slot %s\n", argv[i]);
                return arc_tool::kExitUsage;
            }
            pack.key = extract.key = game::kArchiveSlots[slot].key;
        } else if (arg == "-C" && has_value && command == "extract") {
            extract.out_dir = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
            std::fprintf(stderr, "lumo-arc: unknown option %s\n", arg.c_str());
            return Usage();
        } else if (arg == "--") {
            for (++i; i < argc; ++i) positional.push_back(argv[i]);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) return Usage();
    pack.archive = extract.archive = positional[0];

    if (command == "pack") {
        if (positional.size() < 2) return Usage();
        pack.inputs.assign(positional.begin() + 1, positional.end());
        return arc_tool::Pack(pack);
    }
    if (command == "list") {
        if (positional.size() != 1) return Usage();
        return arc_tool::List(pack);
    }
    extract.members.assign(positional.begin() + 1, positional.end());
    return arc_tool::Extract(extract);
}
