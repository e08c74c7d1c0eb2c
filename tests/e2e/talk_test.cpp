// The sample game talks: after its opening scene a headless run clicks through the pages of
// its conversation, and the captured frames match their golden pictures: a page being typed,
// the same page completed by a click before its typing ended, a speaker's plate with ruby,
// a page in vertical writing, and numbers from variables, one with separators, under the system
// bar that the mouse opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The conversation starts at frame 467; at text speed 8 one character starts per frame and
// fades in over the next nine. A click is a move, a press and a release, one per frame, so the
// interpreter acts on it three frames after its frame.
constexpr const char* kClicks[] = {
    "485",  // while the first page is still typing: the page is completed at once
    "500",  // the completed page advances: Haru, with ruby
    "540",  // Aki, with a star
    "590",  // colour and size
    "640",  // centred
    "690",  // right-aligned
    "740",  // vertical writing
    "780",  // numbers, one with separators
};
// Then the mouse goes to the top of the screen, and the system bar slides down over the scene.
constexpr const char* kBarMove = "800 move 400 10";

struct Shot {
    int frame;
    const char* what;
};
constexpr Shot kShots[] = {
    {480, "the narrator's first page being typed, no plate, no click icon"},
    {492, "the same page completed by the click, with the click icon"},
    {535, "Haru's plate, ruby over the colour name, the click icon"},
    {775, "a page in vertical writing, its first column at the right"},
    {845,
     "Aki's plate, the date, the day and a number with separators from variables, a note icon; the "
     "system bar open at the top, and no click icon while it is open"},
};

TEST(Talk, ClickingThroughTheConversationMatchesItsGoldenPictures) {
    const fs::path dir = CopyOfDemo("talk_8888");
    {
        std::ofstream input(dir / "input.txt");
        for (const char* frame : kClicks) input << frame << " click left 400 300\n";
        input << kBarMove << "\n";
    }
    ProgramRun run;
    run.args = {
        LumoProgram().string(),      "--headless", "--new-game", "--pixel-format", "8888", "--frames", "850", "--input",
        (dir / "input.txt").string()};
    for (const Shot& s : kShots) {
        run.args.push_back("--capture");
        run.args.push_back(std::to_string(s.frame) + ":" + (dir / (std::to_string(s.frame) + ".png")).string());
    }
    run.args.push_back(dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Every name plate, icon and window picture the conversation uses is in the archives.
    EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt")) << ReadFile(dir / "GameErrorLog.txt");
    for (const Shot& s : kShots) {
        SCOPED_TRACE(s.what);
        char golden[64];
        std::snprintf(golden, sizeof golden, "talk_f%03d_8888.png", s.frame);
        EXPECT_TRUE(MatchesGolden(dir / (std::to_string(s.frame) + ".png"), "tests/e2e/golden", golden,
                                  dir / ("out_" + std::to_string(s.frame))));
    }
}

}  // namespace
