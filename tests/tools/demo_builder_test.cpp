// The sample-game builder: text conversion, and the built game read back through the
// game's own resource locator and table readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo_builder.h"
#include "game/resources/definition_table.h"
#include "game/resources/event_cg_list.h"
#include "game/resources/game_error_log.h"
#include "game/resources/resource_locator.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(DemoBuilder, ConvertsTextToShiftJisWithCrLf) {
    struct Case {
        const char* name;
        std::string in;
        std::optional<std::string> want;
        const char* error = "";  // how the message begins
    };
    const Case cases[] = {
        {"line ends", "a\nb\n", "a\r\nb\r\n"},
        {"CR LF kept as one line end", "a\r\nb", "a\r\nb"},
        {"kanji", "\xe6\xb1\xba\xe5\xae\x9a\n", "\x8c\x88\x92\xe8\r\n"},  // "決定"
        {"full-width digits", "\xef\xbc\x91", "\x82\x50"},                // "１"
        {"not UTF-8", "ok\n\xff\n", std::nullopt, "line 2:"},
        {"cut sequence", "\xe6\xb1", std::nullopt, "line 1:"},
        {"no Shift-JIS form", "ok\n\xc3\xa9", std::nullopt, "line 2:"},  // "é"
        // What editors type for seven JIS characters, and the full-width forms of Windows: both
        // become the same Shift-JIS (1-33 wave dash, 1-61 minus, 1-29 dash, 1-34 double bar,
        // 1-81 cent, 1-82 pound, 2-44 not).
        {"editor forms", "\u301C\u2212\u2014\u2016\u00A2\u00A3\u00AC",
         "\x81\x60\x81\x7C\x81\x5C\x81\x61\x81\x91\x81\x92\x81\xCA"},
        {"Windows forms", "\uFF5E\uFF0D\u2015\u2225\uFFE0\uFFE1\uFFE2",
         "\x81\x60\x81\x7C\x81\x5C\x81\x61\x81\x91\x81\x92\x81\xCA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(demo_builder::ToGameText(c.in, error), c.want);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(DemoBuilder, WarnsOfTagsTheGameDoesNotKnow) {
    // Known tags in either case, closing tags and tags in comments pass; a misspelt one and an
    // invented one are named with their lines.
    const std::string script =
        "[start]\r\n"
        "<ImageLoad 0, a.bmp><winclear>\r\n"
        "// <Nope> in a line comment\r\n"
        "<WinFontColor 255, 0, 0>text</WinFontColor><KW>\r\n"
        "/* <Hidden>\r\n"
        "   <AlsoHidden> */<ImageLaod 1, b.bmp>\r\n"
        "<Foo 1,\r\n 2>\r\n";
    EXPECT_EQ(demo_builder::FindUnknownTags(script),
              (std::vector<std::string>{"line 6: <ImageLaod>", "line 7: <Foo>"}));
}

struct BuiltDemo : ::testing::Test {
    fs::path dir = testing_support::BuildDir() / "demo";
    game::CGameErrorLog log;
    std::unique_ptr<game::ResourceLocator> loc;

    void SetUp() override {
        if (!fs::exists(dir / "system.arc")) GTEST_SKIP() << "the sample game was not built";
        loc = std::make_unique<game::ResourceLocator>(dir, log);
        ASSERT_EQ(loc->OpenArchives(), 5);
    }
};

TEST_F(BuiltDemo, KeyBindingsBindTheSlotsAPlayerExpects) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(loc->ReadResource("system2.lib", game::kSlotSystem, bytes), 1);
    game::TextTable table(std::move(bytes), "system2.lib");  // unscrambles
    ASSERT_TRUE(table.SkipLine());
    std::vector<std::string> commands;
    char line[game::kTableLineSize];
    while (commands.size() < 36 && table.ReadLine(line)) {
        char rest[game::kTableLineSize] = {};
        game::DropField(line, rest, sizeof rest, ",");
        commands.push_back(rest);
    }
    ASSERT_EQ(commands.size(), 36u);
    EXPECT_TRUE(table.AtEnd());
    // Shift-JIS command names.
    const std::string kDecide = "\x8c\x88\x92\xe8";                                        // 決定
    const std::string kCancel = "\x8e\xe6\x8f\xc1";                                        // 取消
    const std::string kHide = "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8f\xc1\x8b\x8e";  // ウィンドウ消去
    const std::string kSkip = "\x83\x58\x83\x4c\x83\x62\x83\x76";                          // スキップ
    const std::string kQuit = "\x83\x51\x81\x5b\x83\x80\x8f\x49\x97\xb9";                  // ゲーム終了
    const std::string kSave = "\x83\x5a\x81\x5b\x83\x75";                                  // セーブ
    const std::string kLogUp = "\x97\x9a\x97\xf0\x8f\xe3\x82\xd6";                         // 履歴上へ
    const std::string kTaskViewer = "\x83\x5e\x83\x58\x83\x4e\x83\x72\x83\x85\x83\x41";    // タスクビュア
    const std::string kScriptViewer =
        "\x83\x58\x83\x4e\x83\x8a\x83\x76\x83\x67\x83\x72\x83\x85\x83\x41";  // スクリプトビュア
    const std::string kSoundViewer = "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x72\x83\x85\x83\x41";  // サウンドビュア
    EXPECT_EQ(commands[0], kLogUp);  // wheel away from the player
    EXPECT_EQ(commands[1], "");
    EXPECT_EQ(commands[2], kDecide);         // left button
    EXPECT_EQ(commands[3], kCancel);         // right button
    EXPECT_EQ(commands[4], kDecide);         // Return and the wheel towards the player
    EXPECT_EQ(commands[5], kHide);           // Space
    EXPECT_EQ(commands[6], kSkip);           // Ctrl
    EXPECT_EQ(commands[9], kHide);           // Delete and the middle button
    EXPECT_EQ(commands[12], kTaskViewer);    // End
    EXPECT_EQ(commands[15], kQuit);          // Esc
    EXPECT_EQ(commands[16], kSave);          // F1
    EXPECT_EQ(commands[22], kScriptViewer);  // F7
    EXPECT_EQ(commands[23], kSoundViewer);   // F8
    EXPECT_EQ(commands[25], "");             // F10: the player's, for the scaling
    EXPECT_EQ(commands[28], kSave);          // S
}

