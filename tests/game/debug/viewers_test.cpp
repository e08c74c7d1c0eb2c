// The viewers' lines: the script split into lines and the line of a read position, the task
// list from head to tail, and the surface viewer's limits and size notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/surface_registry.h"
#include "engine/platform/cp932.h"
#include "game/debug/debug_viewers.h"

namespace {

using platform::Cp932ToUtf8;
using platform::Utf8ToCp932;

TEST(ViewerScript, LinesLoseTheirLastCharacterAndAPositionFindsItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::vector<std::pair<int, int>> position_line;  // read position -> line from 0
    };
    const std::string long_line(300, 'x');
    const Case cases[] = {
        // Without a final LF the one line still loses its last character.
        {"one line, no line end", "abc", {"ab"}, {{0, 0}, {2, 0}, {50, 0}}},
        {"CR LF lines",
         "a\r\nbb\r\nccc\r\n",
         {"a", "bb", "ccc"},
         {{0, 0}, {2, 0}, {3, 1}, {6, 1}, {7, 2}, {11, 2}, {400, 2}}},
        // A line is read into 260 bytes: 259 are kept, and then the last one goes; the next
        // line still starts after the LF.
        {"line longer than the buffer", long_line + "\r\nnext\r\n", {std::string(258, 'x'), "next"}, {{302, 1}}},
        {"empty text", "", {}, {{0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::CViewerScript viewer;
        EXPECT_EQ(viewer.SetScriptText(c.text.data(), c.text.size(), "main.txt"), 1);
        ASSERT_EQ(viewer.GetLineCount(), static_cast<int>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(viewer.GetLine(static_cast<int>(i)), c.lines[i]);
        for (auto [position, line] : c.position_line) {
            viewer.TrackLine(position);
            EXPECT_EQ(viewer.GetCurrentLine(), line) << "position " << position;
        }
    }
}

TEST(ViewerScript, FollowsTheInterpreterIntoAnotherScriptOfTheSameName) {
    game::CViewerScript viewer;
    const std::string first = "first\r\nsecond\r\n", edited = "other\r\nlines\r\nhere\r\n";
    viewer.Follow("main.txt", std::vector<char>(first.begin(), first.end()), 8);
    EXPECT_EQ(Cp932ToUtf8(viewer.Caption()), "現在読み込み中のファイル[main.txt]");
    EXPECT_EQ(Cp932ToUtf8(viewer.LineLabel()), "行番号[00002]");
    EXPECT_EQ(viewer.GetLine(viewer.GetCurrentLine()), "second");
    // A new game reads main.txt again; the bytes, not the name, say whether it is the same.
    viewer.Follow("main.txt", std::vector<char>(edited.begin(), edited.end()), 15);
    EXPECT_EQ(viewer.GetLineCount(), 3);
    EXPECT_EQ(viewer.GetLine(viewer.GetCurrentLine()), "here");
    viewer.Follow("", {}, 0);
    EXPECT_EQ(Cp932ToUtf8(viewer.LineLabel()), "行番号[0]");
}

TEST(ViewerTask, ListsEveryTaskFromTheHeadInPriorityOrderSentinelsIncluded) {
    engine::CTaskManager tasks;
    engine::CTask a("A"), b("B"), c("C"), d(Utf8ToCp932("D::【説明】"));
    tasks.AddTask(&b, 0x90000000u);
    tasks.AddTask(&a, 0x80000000u);
    tasks.AddTask(&c, 0x90000000u);  // the newest of a priority runs first
    tasks.AddTask(&d, 0xABCDEF01u);
    game::CViewerTask viewer;
    viewer.SetShown(true, &tasks);  // showing refills the list
    std::vector<std::string> lines;
    for (const std::string& line : viewer.Lines()) lines.push_back(Cp932ToUtf8(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"【タスクリスト】", "00000000 HeadTask", "80000000 A", "90000000 C",
                                               "90000000 B", "ABCDEF01 D::【説明】", "FFFFFFFF TailTask"}));
}

TEST(ViewerSurf, SizeNotesAndListLimits) {
    engine::SurfaceRegistry::SetPixelFormatCode(engine::PixelFormatCode::Rgb565);
    struct Case {
        int width, height;
        const char* info;
    };
    const Case cases[] = {
        {804, 10, "幅:804 高さ:10 ※幅を8の倍数にして下さい"},
        {800, 600, "幅:800 高さ:600"},
        {0, 0, "サーフェイスがありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        engine::CDirectDrawSurface s;
        if (c.width) {
            ASSERT_EQ(s.Create(c.width, c.height, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Rgb565), 0);
        }
        EXPECT_EQ(Cp932ToUtf8(game::CViewerSurf::InfoText(&s)), c.info);
    }

    game::CViewerSurf viewer;
    game::CObjectSurface object;
    for (int i = 0; i < game::CViewerSurf::kMaxObjects; ++i) ASSERT_EQ(viewer.AddViewerObject(&object), 1);
    EXPECT_EQ(viewer.AddViewerObject(&object), 0);
    for (int i = 0; i < game::CViewerSurf::kMaxSurfaces; ++i) ASSERT_EQ(viewer.AddViewerSurface(nullptr, "s"), 1);
    EXPECT_EQ(viewer.AddViewerSurface(nullptr, "s"), 0);
    const std::vector<std::string> lines = viewer.Lines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return Cp932ToUtf8(l).find("] オブジェクト ") != std::string::npos; }),
        game::CViewerSurf::kMaxObjects);
    EXPECT_NE(std::find(lines.begin(), lines.end(), Utf8ToCp932("ｻｰﾌｪｲｽﾌｫｰﾏｯﾄ:565")), lines.end());
    EXPECT_EQ(Cp932ToUtf8(lines[3]), "[01] オブジェクト サーフェイスがありません");

    // A name is cut to 259 bytes, never inside a double-byte character.
    game::CViewerSurf named;
    named.AddViewerSurface(nullptr, std::string(258, 'n') + Utf8ToCp932("面"));
    const std::vector<std::string> named_lines = named.Lines();
    const auto it = std::find_if(named_lines.begin(), named_lines.end(),
                                 [](const std::string& l) { return l.rfind("nnn", 0) == 0; });
    ASSERT_NE(it, named_lines.end());
    EXPECT_EQ(*it, std::string(258, 'n') + " " + game::CViewerSurf::InfoText(nullptr));
}

}  // namespace
