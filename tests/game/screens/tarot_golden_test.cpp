// The tarot table with a turned card, its reading and its illustration, drawn from the sample
// game's pictures in 8888 and 565 and compared with its golden PNG at tolerance 0.
// UPDATE_GOLDEN=1 rewrites the pictures (look at them before committing them).
#include <filesystem>

#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/crt_rand.h"
#include "engine/platform/png_writer.h"
#include "game/screens/tarot.h"
#include "game/screens/yes_no_manager.h"
#include "generated_assets.h"
#include "screens_fixture.h"
#include "support/golden.h"
#include "support/test_support.h"
#include "tarot_art.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using engine::PixelFormatCode;
using game::CTarot;

class TableHost final : public game::TarotHost {
public:
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    const void* GameMain() const override { return this; }
    void DrawGameScreen(engine::CDirectDrawSurface& target) override { target.Fill(0, 0, 0); }
    void PauseScreens(bool) override {}
    const game::TarotTable& TarotEntries() override { return table; }
    void TarotChosen(int) override {}

    engine::CDirectDrawSurface* back = nullptr;
    game::TarotTable table;
};

class TarotGoldenTest : public ScreensTest, public ::testing::WithParamInterface<PixelFormatCode> {};

TEST_P(TarotGoldenTest, TheTableWithATurnedCard) {
    std::vector<demo_builder::GeneratedAsset> assets;
    demo_builder::AddTarotPictures(assets);
    for (auto& a : assets) m_files[a.cp932_name] = std::move(a.bytes);
    const PixelFormatCode code = GetParam();
    engine::SurfaceRegistry::SetPixelFormatCode(code);
    m_back.Release();
    ASSERT_EQ(m_back.Create(800, 600, engine::kDdsCapsSystemMemory, code), 0);
    // As the sample game's tarot scene lays them out: three cards in the first three entries.
    TableHost host;
    host.back = &m_back;
    const char* const pictures[3] = {"tarot_star.bmp", "tarot_moon.bmp", "tarot_sun.bmp"};
    for (int i = 0; i < 3; ++i) {
        game::TarotEntry& e = host.table.entries[static_cast<size_t>(i)];
        e.number = i;
        e.card = i + 1;
        std::snprintf(e.picture, sizeof e.picture, "%s", pictures[i]);
    }
    game::CYesNoManager dialog;
    dialog.SetTarget(&m_back);
    CTarot tarot(host, dialog);
    platform::CrtSrand(1);  // entries 0-5 on places 5, 4, 0, 2, 1, 3
    ASSERT_EQ(tarot.Open(&host, {}), 1);
    // The moon (entry 1) at place 4, turned long enough for its reading and illustration to show.
    MoveTo(CTarot::kPlaceX[4] + 30, CTarot::kPlaceY[4] + 40);
    for (int i = 0; i < 50; ++i) {
        m_clock.sleep_ms(34);
        Frame();
    }
    ASSERT_EQ(tarot.GetHovered(), 4);
    const std::string name = std::string("tarot_") + (code == PixelFormatCode::Rgb565 ? "565" : "8888") + ".png";
    const fs::path out = testing_support::ScratchDir("tarot_golden_" + name);
    const auto rgb = platform::ToRgb(m_back.GetRowAddress(0), m_back.GetPitch(), 800, 600, *m_back.GetFormat());
    ASSERT_TRUE(platform::WritePngRgb(out / "frame.png", rgb.data(), 800, 600));
    EXPECT_TRUE(testing_support::MatchesGolden(out / "frame.png",
                                               testing_support::SourceDir() / "tests/game/screens/golden", name, out));
    tarot.Close();
}

INSTANTIATE_TEST_SUITE_P(Formats, TarotGoldenTest,
                         ::testing::Values(PixelFormatCode::Argb8888, PixelFormatCode::Rgb565),
                         [](const auto& info) { return info.param == PixelFormatCode::Rgb565 ? "565" : "8888"; });

}  // namespace
}  // namespace screens_test