TEST_F(BuiltDemo, TablesAndPicturesAreThere) {
    game::CEventCgList cgs;
    ASSERT_EQ(cgs.Load(loc->AsReadFn()), 1);
    // The list names the pictures the story loads, so that loading one marks it seen.
    EXPECT_EQ(cgs.count(), 6);
    EXPECT_EQ(cgs.FindEventCg("EV_HARU_02.BMP"), 1);
    EXPECT_EQ(cgs.FindEventCg("ev_fortune.bmp"), 5);  // the extras album's pictures
    for (int i = 0; i < cgs.count(); ++i) {
        const std::string name = cgs.name(i);
        EXPECT_EQ(loc->ResourceExists(name.c_str(), game::kSlotImage), 1) << name;
    }

    std::vector<uint8_t> csv;
    ASSERT_EQ(loc->ReadResource("variable.csv", game::kSlotData, csv), 1);
    const std::string text(csv.begin(), csv.end());
    EXPECT_NE(text.find("INT,g_scene_mode,0,0,1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(loc->ResourceExists("\x8f\xc8\x97\xaa.csv", game::kSlotData), 1);  // 省略.csv
    EXPECT_EQ(loc->ResourceExists("main.txt", game::kSlotScript), 1);

    // The button sheet: a 32-bit bitmap (with its alpha, which the bar draws through) of 4 looks x 44
    // by 9 rows x 22.
    std::vector<uint8_t> bmp;
    ASSERT_EQ(loc->ReadResource("sysbtn.bmp", game::kSlotImage, bmp), 1);
    ASSERT_GE(bmp.size(), 54u);
    auto le32 = [&](size_t at) { return bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24; };
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(static_cast<size_t>(le32(2)), bmp.size());
    EXPECT_EQ(le32(18), 176);
    EXPECT_EQ(le32(22), 198);
    EXPECT_EQ(bmp[28], 32);
    EXPECT_EQ(bmp.size(), 54u + 176u * 4 * 198);
    EXPECT_FALSE(fs::exists(dir / "GameErrorLog.txt"));
}

}  // namespace
