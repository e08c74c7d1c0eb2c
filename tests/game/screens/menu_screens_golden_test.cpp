// The save/load screen on page 4 with occupied and empty slots, and the options screen with
// lit bars, drawn from the sample game's pictures and definition files with the installed IPA
// Gothic, in 8888 and 565, each compared with its golden PNG at tolerance 0. UPDATE_GOLDEN=1
// rewrites the pictures (look at them before committing them).
#include <filesystem>

#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/fonts/fonts.h"
#include "engine/platform/png_writer.h"
#include "generated_assets.h"
#include "menu_screens_art.h"
#include "menu_screens_fixture.h"
#include "message_art.h"
#include "scene_art.h"
#include "screens_art.h"
#include "support/golden.h"
#include "support/test_support.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using engine::PixelFormatCode;

class MenuGoldenTest : public ScreensTest, public ::testing::WithParamInterface<PixelFormatCode> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The sample game's pictures, served by name.
        std::vector<demo_builder::GeneratedAsset> assets;
        demo_builder::AddScenePictures(assets);
        demo_builder::AddMessagePictures(assets);
        demo_builder::AddScreensPictures(assets);
        demo_builder::AddSaveLoadPictures(assets);
        demo_builder::AddConfigPictures(assets);
        for (auto& a : assets)
            if (a.slot == engine::kImageSlot) m_files[a.cp932_name] = std::move(a.bytes);
        code = GetParam();
        engine::SurfaceRegistry::SetPixelFormatCode(code);
        m_back.Release();
        ASSERT_EQ(m_back.Create(800, 600, engine::kDdsCapsSystemMemory, code), 0);
        fonts = platform::CreateSystemFonts();
        ASSERT_FALSE(fonts->HorizontalFaces().empty()) << "the IPA faces are not installed";
        renderer.Init(fonts.get());
        host.back = &m_back;
        host.renderer = &renderer;
        host.libs["system5-1.lib"] = DemoLib("system5-1.lib");
        host.libs["system3-1.lib"] = DemoLib("system3-1.lib");
        dialog.SetTarget(&m_back);
        // The game under the screens: the gate in the evening.
        ASSERT_EQ(scene.LoadImage("bg_gate.bmp", engine::kDdsCapsSystemMemory, code, engine::kImageSlot), 0);
        host.scene = &scene;
    }
    void TearDown() override {
        save_load.reset();
        config.reset();
        ScreensTest::TearDown();
    }
    // A save's picture: the scene `file` scaled to 128 x 96, rows of blue, green, red bottom-up.
    std::vector<uint8_t> Thumbnail(const char* file) {
        engine::CDirectDrawSurface s;
        EXPECT_EQ(s.LoadImage(file, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888, engine::kImageSlot), 0);
        std::vector<uint8_t> out(36864);
        if (s.GetWidth() != 800 || s.GetHeight() != 600 || s.GetPixelFormatCode() != PixelFormatCode::Argb8888) {
            ADD_FAILURE() << file << " is not an 800 x 600 picture";
            return out;
        }
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x) {
                const uint8_t* p = s.GetRowAddress(y * 600 / 96) + 4 * (x * 800 / 128);
                uint8_t* d = out.data() + (static_cast<size_t>(95 - y) * 128 + x) * 3;
                d[0] = p[0];
                d[1] = p[1];
                d[2] = p[2];
            }
        return out;
    }
    ::testing::AssertionResult Matches(const std::string& name) {
        const fs::path out = testing_support::ScratchDir("menu_golden_" + name);
        const fs::path actual = out / "frame.png";
        const auto rgb = platform::ToRgb(m_back.GetRowAddress(0), m_back.GetPitch(), 800, 600, *m_back.GetFormat());
        if (!platform::WritePngRgb(actual, rgb.data(), 800, 600))
            return ::testing::AssertionFailure() << "cannot write";
        return testing_support::MatchesGolden(actual, testing_support::SourceDir() / "tests/game/screens/golden", name,
                                              out);
    }
    std::string Suffix() const { return code == PixelFormatCode::Rgb565 ? "565" : "8888"; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_clock.sleep_ms(34);
            Frame();
        }
    }

    // Page 4 holds slots 45-59: 45, 47 and 49 saved, 47 the last save and selected.
    void PutPageFourSaves() {
        host.options[19] = 3;
        host.options[20] = 2;
        TestSave room{"ハルの部屋", "【ハル】\r\n「おはよう。今日は少し早く起きたんだ」"};
        room.thumbnail = Thumbnail("bg_room.bmp");
        room.hour = 8;
        room.minute = 5;
        TestSave gate{"夕暮れの校門", "【アキ】\r\n「また明日ね。\r\n　約束、忘れないでよ」"};
        gate.thumbnail = Thumbnail("bg_gate.bmp");
        gate.hour = 18;
        gate.minute = 42;
        TestSave sky{"門の前", "門の向こうに、夕日が沈んでいく。"};
        sky.thumbnail = Thumbnail("bg_gate_front.bmp");
        host.PutSave(45, room);
        host.PutSave(47, gate);
        host.PutSave(49, sky);
    }
    void Click(int x, int y) {
        MoveTo(x, y);
        Send(platform::WM_LBUTTONDOWN, 0, static_cast<platform::LPARAM>(y << 16 | x));
        Send(platform::WM_LBUTTONUP, 0, static_cast<platform::LPARAM>(y << 16 | x));
        Run(20);  // past the time of a double click
    }
    std::vector<uint8_t> BackPixels() {
        const size_t row = static_cast<size_t>(m_back.GetWidth()) * (code == PixelFormatCode::Rgb565 ? 2 : 4);
        std::vector<uint8_t> out;
        for (int y = 0; y < m_back.GetHeight(); ++y)
            out.insert(out.end(), m_back.GetRowAddress(y), m_back.GetRowAddress(y) + row);
        return out;
    }
    void ClickRow(int row) {
        const game::MenuRow& r = save_load->GetRow(row);
        Click(r.x + r.width / 2, r.y + r.height / 2);
    }

    PixelFormatCode code{};
    std::unique_ptr<platform::Fonts> fonts;
    game::CTextRenderer renderer;
    engine::CDirectDrawSurface scene;
    FakeMenuHost host;
    game::CYesNoManager dialog;
    std::unique_ptr<game::CSaveLoad> save_load;
    std::unique_ptr<game::CConfig> config;
};

