// The quit confirmation of the sample game, run headless: a close request asks, "no" keeps
// the game running (a second close while it asks changes nothing), "yes" ends it and the
// settings are written; the keyboard answers the same question, and a button of the bar
// asks its own question through the same dialog.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Centres of the dialog's buttons: the picture at (254, 139), yes at (44, 167) and no at
// (171, 167) inside it, both 88 x 45.
constexpr const char* kYes = "342 328";
constexpr const char* kNo = "469 328";

struct GameRun {
    ProgramResult result;
    int frames = -1;  // frames shown before the end, -1 when the line is missing
};

GameRun RunWithInput(const fs::path& dir, const std::string& input, int max_frames) {
    std::ofstream(dir / "input.txt") << input;
    ProgramRun run;
    run.args = {
        LumoProgram().string(),     "--headless", "--new-game", "--input", (dir / "input.txt").string(), "--frames",
        std::to_string(max_frames), dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    GameRun r;
    r.result = RunProgram(run);
    std::smatch m;
    if (std::regex_search(r.result.err, m, std::regex("ended after ([0-9]+) frames"))) r.frames = std::stoi(m[1]);
    return r;
}

TEST(QuitDialog, YesEndsTheGameAndWritesTheSettings) {
    const fs::path dir = CopyOfDemo("quit_yes");
    const GameRun r = RunWithInput(dir, std::string("10 close\n30 click left ") + kYes + "\n", 300);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_NE(r.result.err.find("shut down"), std::string::npos) << r.result.err;
    // The answer comes with the click at frame 30 and the dialog fades out over six frames.
    EXPECT_GT(r.frames, 30) << r.result.err;
    EXPECT_LT(r.frames, 60) << r.result.err;
    EXPECT_TRUE(fs::exists(dir / "sys" / "option.dat"));
}

TEST(QuitDialog, NoKeepsTheGameRunningAndASecondCloseWhileAskingChangesNothing) {
    const fs::path dir = CopyOfDemo("quit_no");
    // Closed twice, answered no: the game runs on. Asked again later, answered yes: it ends.
    const GameRun r = RunWithInput(
        dir, std::string("10 close\n15 close\n30 click left ") + kNo + "\n60 close\n80 click left " + kYes + "\n", 300);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_GT(r.frames, 80) << r.result.err;
    EXPECT_LT(r.frames, 110) << r.result.err;
}

TEST(QuitDialog, TheKeysAnswerTooAndNoCommandRunsWhileItAsks) {
    const fs::path dir = CopyOfDemo("quit_keys");
    // Escape is the sample game's quit key. While the question shows, Escape answers no rather
    // than asking again; then Left and Return answer yes.
    const GameRun no = RunWithInput(dir, "10 key Escape\n25 key Escape\n", 90);
    ASSERT_EQ(no.result.exit_code, 0) << no.result.err;
    EXPECT_EQ(no.frames, 90) << no.result.err;
    const GameRun yes = RunWithInput(dir, "10 key Escape\n25 key Left\n30 key Return\n", 90);
    ASSERT_EQ(yes.result.exit_code, 0) << yes.result.err;
    EXPECT_GT(yes.frames, 30) << yes.result.err;
    EXPECT_LT(yes.frames, 60) << yes.result.err;
}

TEST(QuitDialog, TheBarsQuickSaveButtonAsksItsOwnQuestionFirst) {
    const fs::path dir = CopyOfDemo("quit_bar");
    // The quick save button of the sample game's bar lies at (370 + 282, 414 + 2), 44 x 22. Its
    // question is up when the close request comes, so the close asks nothing and the "yes"
    // answers the quick save: the game runs to the last frame.
    const GameRun r =
        RunWithInput(dir, std::string("10 click left 674 427\n20 close\n30 click left ") + kYes + "\n", 90);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(r.frames, 90) << r.result.err;
}

}  // namespace

