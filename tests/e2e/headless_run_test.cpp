// The real program, run headless (and once in a real window under Xvfb when it is installed).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "game/app/startup_checks.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramResult Lumo(std::vector<std::string> args, const fs::path& game_dir) {
    ProgramRun run;
    run.args = {LumoProgram().string()};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.args.push_back(game_dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    // A runtime folder of the run's own: the single-instance lock lives there, and tests run
    // many copies of the game at once.
    fs::create_directories(game_dir / "run");
    run.set_env = {{"XDG_RUNTIME_DIR", (game_dir / "run").string()}};
    return RunProgram(run);
}

TEST(HeadlessRun, NinetyFramesTakeThreeSecondsOfVirtualTime) {
    // A game folder with the system archive alone: no script runs, so nothing but the frame
    // pacing spends time. The other archives' absence is logged, which the exit code tells.
    const fs::path dir = ScratchDir("e2e_frames");
    fs::copy_file(BuildDir() / "demo" / "system.arc", dir / "system.arc", fs::copy_options::overwrite_existing);
    auto r = Lumo({"--headless", "--new-game", "--frames", "90"}, dir);
    EXPECT_EQ(r.exit_code, 5) << r.err;
    EXPECT_NE(r.err.find("ended after 90 frames, 3000 ms of virtual time"), std::string::npos) << r.err;
}

