// The command line of the program.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/backend.h"

namespace game {

/// What the program's exit code tells a script that ran it.
enum class ExitCode : int {
    Ok = 0,
    CannotStart = 1,     ///< no display, no such folder, or the backend failed
    Usage = 2,           ///< an unknown option or a bad value
    NoGame = 3,          ///< none of the five archives is in the game folder
    AlreadyRunning = 4,  ///< another copy of the game, or its launcher, runs
    GameErrors = 5,      ///< headless: the game logged errors in "GameErrorLog.txt"
    FrameNotShown = 6,   ///< headless: a frame to capture was never shown
};

struct CommandLine {
    std::filesystem::path game_dir;  // the working directory when none is given
    bool game_dir_given = false;
    platform::Options options;
    bool help = false;
    bool version = false;
    bool where = false;       // print the game folder and the player's folder, then end
    bool list_fonts = false;  // print the faces that stand for the Windows face names, then end
};

/// Parses argv; false with `error` set (one line) for an unknown option or a bad value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

/// The usage text that --help prints.
std::string UsageText();

}  // namespace game
