// The player's own features on the sample game, run headless: a screenshot holds exactly the
// frame a capture of the same frame holds, in the pictures folder or the game's save folder; the
// text hook writes the conversation's pages as the script has them; the window title keeps the
// game's name beside the last error.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/platform/cp932.h"
#include "engine/platform/png_writer.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::vector<fs::path> Pngs(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") found.push_back(e.path());
    return found;
}

struct Picture {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
};

Picture Read(const fs::path& png) {
    Picture p;
    EXPECT_TRUE(platform::ReadPngRgb(png, p.rgb, p.width, p.height)) << png;
    return p;
}

// The opening scene scrolls its sky every frame, so a screenshot of any other frame than the
// one presented after the key differs from the capture.
TEST(Screenshot, HoldsThePresentedFrameInThePicturesFolderOrTheSaveFolder) {
    enum class Pictures { Variable, UserDirsFile, None };
    struct Case {
        const char* name;
        Pictures pictures;
    };
    for (const Case c : {Case{"shot_pictures", Pictures::Variable}, Case{"shot_user_dirs", Pictures::UserDirsFile},
                         Case{"shot_save", Pictures::None}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = CopyOfDemo(c.name);
        std::ofstream(dir / "input.txt") << "100 key print\n";
        ProgramRun run;
        run.args = {LumoProgram().string(),
                    "--headless",
                    "--new-game",
                    "--frames",
                    "110",
                    "--input",
                    (dir / "input.txt").string(),
                    "--capture",
                    "101:" + (dir / "capture.png").string(),
                    dir.string()};
        run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_PICTURES_DIR"};
        run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}, {"XDG_CONFIG_HOME", (dir / "config").string()}};
        if (c.pictures == Pictures::Variable) run.set_env["XDG_PICTURES_DIR"] = (dir / "pictures").string();
        if (c.pictures == Pictures::UserDirsFile) {
            fs::create_directories(dir / "config");
            std::ofstream(dir / "config" / "user-dirs.dirs")
                << "XDG_PICTURES_DIR=\"" << (dir / "pictures").string() << "\"\n";
        }
        const ProgramResult r = RunProgram(run);
        ASSERT_EQ(r.exit_code, 0) << r.err;

        const bool pictures = c.pictures != Pictures::None;
        const fs::path folder = pictures ? dir / "pictures" / "lumo" : dir / "save";
        const std::vector<fs::path> shots = Pngs(folder);
        ASSERT_EQ(shots.size(), 1u) << r.err;
        EXPECT_EQ(shots[0].filename().string().rfind(std::string(c.name) + "-", 0), 0u) << shots[0];
        EXPECT_NE(r.err.find("screenshot saved to " + shots[0].string()), std::string::npos) << r.err;
        const Picture shot = Read(shots[0]), capture = Read(dir / "capture.png");
        EXPECT_EQ(shot.width, 800);
        EXPECT_EQ(shot.height, 600);
        EXPECT_TRUE(shot.rgb == capture.rgb) << "the screenshot is not the frame presented after the key";
        if (pictures) {
            EXPECT_TRUE(Pngs(dir / "save").empty());
        }
    }
}

// The pages of the sample game's conversation, as its script "talk.txt" writes them: the
// speaker's name, ruby after its base, the script's line ends, icons and tags left out, and
// the variables' values in place.
constexpr const char* kTalkPages[] = {
    "放課後の部室。窓の外を、雲がゆっくり流れていく。",
    "【ハル】「アキ、見て。今日の空は瑠璃色（るりいろ）だよ。」",
    "【アキ】「ほんとだ。ハルは空の色の名前にくわしいね。」",
    "【ハル】「もうすぐ夕焼けの色になって、\n大きな雲も小さな雲も染まるの。」",
    "― 四月一日　晴れ ―\nハルの「空の日記」、はじめのページ。",
    "今日の空　瑠璃色、のち茜色。\n書いた人　ハル",
    "空の色を\nひとつずつ\n書いていく\n日記帳。",
    "【アキ】「今日は４月１日、新学期の1日目。\n一日ひとつなら、百年で36,500色だね。」",
};

TEST(TextHook, WritesTheConversationsPagesAsTheScriptHasThem) {
    const fs::path dir = CopyOfDemo("text_hook");
    {
        // The first click comes while the first page is still typing, and completes it.
        std::ofstream input(dir / "input.txt");
        for (int frame : {485, 500, 540, 590, 640, 690, 740, 780}) input << frame << " click left 400 300\n";
    }
    ProgramRun run;
    run.args = {
        LumoProgram().string(),       "--headless", "--new-game", "--frames", "850", "--text-hook", "stdout", "--input",
        (dir / "input.txt").string(), dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string expected;
    for (const char* page : kTalkPages) expected += std::string(page) + "\n\n";
    EXPECT_EQ(r.out, expected);
}

TEST(WindowTitle, ShowsTheGamesNameAndTheLastError) {
    const fs::path dir = CopyOfDemo("title_error");
    fs::remove(dir / "snd.arc");  // a content error: the sound archive is missing
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--new-game", "--frames", "30", dir.string()};
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    const ProgramResult r = RunProgram(run);
    ASSERT_EQ(r.exit_code, 5) << r.err;  // the error is in GameErrorLog.txt
    std::string log = platform::Cp932ToUtf8(ReadFile(dir / "GameErrorLog.txt"));
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) log.pop_back();
    const std::string last_line = log.substr(log.rfind('\n') + 1);
    ASSERT_FALSE(last_line.empty());
    EXPECT_NE(r.err.find("window title: マーブル！！-REZIZ EDITION- - " + last_line + "\n"), std::string::npos)
        << r.err;
}

}  // namespace
