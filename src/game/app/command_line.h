// The command line of the program.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/backend.h"

namespace game {

struct CommandLine {
    std::filesystem::path game_dir;   // the working directory when none is given
    platform::Options options;
    bool help = false;
    bool version = false;
};

/// Parses argv; false with `error` set (one line) for an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

/// The usage text that --help prints.
std::string UsageText();

}  // namespace game