TEST(HeadlessRun, ConfirmedCloseRequestEndsTheLoopAndShutsDown) {
    const fs::path dir = ScratchDir("e2e_close");
    for (const char* a : {"msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc"})
        fs::copy_file(BuildDir() / "demo" / a, dir / a);
    // The close box asks first; Left moves to "yes" and Return answers.
    std::ofstream(dir / "input.txt") << "10 close\n25 key Left\n30 key Return\n";
    auto r = Lumo({"--headless", "--new-game", "--input", (dir / "input.txt").string(), "--frames", "1000"}, dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("shut down"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ended after 1000 frames"), std::string::npos) << r.err;  // it ended by itself
}

TEST(HeadlessRun, TwoRunsGiveByteIdenticalCaptures) {
    const fs::path dir = CopyOfDemo("e2e_repeat");
    std::ofstream(dir / "input.txt") << "3 click left 100 100\n5 key Return\n";
    for (const char* name : {"a", "b"}) {
        auto r = Lumo({"--headless", "--new-game", "--input", (dir / "input.txt").string(), "--frames", "12",
                       "--capture", "10:" + (dir / (std::string(name) + ".png")).string()},
                      dir);
        ASSERT_EQ(r.exit_code, 0) << r.err;
    }
    const std::string a = ReadFile(dir / "a.png"), b = ReadFile(dir / "b.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

// Another copy holds the lock of that name (a flock'ed file in the runtime folder) while the
// returned descriptor is open.
int HoldLock(const fs::path& dir, const std::string& name) {
    fs::create_directories(dir / "run");
    const int fd = open((dir / "run" / (name + ".lock")).c_str(), O_RDWR | O_CREAT, 0600);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What stands in place of a player file or an archive is refused with a line, and the game
// plays on: no abort, no wait for ever.
TEST(HeadlessRun, FoldersAndFifosInPlaceOfFilesNeitherAbortNorBlock) {
    struct Case {
        const char* name;
        const char* path;
        bool fifo;
    };
    const Case cases[] = {
        {"option_folder", "sys/option.dat", false},
        {"kidoku_folder", "sys/kidoku.dat", false},
        {"archive_fifo", "dat.arc", true},
        {"option_fifo", "sys/option.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = CopyOfDemo(std::string("e2e_not_a_file_") + c.name);
        fs::create_directories(dir / "sys");
        fs::remove(dir / c.path);
        if (c.fifo) {
            ASSERT_EQ(mkfifo((dir / c.path).c_str(), 0600), 0);
        } else {
            fs::create_directories(dir / c.path);
        }
        std::ofstream(dir / "input.txt") << "10 close\n25 key Left\n30 key Return\n";
        auto r = Lumo({"--headless", "--new-game", "--input", (dir / "input.txt").string(), "--frames", "300"}, dir);
        EXPECT_EQ(r.exit_code, 5) << r.err;  // what was refused is in GameErrorLog.txt
        EXPECT_NE(r.err.find("shut down"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.fifo ? "is not a regular file" : "is a folder"), std::string::npos) << r.err;
    }
}

TEST(StartupChecks, ASecondCopyOrTheLauncherIsRefusedBeforeAnyWindow) {
    struct Case {
        const char* name;
        std::string lock;
        const char* message;
    };
    const fs::path dir = CopyOfDemo("e2e_instance");
    const Case cases[] = {
        // A headless run of the same folder holds the lock of that folder.
        {"same folder", game::HeadlessLockName(dir), "既にゲームが起動されています。"},
        {"launcher", "Marble_Reziz_menu", "起動メニューが起動されています、起動メニューを終了して再度起動して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = HoldLock(dir, c.lock);
        ASSERT_GE(fd, 0);
        auto r = Lumo({"--headless", "--new-game", "--frames", "30"}, dir);
        close(fd);
        EXPECT_EQ(r.exit_code, 4) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("ended after 0 frames"), std::string::npos) << r.err;
    }
}

TEST(StartupChecks, AHeadlessRunGoesOnBesideAGamePlayedInAWindow) {
    const fs::path dir = CopyOfDemo("e2e_beside");
    const int fd = HoldLock(dir, "Marble_Reziz_app");  // the game the player has open
    ASSERT_GE(fd, 0);
    auto r = Lumo({"--headless", "--new-game", "--frames", "30"}, dir);
    close(fd);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("ended after 30 frames"), std::string::npos) << r.err;
}

TEST(StartupChecks, AFolderWithoutAGameIsNamedAndLeftUntouched) {
    const fs::path dir = ScratchDir("e2e_no_game");
    fs::create_directories(dir / "run");
    auto r = Lumo({"--headless", "--new-game", "--frames", "30"}, dir);
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("no game found in " + dir.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("msg.arc, gra.arc, snd.arc, dat.arc, system.arc"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ゲームが見つかりません"), std::string::npos) << r.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"run"});  // no "sys", no log
}

TEST(HeadlessRun, AFrameToCaptureThatIsNeverShownFailsTheRun) {
    const fs::path dir = CopyOfDemo("e2e_late_capture");
    auto r =
        Lumo({"--headless", "--new-game", "--frames", "10", "--capture", "20:" + (dir / "late.png").string()}, dir);
    EXPECT_EQ(r.exit_code, 6) << r.err;
    EXPECT_NE(r.err.find("frame 20 was never shown"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "late.png"));
}

TEST(CommandLine, HelpVersionAndErrorsNeedNoDisplay) {
    const fs::path dir = ScratchDir("e2e_cli");
    auto help = Lumo({"--help"}, dir);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = Lumo({"--version"}, dir);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out.rfind("lumo ", 0), 0u);
    auto bad = Lumo({"--no-such-option"}, dir);
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_NE(bad.err.find("usage:"), std::string::npos);
}

TEST(CommandLine, NoDisplaySaysSoAndHowToRunHeadless) {
    const fs::path dir = CopyOfDemo("e2e_nodisplay");
    auto r = Lumo({}, dir);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(RealWindow, OpensAt800x600UnderXvfbAndClosesOnRequest) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    // A display number of our own, so parallel runs do not meet.
    const std::string display = ":" + std::to_string(90 + getpid() % 800);
    ProgramRun xvfb;
    xvfb.args = {"/usr/bin/Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    RunningProgram server(xvfb);
    ASSERT_TRUE(server.WaitForErr("", std::chrono::milliseconds(100)) || true);
    const fs::path dir = ScratchDir("e2e_xvfb");
    // The sample game, so that no box about a missing archive waits for a click in the window.
    for (const char* a : {"msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc"})
        fs::copy_file(BuildDir() / "demo" / a, dir / a);
    ProgramRun run;
    run.args = {LumoProgram().string(), dir.string()};
    fs::create_directories(dir / "run");
    // The X libraries keep memory to the end of the process, which a sanitizer build would report.
    run.set_env = {{"DISPLAY", display},
                   {"SDL_AUDIODRIVER", "dummy"},
                   {"XDG_RUNTIME_DIR", (dir / "run").string()},
                   {"ASAN_OPTIONS", "detect_leaks=0"}};
    run.unset_env = {"SDL_VIDEO_DRIVER", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    // Xvfb needs a moment to accept connections; try a few times.
    bool shown = false;
    for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
        RunningProgram game(run);
        if (game.WaitForErr("window shown, client area 800 x 600", std::chrono::milliseconds(3000))) {
            shown = true;
            game.Signal(SIGTERM);  // the session ending: the game ends without asking
            auto r = game.Wait(std::chrono::milliseconds(10000));
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_NE(r.err.find("video driver: x11"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("shut down"), std::string::npos) << r.err;
        } else {
            game.Wait(std::chrono::milliseconds(2000));
            usleep(200 * 1000);
        }
    }
    EXPECT_TRUE(shown);
    server.Signal(SIGTERM);
    server.Wait(std::chrono::milliseconds(5000));
}

}  // namespace
