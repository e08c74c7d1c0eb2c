// The sample game's title screen, drawn from its built archives into a back buffer of the
// desktop's format and compared with its golden PNG at tolerance 0: the click prompt the
// opening ends on, the menu with an item in the middle of its turn (its back showing), and the
// menu once the turn has ended (the item blinking, its balloon shown). UPDATE_GOLDEN=1 rewrites the pictures (look at
// them first).
#include <filesystem>

#include "engine/graphics/image_source.h"
#include "engine/graphics/surface_registry.h"
#include "engine/platform/png_writer.h"
#include "game/resources/game_error_log.h"
#include "game/resources/resource_locator.h"
#include "game/screens/title.h"
#include "screens_fixture.h"
#include "support/golden.h"
#include "support/test_support.h"

namespace screens_test {
namespace {

namespace fs = std::filesystem;
using engine::PixelFormatCode;
using game::CTitle;

// What the title asks of the game, answered from the sample game's archives.
struct DemoHost final : game::TitleHost {
    game::ResourceLocator* locator = nullptr;
    engine::CDirectDrawSurface* back = nullptr;
    game::ResourceReadFn Reader() override { return locator->AsReadFn(); }
    engine::CDirectDrawSurface* BackBuffer() override { return back; }
    int GetIntVariable(const char*) override { return 0; }
    bool IsDialogShowing() override { return false; }
    bool IsMovieEnabled() override { return false; }
    bool PlayMovie(const char*) override { return false; }
    bool IsMoviePlaying() override { return false; }
    void StopMovie() override {}
    void PlaySystemSound(int, const char*, int, uint32_t) override {}
    void StopSystemSound(int, uint32_t) override {}
    void PlayClickSound() override {}
    void StartGame(const char*, const char*) override {}
    bool OpenLoadScreen(game::CGameTask&, std::function<void(const std::string&)>) override { return false; }
    bool OpenConfig(game::CGameTask&, std::function<void()>) override { return false; }
    void AskQuit() override {}
    void OpenGallery(int) override {}
};

class TitleGoldenTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        if (!fs::exists(testing_support::BuildDir() / "demo" / "gra.arc"))
            GTEST_SKIP() << "the sample game was not built";
        // A folder of its own per test: the tests run side by side.
        m_dir = testing_support::CopyOfDemo(std::string("title_golden_") +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_locator = std::make_unique<game::ResourceLocator>(m_dir, m_log);
        ASSERT_EQ(m_locator->OpenArchives(), 5);
        engine::SetResourceReader([this](const std::string& name, int slot) -> std::optional<std::vector<uint8_t>> {
            std::vector<uint8_t> bytes;
            if (!m_locator->ReadResource(name, slot, bytes)) return std::nullopt;
            return bytes;
        });
    }

    ::testing::AssertionResult Matches(engine::CDirectDrawSurface& frame, const std::string& name) {
        const fs::path out = testing_support::ScratchDir("title_golden_" + name);
        const fs::path actual = out / "actual.png";
        const auto rgb = platform::ToRgb(frame.GetRowAddress(0), frame.GetPitch(), frame.GetWidth(), frame.GetHeight(),
                                         *frame.GetFormat());
        if (!platform::WritePngRgb(actual, rgb.data(), frame.GetWidth(), frame.GetHeight()))
            return ::testing::AssertionFailure() << "cannot write " << actual;
        return testing_support::MatchesGolden(actual, "tests/game/screens/golden", name, out);
    }

    fs::path m_dir;
    game::CGameErrorLog m_log;
    std::unique_ptr<game::ResourceLocator> m_locator;
};

TEST_F(TitleGoldenTest, TheMenuWithATurnedItemMatchesItsGoldenIn8888And565) {
    for (PixelFormatCode code : {PixelFormatCode::Argb8888, PixelFormatCode::Rgb565}) {
        const std::string format = code == PixelFormatCode::Rgb565 ? "565" : "8888";
        SCOPED_TRACE(format);
        engine::SurfaceRegistry::SetPixelFormatCode(code);
        engine::CDirectDrawSurface back;
        ASSERT_EQ(back.Create(800, 600, engine::kDdsCapsSystemMemory, code), 0);
        DemoHost host;
        host.locator = m_locator.get();
        host.back = &back;
        CTitle title(host);
        MoveTo(0, 0);  // away from every card
        title.Open(CTitle::kEntryMenu);
        for (int f = 0; f < 40; ++f) {
            Frame();
            m_clock.sleep_ms(33);
        }
        ASSERT_EQ(title.GetStep(), CTitle::kStepMenu);
        // The mouse on the second card ("つづきから"); six frames later its back shows at two
        // thirds of its width.
        const game::ScreenRow& load = title.GetRow(CTitle::kLoad);
        MoveTo(load.x + load.width / 2, load.y + load.height / 2);
        Frames(6);
        ASSERT_EQ(title.GetTurn(), 6);
        EXPECT_TRUE(Matches(back, "title_menu_turn_" + format + ".png"));
        if (code == PixelFormatCode::Argb8888) {
            Frames(12);  // the turn is over: the card blinks, its balloon is up
            EXPECT_TRUE(Matches(back, "title_menu_balloon_8888.png"));
        }
        m_tasks.RemoveAll();
    }
    EXPECT_FALSE(fs::exists(m_dir / "GameErrorLog.txt")) << testing_support::ReadFile(m_dir / "GameErrorLog.txt");
}

TEST_F(TitleGoldenTest, TheOpeningEndsOnTheClickPrompt) {
    DemoHost host;
    host.locator = m_locator.get();
    host.back = &m_back;
    CTitle title(host);
    title.Open(CTitle::kEntryStart);
    for (int f = 0; f < 150; ++f) {
        Frame();
        m_clock.sleep_ms(33);
    }
    ASSERT_TRUE(title.IsFirstEntry());
    EXPECT_TRUE(Matches(m_back, "title_prompt_8888.png"));
}

}  // namespace
}  // namespace screens_test
