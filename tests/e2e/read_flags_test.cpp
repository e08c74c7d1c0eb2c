// The sample game played twice in one folder: the first run reads the first pages of the
// conversation and leaves "kidoku.dat" in sys\ when it ends; the second run shows those pages
// in the read colour, and the wheel turned away opens the backlog over the play and turned
// back closes it again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

const char* const kArchives[] = {"msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc"};

// The conversation starts at frame 467; at 480 its first page is being typed. The click at 485
// completes it, the one at 500 clears it (the backlog takes it) and shows the second page.
constexpr const char* kClicks[] = {"485 click left 400 300", "500 click left 400 300"};
// In the second run: the wheel away opens the backlog (its fade-in takes 500 ms), and the
// wheel toward the player on its newest page closes it.
constexpr const char* kBacklog[] = {"560 wheel 1", "620 wheel -1"};
constexpr int kTyping = 480, kBacklogShown = 600, kBackInPlay = 660;

// One run of the program in `dir` for `frames` frames with the input lines and a capture
// at each frame of `shots` into "<run>_<frame>.png".
ProgramResult RunGame(const fs::path& dir, const char* run, int frames, const std::vector<std::string>& input,
                      const std::vector<int>& shots) {
    const fs::path input_file = dir / (std::string(run) + "_input.txt");
    {
        std::ofstream out(input_file);
        for (const std::string& line : input) out << line << "\n";
    }
    ProgramRun r;
    r.args = {LumoProgram().string(), "--headless", "--new-game",       "--pixel-format", "8888", "--frames",
              std::to_string(frames), "--input",    input_file.string()};
    for (int shot : shots) {
        r.args.push_back("--capture");
        r.args.push_back(std::to_string(shot) + ":" +
                         (dir / (std::string(run) + "_" + std::to_string(shot) + ".png")).string());
    }
    r.args.push_back(dir.string());
    r.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    r.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(r);
}

TEST(ReadFlags, PagesReadInTheFirstRunShowReadInTheSecondAndTheWheelOpensTheBacklog) {
    const fs::path dir = ScratchDir("read_flags_8888");
    for (const char* a : kArchives) fs::copy_file(BuildDir() / "demo" / a, dir / a);
    fs::create_directories(dir / "run");

    std::vector<std::string> input(std::begin(kClicks), std::end(kClicks));
    const ProgramResult first = RunGame(dir, "first", 520, input, {kTyping});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_TRUE(fs::exists(dir / "sys" / "kidoku.dat"));
    {
        SCOPED_TRACE("first run: the page typed in the unread colour");
        EXPECT_TRUE(
            MatchesGolden(dir / "first_480.png", "tests/e2e/golden", "talk_f480_8888.png", dir / "out_first_480"));
    }

    input.insert(input.end(), std::begin(kBacklog), std::end(kBacklog));
    const ProgramResult second = RunGame(dir, "second", 680, input, {kTyping, kBacklogShown, kBackInPlay});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    // The flags were read back: no reset of them was logged, nor any missing picture.
    EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt")) << ReadFile(dir / "GameErrorLog.txt");
    struct Shot {
        int frame;
        const char* golden;
        const char* what;
    };
    const Shot shots[] = {
        {kTyping, "read_flags_f480_8888.png", "second run: the same page typed in the read colour"},
        {kBacklogShown, "read_flags_f600_8888.png", "the backlog over the play, the first page at its top"},
        {kBackInPlay, "read_flags_f660_8888.png", "the play again after the backlog closed"},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.what);
        const std::string name = "second_" + std::to_string(s.frame);
        EXPECT_TRUE(MatchesGolden(dir / (name + ".png"), "tests/e2e/golden", s.golden, dir / ("out_" + name)));
    }
}

}  // namespace
