// The interpreter end to end: a small game built here, run headless with the script traced,
// walks labels, calls into a second script and returns, branches on a variable, waits for a
// time and for a scripted click, and ends the program by returning to the title.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "support/archive_builder.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// The small game has none of a full game's tables and window pictures; a headless run says
// that it logged their absence with its exit code.
constexpr int kGameErrors = 5;

// Directory keys of the content archives and of the system archive.
constexpr const char* kContentKey = "t9W";
constexpr const char* kSystemKey = "p4Xm2";

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// The key bindings: a heading, then one line per input slot; slot 2 (the left button) confirms.
// Definition tables are stored with every byte raised by the first byte of their key (0x83).
std::vector<uint8_t> KeyBindings() {
    const std::string text = Sjis("キー設定\r\nホイール奥,\r\n未使用,\r\n左クリック,決定\r\n");
    std::vector<uint8_t> out;
    for (char c : text) out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) + 0x83));
    return out;
}

fs::path BuildGame(const std::string& name) {
    const fs::path dir = ScratchDir(name);
    const std::string main_txt = Sjis(
        "// The entry script.\r\n"
        "[start]\r\n"
        "<Jump begin>\r\n"
        "never shown<KW>\r\n"
        "[begin]\r\n"
        "こんにちは<KW>\r\n"
        "<JumpR sub.txt, call>\r\n"
        "back in main<TW 10>\r\n"
        "<If taken, visited==1>\r\n"
        "branch not taken<TW 10>\r\n"
        "[taken]\r\n"
        "branch taken<TW 1000>\r\n"
        "after the wait<TitleReturn>\r\n");
    const std::string sub_txt = "[call]\r\nin sub<Inc visited>\r\n<Return>\r\n";
    const std::string variables = "type,name,init,min,max\r\nINT,visited,0,0,5\r\nINT,g_scene_mode,0,0,1\r\n";
    ArchiveBuilder(kContentKey).add("main.txt", main_txt).add("sub.txt", sub_txt).write(dir / "msg.arc");
    ArchiveBuilder(kContentKey).add("variable.csv", variables).write(dir / "dat.arc");
    ArchiveBuilder(kSystemKey).add("system2.lib", KeyBindings()).write(dir / "system.arc");
    std::ofstream(dir / "click.txt") << "20 click left 400 300\n";
    fs::create_directories(dir / "run");
    return dir;
}

// Runs the game with the input file of that name in its folder (none: no input).
ProgramResult RunGame(const fs::path& dir, const char* input) {
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--new-game", "--trace-script", "--frames", "300"};
    if (input) {
        run.args.push_back("--input");
        run.args.push_back((dir / input).string());
    }
    run.args.push_back(dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

// The frames the headless run reports at its end, or -1.
int FramesRun(const std::string& err) {
    std::smatch m;
    if (!std::regex_search(err, m, std::regex("ended after ([0-9]+) frames"))) return -1;
    return std::stoi(m[1]);
}

TEST(ScriptFlow, LabelsCallsBranchesAndWaitsRunInOrderToTheEnd) {
    const fs::path dir = BuildGame("e2e_script_flow");
    const ProgramResult r = RunGame(dir, "click.txt");
    ASSERT_EQ(r.exit_code, kGameErrors) << r.err;
    const char* const expected[] = {
        "script tag: <Jump begin>",
        "script text: こんにちは",
        "script tag: <KW>",
        "script tag: <JumpR sub.txt, call>",
        "script text: \\nin sub",  // the page holds text: the line break stays, written "\n"
        "script tag: <Inc visited>",
        "script tag: <Return>",
        "script text: \\nback in main",
        "script tag: <If taken, visited==1>",
        "script text: \\nbranch taken",
        "script tag: <TW 1000>",
        "script text: \\nafter the wait",
        "script tag: <TitleReturn>",
        "return to title",
        "shut down",
    };
    std::size_t at = 0;
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        const std::size_t found = r.err.find(line, at);
        ASSERT_NE(found, std::string::npos) << r.err;
        at = found + 1;
    }
    EXPECT_EQ(r.err.find("never shown"), std::string::npos);
    EXPECT_EQ(r.err.find("branch not taken"), std::string::npos);
    // The click arrives at frame 20 and is taken at 21; the second wait lasts 30 frames more,
    // and the return to the title ends the program in the frame after it.
    const int frames = FramesRun(r.err);
    EXPECT_GE(frames, 20 + 30);
    EXPECT_LE(frames, 20 + 30 + 6);
}

TEST(ScriptFlow, AKeyWaitWithoutAClickHoldsTheScript) {
    const fs::path dir = BuildGame("e2e_script_hold");
    const ProgramResult r = RunGame(dir, nullptr);
    ASSERT_EQ(r.exit_code, kGameErrors) << r.err;
    EXPECT_NE(r.err.find("script text: こんにちは"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("in sub"), std::string::npos) << r.err;
    EXPECT_EQ(FramesRun(r.err), 300);
}

// The loop takes one message a frame; a click after the pointer raced over the window for a
// while acts as soon as a lone click does, not after thousands of queued moves.
TEST(ScriptFlow, AClickAfterThousandsOfMovesActsAtOnce) {
    const fs::path dir = BuildGame("e2e_script_flood");
    {
        std::ofstream in(dir / "flood.txt");
        for (int i = 0; i < 5000; ++i) in << "20 move " << i % 800 << " " << i % 600 << "\n";
        in << "20 click left 400 300\n";
    }
    const ProgramResult lone = RunGame(dir, "click.txt");
    const ProgramResult flooded = RunGame(dir, "flood.txt");
    ASSERT_EQ(flooded.exit_code, kGameErrors) << flooded.err;
    EXPECT_NE(flooded.err.find("return to title"), std::string::npos) << flooded.err;
    EXPECT_GE(FramesRun(flooded.err), FramesRun(lone.err));
    EXPECT_LE(FramesRun(flooded.err), FramesRun(lone.err) + 2);
}

}  // namespace
