// Application services: numbers, rectangles, file names, the key table and the command line.
#include <gtest/gtest.h>

#include "engine/platform/cp932.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/command_line.h"
#include "game/app/game_app.h"
#include "game/app/startup_checks.h"
#include "game/resources/definition_table.h"
#include "game/task/app_services.h"
#include "game/task/key_config.h"

#include <unistd.h>

#include <fstream>

namespace {

using namespace game;
using platform::Utf8ToCp932;

// The two switches work independently: full widens the digits, the minus sign and the commas
// alike, while sep groups the digits in threes from the right, so 123 gets no comma.
TEST(AppServices, FormatNumberHalfAndFullWidth) {
    struct Case {
        int value;
        bool full, sep;
        const char* utf8;
    };
    // The last case is the lowest int, which has no positive counterpart in an int, so its sign
    // cannot simply be flipped there. It is written as a subtraction because 2147483648 alone does
    // not fit an int.
    const Case cases[] = {
        {0, false, false, "0"},
        {-1234567, false, true, "-1,234,567"},
        {-1234567, true, true, "－１，２３４，５６７"},
        {1234567, false, false, "1234567"},
        {123, false, true, "123"},
        {1000, true, false, "１０００"},
        {-2147483647 - 1, false, true, "-2,147,483,648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(FormatNumber(c.value, c.full, c.sep), Utf8ToCp932(c.utf8));
    }
    // Two full-width digits take four bytes and the terminator the fifth, so 1234567 stops after
    // its second digit.
    char small[5];
    FormatNumber(small, sizeof small, 1234567, 1, 0);  // never cuts a two-byte digit in half
    EXPECT_EQ(std::string(small), Utf8ToCp932("１２"));
}

// The rectangle is given as left, top, width, height, and the far edge counts as inside: from 10
// with width 5, x = 15 still hits and 16 misses, so six columns answer.
TEST(AppServices, PointInRectIncludesBothEdges) {
    EXPECT_EQ(PointInRect(10, 20, 10, 20, 5, 5), 1);
    EXPECT_EQ(PointInRect(15, 25, 10, 20, 5, 5), 1);
    EXPECT_EQ(PointInRect(16, 25, 10, 20, 5, 5), 0);
    EXPECT_EQ(PointInRect(9, 20, 10, 20, 5, 5), 0);
}

TEST(AppServices, FileNamesSkipShiftJisTrailBytes) {
    // "表" is 0x95 0x5C: its trail byte is a backslash, which must not split the path.
    const std::string path = "data\\" + Utf8ToCp932("表") + ".BMP";
    char buffer[64];
    GetFileName(path.c_str(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), Utf8ToCp932("表") + ".BMP");
    // The extension comes back without its dot and in the case of the path; only HasExtension
    // ignores case.
    GetExtension(path.c_str(), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "BMP");
    EXPECT_TRUE(HasExtension(path.c_str(), "bmp"));
    // Only what follows the last dot counts.
    EXPECT_FALSE(HasExtension("a.bmp.png", "bmp"));
    EXPECT_FALSE(HasExtension("dir.lib\\file", "lib"));  // a dot of the folder is no extension
    // The buffer still holds "BMP" here, so a name without a dot must overwrite it with an empty
    // string.
    GetExtension("noext", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(KeyConfig, BindsTheFirst36LinesAfterTheHeading) {
    std::string text = Utf8ToCp932("入力,コマンド\r\n");
    // Writes 37 lines for 36 slots. The last one carries a command name that slot 2 proves valid,
    // so slot 36 staying 0 shows that the line was ignored and not merely empty. Line ends
    // alternate between CR LF and LF, and both must be accepted.
    for (int slot = 0; slot < 37; ++slot) {
        const char* command = slot == 2    ? "決定"
                              : slot == 3  ? "取消"
                              : slot == 15 ? "ゲーム終了"
                              : slot == 36 ? "決定"
                                           : "";
        text += Utf8ToCp932("スロット" + std::to_string(slot) + "," + command) + (slot % 2 ? "\n" : "\r\n");
    }
    CKeyConfig keys;
    keys.Load(text.data(), text.size());
    EXPECT_EQ(keys.Get(2), 1);
    EXPECT_EQ(keys.Get(3), 3);
    EXPECT_EQ(keys.Get(15), 18);
    // 0 means no command, for an empty name as well as for a slot out of range.
    EXPECT_EQ(keys.Get(0), 0);
    EXPECT_EQ(keys.Get(35), 0);
    EXPECT_EQ(keys.Get(36), 0);  // the 37th line binds nothing
    EXPECT_EQ(keys.Get(-1), 0);
}

TEST(KeyConfig, CommaAsTrailByteIsNoSeparatorAndNamesMatchExactly) {
    // A lead byte swallows the byte after it, so the comma after 0x83 belongs to the label.
    const std::string text = "h\r\nA\x83,B," + Utf8ToCp932("バックログ\r\n") + Utf8ToCp932("x,決定 \r\n");
    CKeyConfig keys;
    keys.Load(text.data(), text.size());
    // The label runs up to the comma after B, which leaves the backlog name as the command.
    // Splitting at the first comma would leave a command that starts with B and matches nothing.
    EXPECT_EQ(keys.Get(0), 14);
    EXPECT_EQ(keys.Get(1), 0);  // a trailing blank is part of the name
    // Two names lead to command 14: this one and the one bound to slot 0 above.
    EXPECT_EQ(CKeyConfig::CommandFromName(Utf8ToCp932("履歴スクロール")), 14);
    EXPECT_EQ(SlotOfVirtualKey(platform::VK_DELETE), 9);
    EXPECT_EQ(SlotOfVirtualKey(platform::VK_F12), 27);
    EXPECT_EQ(SlotOfVirtualKey('O'), 30);
    // A key without a slot gives -1, which Get answers with 0.
    EXPECT_EQ(SlotOfVirtualKey('Q'), -1);
}

TEST(CommandLine, OptionsAndErrors) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"lumo", "--headless", "--frames", "90", "--capture", "5:a.png", "--pixel-format",
                                  "565", "--scale", "sharp", "--present", "surface", "game"},
                                 cl, error));
    EXPECT_TRUE(cl.options.headless);
    EXPECT_EQ(cl.options.frames, 90u);
    ASSERT_EQ(cl.options.captures.size(), 1u);
    // The capture argument is a frame number, a colon and the file name.
    EXPECT_EQ(cl.options.captures[0].frame, 5u);
    EXPECT_EQ(cl.options.pixel_format, platform::PixelFormat::Rgb565);
    EXPECT_EQ(cl.options.scale, platform::ScaleMode::Sharp);
    EXPECT_EQ(cl.options.present, platform::PresentPath::Surface);
    EXPECT_EQ(cl.game_dir, "game");

