// The debug viewers end to end: a headless run of the sample game prints the chosen views at
// a frame, and the viewer keys of a key table of the test's own show and hide the overlay
// without leaving a trace in the frames after it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/archive/archive.h"
#include "engine/platform/cp932.h"
#include "engine/platform/png_writer.h"
#include "game/resources/archive_slots.h"
#include "game/resources/definition_table.h"
#include "support/archive_builder.h"
#include "support/golden.h"
#include "support/run_program.h"
#include "support/test_support.h"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

ProgramResult Lumo(const fs::path& dir, std::vector<std::string> args) {
    ProgramRun run;
    run.args = {LumoProgram().string(), "--headless", "--new-game"};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.args.push_back(dir.string());
    run.unset_env = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_DRIVER"};
    run.set_env = {{"XDG_RUNTIME_DIR", (dir / "run").string()}};
    return RunProgram(run);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the view that starts with `heading`, up to the next heading "【...】".
std::vector<std::string> View(const std::vector<std::string>& out, const std::string& heading) {
    std::vector<std::string> view;
    bool in = false;
    for (const std::string& line : out) {
        if (line.rfind("【", 0) == 0) {
            if (in) break;
            in = line == heading;
            continue;
        }
        if (in) view.push_back(line);
    }
    return view;
}

TEST(DebugDump, PrintsTheChosenViewsOfTheSampleGameAfterItsFrame) {
    const fs::path dir = CopyOfDemo("e2e_dump");
    const ProgramResult r =
        Lumo(dir, {"--frames", "150", "--dump", "tasks,script,sound,variables,surfaces", "--dump-frame", "120"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> out = Lines(r.out);

    // The views in the order asked for, each once.
    std::vector<std::string> headings;
    for (const std::string& line : out)
        if (line.rfind("【", 0) == 0) headings.push_back(line);
    EXPECT_EQ(headings, (std::vector<std::string>{"【タスクリスト】", "【スクリプトビュア】", "【サウンドビュア】",
                                                  "【変数ビュア】", "【サーフェイスビュア】"}));

    // Every task from the head sentinel to the tail, in ascending priority.
    const std::vector<std::string> tasks = View(out, "【タスクリスト】");
    ASSERT_GE(tasks.size(), 4u);
    EXPECT_EQ(tasks.front(), "00000000 HeadTask");
    EXPECT_EQ(tasks.back(), "FFFFFFFF TailTask");
    unsigned long last = 0;
    for (const std::string& line : tasks) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(std::regex_match(line, std::regex("[0-9A-F]{8} .+")));
        const unsigned long priority = std::stoul(line.substr(0, 8), nullptr, 16);
        EXPECT_GE(priority, last);
        last = priority;
    }
    for (const char* task : {"80000000 CGameMain::【ゲームメイン】", "FFFFFFFE CDraw::Flip"})
        EXPECT_NE(std::find(tasks.begin(), tasks.end(), task), tasks.end()) << task;

    // The script, its line number counted from 1, and that line as the sample's source has it.
    const std::vector<std::string> script = View(out, "【スクリプトビュア】");
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0], "現在読み込み中のファイル[main.txt]");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(script[1], m, std::regex("行番号\\[([0-9]{5})\\]"))) << script[1];
    const int line = std::stoi(m[1]);
    const std::vector<std::string> source = Lines(ReadFile(SourceDir() / "demo" / "msg" / "main.txt"));
    ASSERT_GE(line, 1);
    ASSERT_LE(line, static_cast<int>(source.size()));
    EXPECT_EQ(script[2], source[static_cast<size_t>(line - 1)]);

    // Ten script channels, then nine system channels.
    const std::vector<std::string> sound = View(out, "【サウンドビュア】");
    ASSERT_EQ(sound.size(), 19u);
    for (int i = 0; i < 19; ++i) {
        const std::string prefix =
            i < 10 ? "スクリプト " + std::to_string(i) + ": " : "システム " + std::to_string(i - 10) + ": ";
        EXPECT_EQ(sound[static_cast<size_t>(i)].rfind(prefix, 0), 0u) << sound[static_cast<size_t>(i)];
    }

    // Every variable of the sample's list: integers with their range, strings quoted.
    const std::vector<std::string> variables = View(out, "【変数ビュア】");
    const std::vector<std::string> csv = Lines(ReadFile(SourceDir() / "demo" / "dat" / "variable.csv"));
    ASSERT_GT(csv.size(), 1u);
    for (size_t i = 1; i < csv.size(); ++i) {
        std::vector<std::string> f;
        std::istringstream fields(csv[i]);
        for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
        ASSERT_GE(f.size(), 2u) << csv[i];
        const bool text = f[0] == "STR";
        const std::regex want(f[1] + (text ? " = \".*\"" : " = -?[0-9]+ \\[" + f[3] + "\\.\\." + f[4] + "\\]"));
        EXPECT_TRUE(std::any_of(variables.begin(), variables.end(), [&](const std::string& v) {
            return std::regex_match(v, want);
        })) << csv[i];
    }

    // The screen's format and the back buffer by the name the game registers it under.
    const std::vector<std::string> surfaces = View(out, "【サーフェイスビュア】");
    EXPECT_NE(std::find(surfaces.begin(), surfaces.end(), "ｻｰﾌｪｲｽﾌｫｰﾏｯﾄ:8888"), surfaces.end());
    EXPECT_NE(std::find(surfaces.begin(), surfaces.end(), "Secondery 幅:800 高さ:600"), surfaces.end());
}

