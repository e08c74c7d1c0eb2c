// The front of the sample game, run headless: the logo movie, the title with its click prompt
// and menu, a new game that fades in from the title, and the return to the title when a play
// ends; a click during the logo skips it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <vector>

#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramResult RunTitle(const fs::path& dir, const std::string& input, int frames) {
    std::ofstream(dir / "input.txt") << input;
    ProgramRun run;
    run.args = {LumoProgram().string(),       "--headless", "--trace-script",       "--input",
                (dir / "input.txt").string(), "--frames",   std::to_string(frames), dir.string()};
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
    EXPECT_NE(idle.err.find("movie\\logo.mpg: 800x600"), std::string::npos) << idle.err;  // it played
    EXPECT_EQ(idle.err.find("script text"), std::string::npos) << idle.err;

    // The prompt's click brings the menu; the card starts the play, whose first chunk runs only
    // after the second of the opening fade.
    const ProgramResult play = RunTitle(
        dir, std::string("165 click left 400 300\n200 move ") + kNewGame + "\n215 click left " + kNewGame + "\n", 330);
    ASSERT_EQ(play.exit_code, 0) << play.err;
    EXPECT_NE(play.err.find("script tag"), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("ended after 330 frames"), std::string::npos) << play.err;
}

TEST(TitleFlow, AClickDuringTheLogoSkipsToTheTitle) {
    const fs::path dir = CopyOfDemo("title_skip");
    // Skipped at frame 20, the title fades in at once instead of after the logo's two seconds.
    const ProgramResult r = RunTitle(dir,
                                     std::string("20 click left 400 300\n140 click left 400 300\n175 move ") +
                                         kNewGame + "\n190 click left " + kNewGame + "\n",
                                     300);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("script tag"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// In play: F1 opens the save screen over a page; slot 002 (its picture at (196, 98)) is chosen
// by a double click, the question answered yes, and the screen closed by the right button.
constexpr const char* kSaveInSlot2 =
    "500 key F1\n530 click left 245 135\n540 click left 245 135\n560 click left 342 328\n600 click right 400 300\n";
// At the next start: the title's continue card ("つづきから" at (260, 430)) opens the load screen,
// and the same slot is chosen the same way.
constexpr const char* kLoadSlot2 =
    "165 click left 400 300\n200 move 320 500\n215 click left 320 500\n"
    "260 click left 245 135\n270 click left 245 135\n290 click left 342 328\n";

// A new game that saves into slot 002.
ProgramRun SaveInSlot2(const fs::path& dir) {
    std::ofstream(dir / "play.txt") << kSaveInSlot2;
    ProgramRun play;
    play.args = {LumoProgram().string(),      "--headless", "--new-game", "--input",
                 (dir / "play.txt").string(), "--frames",   "640",        dir.string()};
    play.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    play.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    fs::create_directories(dir / "run");
    return play;
}

TEST(TitleFlow, ASaveMadeThroughTheSaveScreenIsLoadedFromTheTitleInTheNextRun) {
    const fs::path dir = CopyOfDemo("title_save_load");
    const ProgramResult saved = RunProgram(SaveInSlot2(dir));
    ASSERT_EQ(saved.exit_code, 0) << saved.err;
    EXPECT_NE(saved.err.find("saved save1.sav"), std::string::npos) << saved.err;
    ASSERT_TRUE(fs::exists(dir / "save" / "save1.sav"));

    // The next start continues from it.
    const ProgramResult loaded = RunTitle(dir, kLoadSlot2, 400);
    ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
    EXPECT_NE(loaded.err.find("loaded save1.sav"), std::string::npos) << loaded.err;
}

// A player who played with the saves beside the archives and then in a folder of their own (or
// the other way round) finds the saves of both places on the load screen; what the game writes
// goes to the folder in use only.
TEST(TitleFlow, TheLoadScreenFindsSavesMadeInEitherPlace) {
    const fs::path dir = CopyOfDemo("title_two_places");
    ProgramRun play = SaveInSlot2(dir);
    play.set_env["XDG_DATA_HOME"] = (dir / "data").string();
    ASSERT_EQ(RunProgram(play).exit_code, 0);
    ASSERT_TRUE(fs::exists(dir / "save" / "save1.sav"));
    std::ofstream(dir / "load.txt") << kLoadSlot2;
    auto load = [&](std::vector<std::string> extra) {
        ProgramRun run = play;
        run.args = {LumoProgram().string(), "--headless", "--input", (dir / "load.txt").string(), "--frames", "400"};
        run.args.insert(run.args.end(), extra.begin(), extra.end());
        run.args.push_back(dir.string());
        return RunProgram(run);
    };
    // The saves in a folder of the player's own; the one beside the archives is found.
    const fs::path mine = dir / "mine";
    const ProgramResult from_game = load({"--save-dir", mine.string()});
    ASSERT_EQ(from_game.exit_code, 0) << from_game.err;
    EXPECT_NE(from_game.err.find("loaded save1.sav"), std::string::npos) << from_game.err;
    EXPECT_TRUE(fs::exists(mine / "sys" / "option.dat"));  // written where the player said
    EXPECT_FALSE(fs::exists(mine / "save" / "save1.sav"));

    // The other way: the save lies in the data folder a read-only game folder would use, and the
    // game plays from its (writable) folder.
    const fs::path data_saves = dir / "data" / "lumo" / "title_two_places" / "save";
    fs::create_directories(data_saves);
    fs::rename(dir / "save" / "save1.sav", data_saves / "save1.sav");
    const ProgramResult from_data = load({});
    ASSERT_EQ(from_data.exit_code, 0) << from_data.err;
    EXPECT_NE(from_data.err.find("loaded save1.sav"), std::string::npos) << from_data.err;
    EXPECT_FALSE(fs::exists(dir / "save" / "save1.sav"));

    ProgramRun where = play;
    where.args = {LumoProgram().string(), "--where", dir.string()};
    const ProgramResult w = RunProgram(where);
    EXPECT_NE(w.out.find("saves also read from: " + data_saves.string()), std::string::npos) << w.out;
}

}  // namespace

namespace {

// The extras card ("おまけ", in the middle of the row once "g_extra" is 1) and its album card.
constexpr const char* kToAlbum =
    "165 click left 400 300\n200 move 400 500\n215 click left 400 500\n"
    "250 move 160 500\n265 click left 160 500\n";

TEST(TitleFlow, TheExtrasOpenOnlyOnceARouteHasEnded) {
    const fs::path dir = CopyOfDemo("title_extras");
    const ProgramResult before = RunTitle(dir, kToAlbum, 330);
    ASSERT_EQ(before.exit_code, 0) << before.err;
    EXPECT_EQ(before.err.find("gallery opened"), std::string::npos) << before.err;

    // One route played from the title to its ending sets the global "g_extra" in "option.dat".
    ASSERT_EQ(PlayRoute(dir, "promise.txt", 4000).exit_code, 0);

    const ProgramResult after = RunTitle(dir, kToAlbum, 330);
    ASSERT_EQ(after.exit_code, 0) << after.err;
    EXPECT_NE(after.err.find("gallery opened in mode 0"), std::string::npos) << after.err;
}

}  // namespace

namespace {

TEST(TitleFlow, TheReturnToTheLastChoiceWorksFromTheTitleToo) {
    const fs::path dir = CopyOfDemo("title_last_choice");
    // One play from the title up to the first choice, which saves itself into "save_sel.sav".
    std::ifstream route(SourceDir() / "tests" / "e2e" / "playthrough" / "promise.txt");
    std::ofstream to_choice(dir / "play.txt");
    for (std::string line; std::getline(route, line);) {
        int frame = 0;
        if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%d", &frame) == 1 && frame < 900)
            to_choice << line << "\n";
    }
    to_choice.close();
    ProgramRun play;
    play.args = {
        LumoProgram().string(), "--headless", "--input", (dir / "play.txt").string(), "--frames", "950", dir.string()};
    play.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    play.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    ASSERT_EQ(RunProgram(play).exit_code, 0);
    ASSERT_TRUE(fs::exists(dir / "save" / "save_sel.sav"));

    // The next start: F6 over the title continues the play at that choice.
    const ProgramResult r = RunTitle(dir, "170 key F6\n", 260);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("loaded save_sel.sav"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(TitleFlow, ReturnEndsTheLogoMovie) {
    const fs::path dir = CopyOfDemo("title_return");
    const ProgramResult r = RunTitle(dir, "20 key Return\n", 60);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex(R"(logo\.mpg: stopped after ([0-9]+) pictures)"))) << r.err;
    EXPECT_LT(std::stoi(m[1]), 20);  // of its 60: Return ended it at once
}

}  // namespace
