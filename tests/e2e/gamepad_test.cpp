// The game pad on the sample game, run headless with the pad's buttons in the input script:
// each button does what the mouse button or the key it stands for does (the frames are the
// same), its directions carry the pointer onto the items of the screen, and the pad alone
// plays the game from the title to an ending.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/platform/png_writer.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramRun PadRun(const fs::path& dir, const fs::path& input, bool new_game, int frames) {
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--input", input.string(), "--frames", std::to_string(frames)};
    if (new_game) run.args.push_back("--new-game");
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return run;
}

// The first pages of the conversation clicked through, the pointer in the middle.
constexpr const char* kPages = "400 move 400 300\n485 click left\n500 click left\n540 click left\n";

struct Case {
    const char* name;
    bool new_game;       // straight into the play; else the title
    bool pages_read;     // a run before has read the pages (skipping passes read text only)
    const char* before;  // the input both runs share
    const char* pad;     // the pad's input
    const char* same;    // the mouse's or keyboard's input it stands for (the sample's bindings)
    int capture;         // the frame compared
};
// clang-format off
const Case kCases[] = {
    {"A is the left button",            true,  false, kPages, "600 pad a",  "600 click left",  620},
    {"B is the right button",           true,  false, kPages, "600 pad b",  "600 click right", 620},
    {"X hides the window like Space",   true,  false, kPages, "600 pad x",  "600 key space",   620},
    {"Y opens the backlog like Back",   true,  false, kPages, "600 pad y",  "600 key back",    650},
    {"RB starts auto like Shift",       true,  false, kPages, "600 pad rb", "600 key shift",   890},
    {"LB starts skipping like Ctrl",    true,  true,  kPages, "600 pad lb", "600 key ctrl",    690},
    // From the middle of the screen: right onto せってい, on to おわる, and back.
    {"the D-pad moves onto a card",     false, false, "165 click left 400 300\n",
     "200 pad right\n210 pad right\n220 pad left\n", "200 move 480 500\n", 250},
};
// clang-format on

std::vector<uint8_t> Frame(const Case& c, const std::string& variant, const std::string& input) {
    const fs::path dir = CopyOfDemo(std::string("pad_") + std::to_string(&c - kCases) + "_" + variant);
    if (c.pages_read) {
        std::ofstream(dir / "read.txt") << kPages << "590 click left\n640 click left\n690 click left\n740 click left\n";
        ProgramRun read = PadRun(dir, dir / "read.txt", true, 800);
        read.args.push_back(dir.string());
        const ProgramResult r = RunProgram(read);
        EXPECT_EQ(r.exit_code, 0) << r.err;
    }
    std::ofstream(dir / "input.txt") << c.before << input << "\n";
    ProgramRun run = PadRun(dir, dir / "input.txt", c.new_game, c.capture + 5);
    run.args.push_back("--capture");
    run.args.push_back(std::to_string(c.capture) + ":" + (dir / "frame.png").string());
    run.args.push_back(dir.string());
    const ProgramResult r = RunProgram(run);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(platform::ReadPngRgb(dir / "frame.png", rgb, w, h)) << r.err;
    return rgb;
}

TEST(Gamepad, EachButtonDoesWhatItsMouseButtonOrKeyDoes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> pad = Frame(c, "pad", c.pad), same = Frame(c, "same", c.same),
                                   nothing = Frame(c, "nothing", "");
        ASSERT_FALSE(pad.empty());
        EXPECT_TRUE(pad == same) << "the pad's frame differs from the one its mouse button or key gives";
        EXPECT_FALSE(pad == nothing) << "the pad's input changed nothing";
    }
}

TEST(Gamepad, PlaysTheSampleGameFromTheTitleToAnEnding) {
    const fs::path dir = CopyOfDemo("pad_playthrough");
    ProgramRun run = PadRun(dir, SourceDir() / "tests/e2e/playthrough/letter_pad.txt", false, 5400);
    run.args.push_back("--trace-script");
    run.args.push_back(dir.string());
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    size_t at = 0;
    for (const char* line :
         {"choice taken: 1 町を通る", "choice taken: 1 公園", "mask region taken: 1", "choice taken: 1 屋台をまわる",
          "choice taken: 1 空へ手紙を飛ばそうと誘う", "<Mov g_extra, 1>", "return to title"}) {
        SCOPED_TRACE(line);
        at = r.err.find(line, at);
        ASSERT_NE(at, std::string::npos) << r.err;
    }
}

}  // namespace