TEST(DebugDump, PrintsOnceAtTheLastFrameAndTellsOfAFrameNeverShown) {
    const fs::path dir = CopyOfDemo("e2e_dump_last");
    const ProgramResult last =
        Lumo(dir, {"--frames", "30", "--pixel-format", "565", "--dump", "surfaces,tasks,surfaces"});
    ASSERT_EQ(last.exit_code, 0) << last.err;
    const std::vector<std::string> out = Lines(last.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "【サーフェイスビュア】"), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), "【タスクリスト】"), 1);
    EXPECT_NE(std::find(out.begin(), out.end(), "ｻｰﾌｪｲｽﾌｫｰﾏｯﾄ:565"), out.end());

    const ProgramResult never = Lumo(dir, {"--frames", "30", "--dump", "tasks", "--dump-frame", "31"});
    EXPECT_EQ(never.exit_code, 6) << never.err;
    EXPECT_EQ(never.out, "");
    EXPECT_NE(never.err.find("frame 31 was never shown, so the debug views were not printed"), std::string::npos)
        << never.err;
}

// The sample's system archive with a key table of the test's own: F1 to F4 bound to the
// surface, sound, script and task viewers (slots 16 to 19), nothing else.
void UseViewerKeys(const fs::path& dir) {
    engine::CArchive demo;
    demo.SetKey(game::kSystemArchiveKey);
    ASSERT_EQ(demo.Open(BuildDir() / "demo" / "system.arc"), 1);
    std::string table = "キー設定,36\r\n";
    for (int slot = 0; slot < 16; ++slot) table += "未使用,\r\n";
    table += "Ｆ１,サーフェイスビュア\r\nＦ２,サウンドビュア\r\nＦ３,スクリプトビュア\r\nＦ４,タスクビュア\r\n";
    std::vector<uint8_t> keys = Bytes(platform::Utf8ToCp932(table));
    game::Scramble(keys.data(), keys.size());
    ArchiveBuilder system(game::kSystemArchiveKey);
    for (const engine::ArchiveEntry* e : demo.GetEntries()) {
        std::vector<uint8_t> bytes;
        ASSERT_EQ(demo.ReadAll(e->name, bytes), 1) << e->name;
        system.add(e->name, e->name == "system2.lib" ? keys : bytes);
    }
    system.write(dir / "system.arc");
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool same_at(const Picture& o, int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return rgb[i] == o.rgb[i] && rgb[i + 1] == o.rgb[i + 1] && rgb[i + 2] == o.rgb[i + 2];
    }
};

Picture Png(const fs::path& file) {
    Picture p;
    EXPECT_TRUE(platform::ReadPngRgb(file, p.rgb, p.width, p.height)) << file;
    return p;
}

