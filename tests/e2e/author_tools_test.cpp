// The headless run as an author's test tool: with --save-dir it writes nothing beside the
// archives, the input file's answers answer the game's own questions as well as message
// boxes, --trace-script numbers its lines by frame, and --strict names every content error on
// stderr (unknown tags and jumps to missing labels among them) and fails the run.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"
#include "support/archive_builder.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

constexpr int kGameErrors = 5;

// A headless new game that keeps its player's files in save_dir and its lock in runtime.
ProgramRun Headless(const fs::path& save_dir, const fs::path& runtime) {
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--new-game", "--save-dir", save_dir.string()};
    // No pictures folder of the user's: a screenshot goes to the player's files too.
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_PICTURES_DIR"};
    run.set_env = {{"XDG_RUNTIME_DIR", runtime.string()}, {"XDG_CONFIG_HOME", (runtime / "config").string()}};
    fs::create_directories(runtime);
    return run;
}

TEST(AuthorTools, ASaveDirRunWritesNothingBesideTheArchivesAndAnswersTheGamesQuestions) {
    const fs::path dir = CopyOfDemoInGameFolder("author_hermetic");
    const fs::path game = dir / "game", saves = dir / "saves";
    const std::set<std::string> before = FolderListing(game);

    // The conversation's first page is shown whole at 485. F4 asks whether to quick-save: no the
    // first time, yes the second; then Print Screen takes a screenshot, which without
    // XDG_PICTURES_DIR goes to the player's "save" folder.
    const fs::path input = dir / "input.txt";
    std::ofstream(input) << "answer no\nanswer yes\n485 click left 400 300\n490 key F4\n520 key F4\n560 key Print\n";
    ProgramRun run = Headless(saves, dir / "run");
    for (const char* a : {"--input", input.c_str(), "--frames", "600", game.c_str()}) run.args.push_back(a);
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    EXPECT_EQ(FolderListing(game), before) << "the run wrote into the game folder";
    EXPECT_TRUE(fs::exists(saves / "sys" / "option.dat"));
    EXPECT_TRUE(fs::exists(saves / "save" / "saveq.sav")) << r.err;
    int screenshots = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(saves / "save"))
        screenshots += e.path().extension() == ".png";
    EXPECT_EQ(screenshots, 1) << r.err;
    const size_t no = r.err.find("question dlg_update.bmp answered no by the input file");
    const size_t yes = r.err.find("question dlg_update.bmp answered yes by the input file");
    ASSERT_NE(no, std::string::npos) << r.err;
    ASSERT_NE(yes, std::string::npos) << r.err;
    EXPECT_LT(no, yes);
}

// A small game with three faults an author makes: a picture that is not there, a misspelt tag
// and a jump to a label that is not there. It has none of a full game's tables either, which
// the error log names too.
fs::path BuildFaultyGame(const std::string& name) {
    const fs::path dir = ScratchDir(name);
    fs::create_directories(dir / "game");
    const std::string main_txt = platform::Utf8ToCp932(
        "[start]\r\n"
        "<ImageLoad 0, missing.bmp>\r\n"
        "<ImageLaod 1, also.bmp>\r\n"
        "<Jump nowhere>\r\n"
        "おしまい<TW 100>\r\n"
        "<TitleReturn>\r\n");
    ArchiveBuilder("t9W").add("main.txt", main_txt).write(dir / "game" / "msg.arc");
    ArchiveBuilder("t9W")
        .add("variable.csv", "type,name,init,min,max\r\nINT,g_scene_mode,0,0,1\r\n")
        .write(dir / "game" / "dat.arc");
    return dir;
}

TEST(AuthorTools, StrictNamesEveryContentErrorOnStderrAndFails) {
    const fs::path dir = BuildFaultyGame("author_strict");
    const fs::path game = dir / "game";
    const std::set<std::string> before = FolderListing(game);

    auto run_with = [&](const char* saves, bool strict) {
        ProgramRun run = Headless(dir / saves, dir / "run");
        for (const char* a : {"--trace-script", "--frames", "200"}) run.args.push_back(a);
        if (strict) run.args.push_back("--strict");
        run.args.push_back(game.string());
        return RunProgram(run);
    };
    const ProgramResult plain = run_with("plain", false);
    const ProgramResult strict = run_with("strict", true);
    EXPECT_EQ(FolderListing(game), before) << "the logs belong in the save folder";

    // Without --strict the missing picture alone is the script's error, and the game goes on.
    EXPECT_EQ(plain.exit_code, kGameErrors) << plain.err;
    const std::string plain_log = platform::Cp932ToUtf8(ReadFile(dir / "plain" / "GameErrorLog.txt"));
    EXPECT_NE(plain_log.find("missing.bmp"), std::string::npos) << plain_log;
    EXPECT_EQ(plain_log.find("ImageLaod"), std::string::npos) << plain_log;
    EXPECT_EQ(plain_log.find("nowhere"), std::string::npos) << plain_log;
    EXPECT_EQ(plain.err.find("lumo: game error:"), std::string::npos);

    // With it the tag and the label are errors too, each printed in UTF-8 as it is logged.
    EXPECT_EQ(strict.exit_code, kGameErrors) << strict.err;
    const std::string strict_log = platform::Cp932ToUtf8(ReadFile(dir / "strict" / "GameErrorLog.txt"));
    for (const char* fault : {"missing.bmp", "<ImageLaod 1, also.bmp>", "nowhere"}) {
        SCOPED_TRACE(fault);
        EXPECT_NE(strict_log.find(fault), std::string::npos) << strict_log;
        const std::regex printed(std::string("lumo: game error: [^\\n]*") + fault);
        EXPECT_TRUE(std::regex_search(strict.err, printed)) << strict.err;
    }
    EXPECT_NE(strict.err.find("知らないタグです"), std::string::npos) << strict.err;

    // Every line of the traced run carries the frame it came in; they never go back, and the
    // script's first tags come before the first frame is shown.
    const std::regex line("lumo\\[[a-z_]+\\] [a-z]+, frame ([0-9]+): ");
    int last = -1, lines = 0;
    for (auto it = std::sregex_iterator(strict.err.begin(), strict.err.end(), line); it != std::sregex_iterator();
         ++it, ++lines) {
        const int frame = std::stoi((*it)[1]);
        EXPECT_GE(frame, last);
        last = frame;
    }
    EXPECT_GT(lines, 5);
    EXPECT_TRUE(std::regex_search(strict.err, std::regex("frame 0: script tag: <ImageLoad 0, missing.bmp>")))
        << strict.err;
    EXPECT_TRUE(std::regex_search(strict.err, std::regex("frame [1-9][0-9]*: script tag: <TitleReturn>")))
        << strict.err;
}

}  // namespace