TEST_P(MenuGoldenTest, SaveScreenOnPageFour) {
    PutPageFourSaves();
    save_load = std::make_unique<game::CSaveLoad>(host, dialog);
    MoveTo(52 + 3 * 146 + 40, 100 + 30);  // over slot 48: the hover fill
    ASSERT_EQ(save_load->Open(game::CSaveLoad::kSaveMode, &host.game_main, {}), 1);
    Run(24);
    ASSERT_EQ(save_load->GetState(), game::CSaveLoad::kRunning);
    EXPECT_TRUE(Matches("save_page4_" + Suffix() + ".png"));
}

TEST_P(MenuGoldenTest, SaveScreenShowsTheSamePageAfterOtherSelectionsPagesAndOnReopening) {
    // The large thumbnail and the text of the selected slot are drawn again for each
    // selection: choosing other slots and pages and coming back, or closing and opening again,
    // must show the very pixels of the first opening.
    PutPageFourSaves();
    host.options[39] = 0;  // the scrolling layer stands still
    save_load = std::make_unique<game::CSaveLoad>(host, dialog);
    const int hover_x = 52 + 3 * 146 + 40, hover_y = 100 + 30;
    MoveTo(hover_x, hover_y);
    ASSERT_EQ(save_load->Open(game::CSaveLoad::kSaveMode, &host.game_main, {}), 1);
    Run(24);
    ASSERT_EQ(save_load->GetState(), game::CSaveLoad::kRunning);
    const std::vector<uint8_t> first = BackPixels();
    Click(52 + 48, 100 + 35);  // slot 45
    ASSERT_EQ(save_load->GetSelected(), 0);
    Click(52 + 4 * 146 + 48, 100 + 35);  // slot 49
    ClickRow(game::CSaveLoad::kRowFirstPage + 4);
    ASSERT_EQ(save_load->GetPage(), 4);
    ClickRow(game::CSaveLoad::kRowFirstPage + 3);
    Click(52 + 2 * 146 + 48, 100 + 35);  // slot 47 again
    ASSERT_EQ(save_load->GetSelected(), 2);
    MoveTo(hover_x, hover_y);
    Run(2);
    EXPECT_TRUE(BackPixels() == first) << "after other selections and pages";

    Send(platform::WM_RBUTTONUP);
    for (int i = 0; i < 40 && save_load->IsShowing(); ++i) Run(1);
    ASSERT_FALSE(save_load->IsShowing());
    ASSERT_EQ(save_load->Open(game::CSaveLoad::kSaveMode, &host.game_main, {}), 1);
    Run(24);
    EXPECT_TRUE(BackPixels() == first) << "opened a second time";
}

TEST_P(MenuGoldenTest, OptionsScreenWithLitBars) {
    host.options[13] = 6;  // text speed: four segments lit
    host.options[16] = 8;  // BGM: five of six
    host.options[18] = 4;
    host.options[27] = 9;
    host.options[28] = 2;
    host.options[38] = 7;
    host.options[5] = 0;  // full screen chosen
    host.options[3] = 1;
    config = std::make_unique<game::CConfig>(host, dialog);
    MoveTo(52 + 180 * 3 + 70, 530 + 20);  // over the close button
    ASSERT_EQ(config->Open(&host.game_main, {}), 1);
    Run(24);
    ASSERT_EQ(config->GetState(), game::CConfig::kRunning);
    EXPECT_TRUE(Matches("options_" + Suffix() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Formats, MenuGoldenTest, ::testing::Values(PixelFormatCode::Argb8888, PixelFormatCode::Rgb565),
                         [](const auto& info) { return info.param == PixelFormatCode::Rgb565 ? "565" : "8888"; });

}  // namespace
}  // namespace screens_test