    // Each view once, in the order given.
    CommandLine dump;
    ASSERT_TRUE(
        ParseCommandLine({"lumo", "--headless", "--dump", "sound,tasks,sound", "--dump-frame", "12"}, dump, error));
    EXPECT_EQ(dump.options.dump_views, (std::vector<std::string>{"sound", "tasks"}));
    EXPECT_EQ(dump.options.dump_frame, 12u);

    // Besides unknown options, unknown values and missing values, this covers the ties between
    // options: --frames and --dump need --headless, and --dump-frame needs --dump and a frame
    // above 0. View names are case-sensitive, and a trailing comma is refused.
    const std::vector<std::vector<std::string>> bad = {
        {"lumo", "--bogus"},
        {"lumo", "--frames"},
        {"lumo", "--headless", "--capture", "x.png"},
        {"lumo", "--frames", "3"},
        {"lumo", "a", "b"},
        {"lumo", "--pixel-format", "rgb"},
        {"lumo", "--scale", "big"},
        {"lumo", "--scale"},
        {"lumo", "--present", "gl"},
        {"lumo", "--present"},
        {"lumo", "--headless", "--dump", "tasks,"},
        {"lumo", "--headless", "--dump", "Tasks"},
        {"lumo", "--headless", "--dump-frame", "5"},
        {"lumo", "--dump", "tasks"},
        {"lumo", "--headless", "--dump", "script", "--dump-frame", "0"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[1]);
        CommandLine c;
        EXPECT_FALSE(ParseCommandLine(args, c, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(FlushInput, KeepsTheReleaseOfTheButtonBeingPressed) {
    platform::Options options;
    options.headless = true;
    std::string error;
    auto backend = platform::headless::CreateHeadlessBackend(options, error);
    ASSERT_TRUE(backend);
    CGameApp app(*backend, options, ".");
    auto& q = app.GetWindow().GetQueue();
    using namespace platform;
    // The queue mixes messages that a flush drops (key down, button up) with ones it leaves alone
    // (mouse move, key up). The left button's release stands in it twice, and both must survive
    // when it is named as the one to keep.
    for (uint32_t m : {WM_KEYDOWN, WM_LBUTTONUP, WM_RBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONUP, WM_KEYUP}) q.post(m);
    app.FlushInput(WM_LBUTTONUP);
    std::vector<uint32_t> left;
    // Emptying the queue here also makes the size check at the end count only the second batch.
    while (auto m = q.get()) {
        if (m->message == WM_QUIT) break;
        left.push_back(m->message);
    }
    EXPECT_EQ(left, (std::vector<uint32_t>{WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONUP, WM_KEYUP}));
    for (uint32_t m : {WM_KEYDOWN, WM_LBUTTONUP, WM_RBUTTONUP}) q.post(m);
    // Without an argument no release is spared, so the left button's goes too.
    app.FlushInput();
    EXPECT_EQ(q.size(), 0u);
}

}  // namespace

namespace {

TEST(StartupChecks, MovieIniSwitchesMoviesOffOnlyWithTheExactWord) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lumo_movie_ini_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(game::IsMovieEnabled(dir), 1);  // no file
    struct Case {
        const char* text;
        int enabled;
    };
    // Leading blanks are skipped and the first word alone is compared, case included: "off more"
    // switches movies off, while "offline" and "OFF" leave them on.
    const Case cases[] = {{"off", 0}, {"  off\nanything", 0}, {"off more", 0}, {"OFF", 1}, {"offline", 1}, {"", 1},
                          {"on", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the check reads it. Opening it again truncates the file, so nothing of a
        // longer earlier case remains.
        std::ofstream(dir / "movie.ini") << c.text;
        EXPECT_EQ(game::IsMovieEnabled(dir), c.enabled);
    }
    std::filesystem::remove_all(dir);
    // Now the folder itself is gone, not just the file, and movies still stay on.
    EXPECT_EQ(game::IsMovieEnabled(dir), 1);
}

}  // namespace