// The option block's ints stand before the 126 bytes of CG-seen bits at the end of the file.
int32_t StoredOption(const fs::path& option_dat, int index) {
    const std::string bytes = ReadFile(option_dat);
    const std::size_t at = bytes.size() - 126 - 160 + 4 * static_cast<std::size_t>(index);
    int32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return v;
}

TEST(QuitDialog, LosingTheFocusInFullScreenStoresTheWindowMode) {
    const fs::path dir = CopyOfDemo("quit_focus");
    const std::string quit = std::string("20 close\n40 click left ") + kYes + "\n";
    ASSERT_EQ(RunWithInput(dir, quit, 300).result.exit_code, 0);
    // The player had chosen full screen: the next start goes to full screen by itself.
    const fs::path option_dat = dir / "sys" / "option.dat";
    std::string bytes = ReadFile(option_dat);
    const std::size_t windowed = bytes.size() - 126 - 160 + 4 * 5;
    bytes.replace(windowed, 4, std::string(4, '\0'));
    std::ofstream(option_dat, std::ios::binary) << bytes;
    ASSERT_EQ(StoredOption(option_dat, 5), 0);

    const GameRun r = RunWithInput(dir, "10 activate 0\n" + quit, 300);
    ASSERT_EQ(r.result.exit_code, 0) << r.result.err;
    EXPECT_EQ(StoredOption(option_dat, 5), 1);  // back in the window, and the setting says so
}

TEST(QuitDialog, SaveDirKeepsTheSettingsAndSavesOutOfTheGameFolder) {
    const fs::path dir = CopyOfDemo("save_dir_game");
    const fs::path mine = ScratchDir("save_dir_player");
    std::ofstream(dir / "input.txt") << "10 close\n30 click left " << kYes << "\n";
    ProgramRun run;
    run.args = {LumoProgram().string(),       "--headless", "--new-game", "--save-dir", mine.string(), "--input",
                (dir / "input.txt").string(), "--frames",   "300",        dir.string()};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(mine / "sys" / "option.dat"));
    EXPECT_TRUE(fs::exists(mine / "sys" / "kidoku.dat"));
    EXPECT_FALSE(fs::exists(dir / "sys"));  // nothing of the player's beside the archives

    run.args = {LumoProgram().string(), "--where", "--save-dir", mine.string(), dir.string()};
    const ProgramResult where = RunProgram(run);
    EXPECT_EQ(where.exit_code, 0);
    EXPECT_NE(where.out.find("saves and settings: " + mine.string()), std::string::npos) << where.out;
}

