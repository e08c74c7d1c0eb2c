// The front of the sample game, run headless: the logo movie, the title with its click prompt
// and menu, a new game that fades in from the title, and the return to the title when a play
// ends; a click during the logo skips it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramResult RunTitle(const fs::path& dir, const std::string& input, int frames) {
    std::ofstream(dir / "input.txt") << input;
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--trace-script", "--input", (dir / "input.txt").string(),
                "--frames", std::to_string(frames), dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    fs::create_directories(dir / "run");
    return RunProgram(run);
}

// The sample game's new-game card ("はじめから") lies at (100, 430), 120 x 140.
constexpr const char* kNewGame = "160 500";

TEST(TitleFlow, TheLogoThenTheTitleThenANewGameThatFadesInFromIt) {
    const fs::path dir = CopyOfDemo("title_flow");
    // Nothing but the opening for five seconds: no script runs before the player chooses.
    const ProgramResult idle = RunTitle(dir, "", 150);
    ASSERT_EQ(idle.exit_code, 0) << idle.err;
    EXPECT_NE(idle.err.find("movie\\logo.mpg"), std::string::npos) << idle.err;
    EXPECT_EQ(idle.err.find("script text"), std::string::npos) << idle.err;

    // The prompt's click brings the menu; the card starts the play, whose first chunk runs only
    // after the second of the opening fade.
    const ProgramResult play =
        RunTitle(dir, std::string("165 click left 400 300\n200 move ") + kNewGame + "\n215 click left " + kNewGame + "\n",
                 330);
    ASSERT_EQ(play.exit_code, 0) << play.err;
    EXPECT_NE(play.err.find("script tag"), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("ended after 330 frames"), std::string::npos) << play.err;
}

TEST(TitleFlow, AClickDuringTheLogoSkipsToTheTitle) {
    const fs::path dir = CopyOfDemo("title_skip");
    // Skipped at frame 20, the title fades in at once instead of after the logo's two seconds.
    const ProgramResult r = RunTitle(
        dir, std::string("20 click left 400 300\n140 click left 400 300\n175 move ") + kNewGame + "\n190 click left " + kNewGame + "\n",
        300);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("script tag"), std::string::npos) << r.err;
}

}  // namespace