TEST(DebugOverlay, TheViewerKeysShowAndHideItOverTheGameAndTheFramesAfterItAreUntouched) {
    const fs::path dir = CopyOfDemo("e2e_overlay");
    UseViewerKeys(dir);
    // The task viewer at frame 40, the sound viewer at 45; both off again at 70 and 75.
    std::ofstream(dir / "keys.txt") << "40 key F4\n45 key F2\n70 key F4\n75 key F2\n";
    const std::vector<std::string> capture = {"--frames",  "100",
                                              "--capture", "60:" + (dir / "on.png").string(),
                                              "--capture", "90:" + (dir / "after.png").string()};
    std::vector<std::string> keyed = capture;
    keyed.insert(keyed.end(), {"--input", (dir / "keys.txt").string()});
    ASSERT_EQ(Lumo(dir, keyed).exit_code, 0);
    // The same run without a key pressed is the picture of the game alone.
    const fs::path plain = ScratchDir("e2e_overlay_plain");
    fs::create_directories(plain / "run");
    for (const char* a : {"msg.arc", "gra.arc", "snd.arc", "dat.arc", "system.arc"}) fs::copy_file(dir / a, plain / a);
    std::vector<std::string> unkeyed = {"--frames",  "100",
                                        "--capture", "60:" + (plain / "on.png").string(),
                                        "--capture", "90:" + (plain / "after.png").string()};
    ASSERT_EQ(Lumo(plain, unkeyed).exit_code, 0);

    const Picture on = Png(dir / "on.png"), game = Png(plain / "on.png");
    ASSERT_EQ(on.width, 800);
    ASSERT_EQ(game.width, 800);
    // The overlay is one panel from the top-left corner, 4 pixels in; the rest is the game's.
    int right = -1, bottom = -1, left = on.width, top = on.height;
    for (int y = 0; y < on.height; ++y)
        for (int x = 0; x < on.width; ++x)
            if (!on.same_at(game, x, y)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "the overlay does not show";
    EXPECT_GE(left, 4);
    EXPECT_GE(top, 4);
    // The task list alone takes more than a few lines.
    EXPECT_GT(bottom - top, 5 * 14);
    EXPECT_GT(right - left, 100);

    // Toggled off, the frames are the game's own, byte for byte.
    EXPECT_EQ(ReadFile(dir / "after.png"), ReadFile(plain / "after.png"));
}

// The sample game's own keys: End shows the task list, F7 the script position, F8 the sound
// channels, over the first page of its conversation; pressed again they hide it.
TEST(DebugOverlay, TheSampleGamesOwnKeysShowItOverAPageAndHideItAgain) {
    for (const char* format : {"8888", "565"}) {
        SCOPED_TRACE(format);
        const fs::path dir = CopyOfDemo(std::string("e2e_overlay_demo_") + format);
        std::ofstream(dir / "keys.txt") << "500 key End\n502 key F7\n504 key F8\n560 key End\n562 key F7\n564 key F8\n";
        const std::vector<std::string> capture = {"--pixel-format", format,
                                                  "--frames",       "600",
                                                  "--capture",      "530:" + (dir / "on.png").string(),
                                                  "--capture",      "590:" + (dir / "after.png").string()};
        std::vector<std::string> keyed = capture;
        keyed.insert(keyed.end(), {"--input", (dir / "keys.txt").string()});
        const ProgramResult r = Lumo(dir, keyed);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const fs::path plain = CopyOfDemo(std::string("e2e_overlay_demo_plain_") + format);
        const std::vector<std::string> unkeyed = {"--pixel-format", format,
                                                  "--frames",       "600",
                                                  "--capture",      "530:" + (plain / "on.png").string(),
                                                  "--capture",      "590:" + (plain / "after.png").string()};
        ASSERT_EQ(Lumo(plain, unkeyed).exit_code, 0);

        EXPECT_TRUE(MatchesGolden(dir / "on.png", "tests/e2e/golden", std::string("overlay_page_") + format + ".png",
                                  dir / "out"));
        // The overlay is the panel in the top-left corner; the page under it is the game's.
        const Picture on = Png(dir / "on.png"), game = Png(plain / "on.png");
        ASSERT_EQ(on.width, 800);
        int right = -1, bottom = -1;
        for (int y = 0; y < on.height; ++y)
            for (int x = 0; x < on.width; ++x)
                if (!on.same_at(game, x, y)) right = std::max(right, x), bottom = std::max(bottom, y);
        ASSERT_GE(right, 0) << "the overlay does not show";
        EXPECT_LT(bottom, 300);  // above the message window
        EXPECT_EQ(ReadFile(dir / "after.png"), ReadFile(plain / "after.png"));
    }
}

}  // namespace
