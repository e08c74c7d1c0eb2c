// The text hook: a page's text as a reader gets it (speaker, ruby, the script's line ends but
// not the wraps, only the text added since the last wait), and where it goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/backend.h"
#include "game/message/message_text.h"
#include "game/message/text_hook.h"
#include "message_test_support.h"

namespace game {
namespace {

using message_testing::BlockFonts;
using message_testing::Sj;

struct Page {
    BlockFonts fonts;
    CTextRenderer renderer;
    CMessageText text{renderer};
    std::unique_ptr<MessagePage> page = std::make_unique<MessagePage>();
    Page() {
        renderer.Init(&fonts);
        *page = {};
    }
    Page& Add(const char* utf8) {
        const std::string s = Sj(utf8);
        text.AppendText(*page, s.data(), static_cast<int>(s.size()));
        return *this;
    }
    Page& Ruby(const char* base, const char* ruby) {
        const std::string b = Sj(base), r = Sj(ruby);
        text.AppendRuby(*page, b.data(), static_cast<int>(b.size()), r.data(), static_cast<int>(r.size()));
        return *this;
    }
    Page& Icon(const char* name) {
        text.AppendIcon(*page, Sj(name).c_str());
        return *this;
    }
    Page& Speaker(const char* utf8) {
        std::strncpy(page->speaker, Sj(utf8).c_str(), sizeof page->speaker - 1);
        return *this;
    }
    std::string Reader(int from = 0) const { return platform::Cp932ToUtf8(ReaderText(*page, from)); }
};

std::string Repeat(const char* utf8, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += utf8;
    return out;
}

TEST(TextHook, ReaderTextIsTheScriptsTextWithoutTheLayout) {
    Page talk;
    talk.Speaker("ハル").Add("「空は").Ruby("瑠璃色", "るりいろ").Add("だよ。").Icon("星").Add("」");
    EXPECT_EQ(talk.Reader(), "【ハル】「空は瑠璃色（るりいろ）だよ。」");

    // 31 characters wrap after the 30th, and the script's line end right after the wrap is
    // swallowed on screen; a reader gets one line end, where the script has it.
    Page wrapped;
    wrapped.Add((Repeat("あ", 31) + "\r\n" + "い\r\nう").c_str());
    EXPECT_EQ(wrapped.Reader(), Repeat("あ", 31) + "\nい\nう");

    Page narration;
    narration.Add("地の文。\n二行目。");  // a lone LF is a line end too
    EXPECT_EQ(narration.Reader(), "地の文。\n二行目。");
}

TEST(TextHook, ASecondWaitOnOnePageGivesOnlyTheNewText) {
    Page p;
    p.Speaker("アキ").Add("「一つ目。");
    const int first_wait_end = p.page->cell_count;
    p.Ruby("二", "に").Add("つ目。」");
    EXPECT_EQ(p.Reader(first_wait_end), "二（に）つ目。」");
    EXPECT_EQ(p.Reader(p.page->cell_count), "");
    EXPECT_EQ(p.Reader(-5), "【アキ】「一つ目。二（に）つ目。」");  // out of range: the whole page
}

class Clipboard final : public platform::Dialogs {
public:
    int message_box(std::string_view, std::string_view, uint32_t) override { return platform::IDOK; }
    bool set_clipboard_text(std::string_view text) override {
        last = text;
        ++sets;
        return true;
    }
    std::string last;
    int sets = 0;
};

TEST(TextHook, StdoutGetsUtf8PagesAndTheClipboardTheLatestPage) {
    Page first, second;
    first.Speaker("ハル").Add("「一。」");
    second.Add("二。");
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(out);
    TextHook to_stdout(TextHookTarget::Stdout, nullptr, out);
    to_stdout.PageCompleted(*first.page, 0);
    to_stdout.PageCompleted(*first.page, first.page->cell_count);  // nothing new: nothing written
    to_stdout.PageCompleted(*second.page, 0);
    std::rewind(out);
    char buffer[256] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, n), "【ハル】「一。」\n\n二。\n\n");

    Clipboard clipboard;
    TextHook to_clipboard(TextHookTarget::Clipboard, &clipboard);
    to_clipboard.PageCompleted(*first.page, 0);
    to_clipboard.PageCompleted(*second.page, 0);
    EXPECT_EQ(clipboard.sets, 2);
    EXPECT_EQ(clipboard.last, Sj("二。"));  // the clipboard's text is CP932, as the backends take it
    EXPECT_EQ(ParseTextHookTarget("clipboard"), TextHookTarget::Clipboard);
    EXPECT_FALSE(ParseTextHookTarget("file"));
}

}  // namespace
}  // namespace game