TEST(QuitDialog, TheSaveInspectorReadsWhatTheGameWrote) {
    const fs::path dir = CopyOfDemo("save_tool");
    // A quick save at the first page (F4, then yes), then the quit.
    std::ofstream(dir / "input.txt") << "480 key F4\n495 key Left\n500 key Return\n520 close\n540 click left " << kYes
                                     << "\n";
    ProgramRun run;
    run.args = {LumoProgram().string(),       "--headless", "--new-game", "--input",
                (dir / "input.txt").string(), "--frames",   "700",        dir.string()};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    ASSERT_EQ(RunProgram(run).exit_code, 0);
    const fs::path tool = LumoProgram().parent_path() / "lumo-save";
    const fs::path save = dir / "save" / "saveq.sav";
    ASSERT_TRUE(fs::exists(save));

    run.args = {tool.string(), "show", save.string()};
    const ProgramResult show = RunProgram(run);
    EXPECT_EQ(show.exit_code, 0) << show.err;
    EXPECT_NE(show.out.find("script: talk.txt at"), std::string::npos) << show.out;  // called from main.txt
    EXPECT_NE(show.out.find("1 calls deep"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("image layers: 10, zoom views: 5, sound channels: 10"), std::string::npos) << show.out;

    run.args = {tool.string(), "thumbnail", save.string(), (dir / "thumb.png").string()};
    EXPECT_EQ(RunProgram(run).exit_code, 0);
    EXPECT_GT(fs::file_size(dir / "thumb.png"), 1000u);

    run.args = {tool.string(), "option", (dir / "sys" / "option.dat").string()};
    const ProgramResult option = RunProgram(run);
    EXPECT_EQ(option.exit_code, 0) << option.err;
    EXPECT_NE(option.out.find("option  5 windowed"), std::string::npos) << option.out;
    EXPECT_NE(option.out.find("integer g_scene_mode = 0 [0..1]"), std::string::npos) << option.out;

    // A cut file says where it stops, with its own exit code.
    const std::string whole = ReadFile(save);
    std::ofstream(dir / "cut.sav", std::ios::binary) << whole.substr(0, 50000);
    run.args = {tool.string(), "show", (dir / "cut.sav").string()};
    const ProgramResult cut = RunProgram(run);
    EXPECT_EQ(cut.exit_code, 3);
    EXPECT_NE(cut.out.find("damaged"), std::string::npos) << cut.out;
}

TEST(QuitDialog, AnOptionChangedOnTheScreenIsKeptAcrossARestart) {
    const fs::path dir = CopyOfDemo("options_kept");
    // F3 opens the options over a page; "カット" (cut effects, at (312, 290), 96 x 26) is chosen,
    // the right button closes the screen, and the game is quit.
    ASSERT_EQ(RunWithInput(dir,
                           std::string("500 key F3\n530 click left 360 303\n545 click right 400 300\n") +
                               "580 close\n600 click left " + kYes + "\n",
                           700)
                  .result.exit_code,
              0);
    const fs::path option_dat = dir / "sys" / "option.dat";
    EXPECT_EQ(StoredOption(option_dat, 6), 1);
    // The file's layout: two counts, 48 bytes per integer and 292 per text variable, the 40
    // options, the 126 bytes of CG-seen flags.
    const std::string bytes = ReadFile(option_dat);
    ASSERT_GE(bytes.size(), 8u);
    auto count = [&bytes](std::size_t at) {
        return static_cast<std::size_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    EXPECT_EQ(bytes.size(), 8 + 48 * count(0) + 292 * count(4) + 160 + 126);

    // The next start reads it: the option is still set after a play that does not touch it.
    ASSERT_EQ(RunWithInput(dir, std::string("20 close\n40 click left ") + kYes + "\n", 300).result.exit_code, 0);
    EXPECT_EQ(StoredOption(option_dat, 6), 1);
}

TEST(QuitDialog, ASaveKilledAtAnyMomentLeavesAWholeOldOrNewFile) {
    const fs::path dir = CopyOfDemo("save_killed");
    // Quick saves over the same slot, one every 30 frames from the first page on.
    {
        std::ofstream in(dir / "input.txt");
        for (int frame = 480; frame < 20000; frame += 30)
            in << frame << " key F4\n" << frame + 10 << " key Left\n" << frame + 15 << " key Return\n";
    }
    const fs::path save = dir / "save" / "saveq.sav";
    const fs::path tool = LumoProgram().parent_path() / "lumo-save";
    std::mt19937 random(20261221);
    int kills_after_a_save = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ProgramRun run;
        run.args = {LumoProgram().string(),       "--headless", "--new-game", "--input",
                    (dir / "input.txt").string(), "--frames",   "20000",      dir.string()};
        run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
        RunningProgram game(run);
        if (!game.WaitForErr("saved saveq.sav", std::chrono::seconds(60))) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        game.Signal(SIGKILL);
        game.Wait(std::chrono::seconds(10));
        ++kills_after_a_save;
        // Whatever the moment, the slot is a save the inspector reads whole.
        ProgramRun show;
        show.args = {tool.string(), "show", save.string()};
        const ProgramResult r = RunProgram(show);
        EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    }
    EXPECT_GT(kills_after_a_save, 0);
}
