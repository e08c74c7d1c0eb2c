// Rendered pages with the installed IPA Gothic standing in for "ＭＳ ゴシック": every renderer
// style in every pixel format, a vertical page and a read page, each composed over a plain
// background and compared with its golden PNG at tolerance 0. UPDATE_GOLDEN=1 rewrites the
// pictures (look at them before committing them).
#include <gtest/gtest.h>

#include "engine/graphics/pixel_conversion.h"
#include "engine/platform/fonts/fonts.h"
#include "engine/platform/png_writer.h"
#include "game/message/message_text.h"
#include "message_test_support.h"
#include "support/golden.h"
#include "support/test_support.h"

namespace game {
namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;
using message_testing::Sj;

constexpr int kWidth = 520, kHeight = 160;

platform::Fonts* SystemFonts() {
    static std::unique_ptr<platform::Fonts> fonts = platform::CreateSystemFonts();
    return fonts->HorizontalFaces().empty() ? nullptr : fonts.get();
}

::testing::AssertionResult MatchesGolden(CDirectDrawSurface& frame, const std::string& name) {
    const testing_support::RgbImage actual{frame.GetWidth(), frame.GetHeight(),
                                           platform::ToRgb(frame.GetRowAddress(0), frame.GetPitch(), frame.GetWidth(),
                                                           frame.GetHeight(), *frame.GetFormat())};
    return testing_support::MatchesGolden(actual, "tests/game/message/golden", name,
                                          testing_support::ScratchDir("message_golden_" + name));
}

// A page with what the layout has to get right: a wrap with brackets and a full stop, a
// line of mixed sizes and colours, ruby, half-width text and an explicit line end.
void FillPage(CMessageText& text, MessagePage& page) {
    auto add = [&](const char* utf8) {
        const std::string s = Sj(utf8);
        text.AppendText(page, s.data(), static_cast<int>(s.size()));
    };
    text.SetSize(16);
    text.SetColor(255, 255, 255);
    add("「今日はいい天気ですね。散歩に出かけませんか、駅の向こうの川まで」");
    add("\r\n");
    text.SetSize(22);
    add("大きな字と");
    text.SetSize(14);
    text.SetColor(255, 96, 96);
    add("小さな赤い字");
    text.SetSize(22);
    text.SetColor(255, 255, 255);
    add("が並ぶ。\r\n");
    const std::string base = Sj("漢字"), ruby = Sj("かんじ");
    text.AppendRuby(page, base.data(), static_cast<int>(base.size()), ruby.data(), static_cast<int>(ruby.size()));
    text.SetColor(255, 230, 120);
    add("にルビ、ABC 123!");
}

struct Scene {
    CTextRenderer renderer;
    CMessageText text{renderer};
    std::unique_ptr<MessagePage> page = std::make_unique<MessagePage>();
    CDirectDrawSurface area, frame;
    Scene(platform::Fonts* fonts, PixelFormatCode format) {
        renderer.Init(fonts);
        *page = {};
        text.SetFace(Sj("ＭＳ ゴシック").c_str());
        area.Create(kWidth, kHeight, engine::kDdsCapsSystemMemory, format);
        frame.Create(kWidth, kHeight, engine::kDdsCapsSystemMemory, format);
        frame.Fill(40, 48, 72);
    }
    void Show(bool read) {
        text.RenderPage(*page, area, read, true);
        text.CompletePage(*page);
        text.DrawPage(*page, frame, 0, 0, area, 255);
    }
};

const char* FormatName(PixelFormatCode f) {
    switch (f) {
    case PixelFormatCode::Rgb565: return "565";
    case PixelFormatCode::Rgb555: return "555";
    case PixelFormatCode::Rgb888: return "888";
    default: return "8888";
    }
}

TEST(MessageGolden, EveryStyleInEveryFormat) {
    platform::Fonts* fonts = SystemFonts();
    if (fonts == nullptr) GTEST_SKIP() << "no Japanese font installed (fonts-ipafont-gothic)";
    for (PixelFormatCode f :
         {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888, PixelFormatCode::Argb8888}) {
        for (int style : {0, 2, 3, 4}) {
            const std::string name = std::string("page_style") + std::to_string(style) + "_" + FormatName(f) + ".png";
            SCOPED_TRACE(name);
            Scene s(fonts, f);
            s.text.SetQuality(style);
            s.text.SetHome(8, 0);
            s.text.SetArea(0, kWidth, kHeight);
            FillPage(s.text, *s.page);
            s.Show(false);
            EXPECT_TRUE(MatchesGolden(s.frame, name));
        }
    }
}

TEST(MessageGolden, VerticalCentredAndReadPages) {
    platform::Fonts* fonts = SystemFonts();
    if (fonts == nullptr) GTEST_SKIP() << "no Japanese font installed (fonts-ipafont-gothic)";
    {
        Scene s(fonts, PixelFormatCode::Argb8888);
        s.text.SetArea(1, kWidth, kHeight);
        s.text.SetVertical(true);
        s.text.SetFace(Sj("ＭＳ ゴシック").c_str());
        const std::string t = Sj("縦書きの「頁」。\r\n二行目、ここまで");
        s.text.SetSize(18);
        s.text.AppendText(*s.page, t.data(), static_cast<int>(t.size()));
        s.Show(false);
        EXPECT_TRUE(MatchesGolden(s.frame, "page_vertical_8888.png"));
    }
    {
        Scene s(fonts, PixelFormatCode::Rgb565);
        s.text.SetHome(8, 0);
        s.text.SetArea(2, kWidth - 16, kHeight);  // the last character needs a pixel to spare
        FillPage(s.text, *s.page);
        s.Show(true);
        EXPECT_TRUE(MatchesGolden(s.frame, "page_read_right_565.png"));
    }
}

}  // namespace
}  // namespace game
