// The debug viewers wired into a play: the overlay lies in the presented frame only, never in
// what the game's tasks read back during the frame, never over the panic picture, and the
// sound view tells the channels apart.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "engine/platform/cp932.h"
#include "wired_game_fixture.h"

namespace wired_game {
namespace {

using game::PlayerCommand;

// A task that calls `fn` in one pass at its priority.
class PassProbe final : public engine::CTask {
public:
    PassProbe(int pass, std::function<void()> fn) : CTask("PassProbe"), m_fn(std::move(fn)) {
        SetCallback(pass, &PassProbe::Call);
    }

private:
    void Call() { m_fn(); }
    std::function<void()> m_fn;
};

class ViewersTest : public WiredGameTest {
protected:
    void SetUp() override {
        WiredGameTest::SetUp();
        ASSERT_EQ(shown.Create(800, 600, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Argb8888), 0);
        // The present step: what the window is given, with its dirty rectangle, which it clears.
        m_tasks.AddTask(&present, engine::kPriorityPresent);
        // A task that reads the back buffer while the frame's updates run, as a screen that
        // captures its background or a transition that takes its source does.
        m_tasks.AddTask(&reader, engine::kPriorityGame);
    }
    uint32_t Shown(int x, int y) {
        uint32_t v;
        std::memcpy(&v, shown.GetRowAddress(y) + 4 * x, 4);
        return v & 0xFFFFFF;
    }
    static bool Contains(const engine::DirtyRect& outer, const engine::DirtyRect& inner) {
        return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
               outer.bottom >= inner.bottom;
    }
    game::CViewerOverlay& overlay() { return runtime.Viewers().Overlay(); }

    engine::CDirectDrawSurface shown;
    engine::DirtyRect shown_dirty;
    std::optional<engine::DirtyRect> shown_covered;
    uint32_t read_during_update = 0;
    PassProbe present{0, [this] {
                          shown.Blt(0, 0, 800, 600, &m_back, 0, 0, 0);
                          shown_dirty = m_back.GetDirtyRect();
                          shown_covered = overlay().GetCoveredRect();
                          m_back.ClearDirtyRect();
                      }};
    PassProbe reader{0, [this] { read_during_update = Pixel(10, 10); }};
};

TEST_F(ViewersTest, TheOverlayIsInThePresentedFrameOnlyAndPutsThePixelsUnderItBack) {
    // Nothing redraws the back buffer: whatever the overlay leaves there would stay.
    Wire(runtime.ReadFlags());
    FillBack(screens_test::kBlue);
    renderer.SetColor(1, 2, 3);
    renderer.SetSize(30, 28);

    runtime.RunCommand(PlayerCommand::TaskViewer);
    EXPECT_TRUE(overlay().IsVisible());
    Frame();
    ASSERT_TRUE(shown_covered);
    const engine::DirtyRect r = *shown_covered;
    EXPECT_EQ(r.left, game::CViewerOverlay::kMargin);
    EXPECT_EQ(r.top, game::CViewerOverlay::kMargin);
    EXPECT_GT(r.bottom - r.top, 3 * game::CViewerOverlay::kLineHeight);  // the task list's lines
    EXPECT_TRUE(Contains(shown_dirty, r));
    const std::pair<int, int> inside[] = {
        {r.left, r.top}, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, {r.right - 1, r.bottom - 1}};
    for (auto [x, y] : inside) EXPECT_NE(Shown(x, y), screens_test::kBlue) << x << "," << y;
    for (auto [x, y] : {std::pair{r.left - 1, r.top}, {r.right, r.top}, {r.left, r.bottom}, {799, 599}})
        EXPECT_EQ(Shown(x, y), screens_test::kBlue) << x << "," << y;
    // After the present the game has its own pixels back, and the renderer its settings.
    for (auto [x, y] : inside) EXPECT_EQ(Pixel(x, y), screens_test::kBlue) << x << "," << y;
    EXPECT_EQ(renderer.GetRed(), 1);
    EXPECT_EQ(renderer.GetCharWidth(), 30);
    EXPECT_EQ(renderer.GetFontHeight(), 28);

    // Frame after frame the same picture: the panel never darkens what it darkened before, and
    // the updates never see it.
    engine::CDirectDrawSurface first;
    ASSERT_EQ(first.Create(800, 600, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Argb8888), 0);
    first.Blt(0, 0, 800, 600, &shown, 0, 0, 0);
    Frames(3);
    EXPECT_EQ(read_during_update, screens_test::kBlue);
    EXPECT_EQ(std::memcmp(first.GetRowAddress(0), shown.GetRowAddress(0), static_cast<size_t>(shown.GetPitch()) * 600),
              0);

    // Hidden again: the next present repaints the panel's place with the game's pixels.
    runtime.RunCommand(PlayerCommand::TaskViewer);
    EXPECT_FALSE(overlay().IsVisible());
    Frame();
    EXPECT_FALSE(shown_covered);
    EXPECT_TRUE(Contains(shown_dirty, r));
    for (auto [x, y] : inside) EXPECT_EQ(Shown(x, y), screens_test::kBlue) << x << "," << y;
    Frame();
    EXPECT_EQ(shown_dirty, engine::DirtyRect{});  // and nothing more once it is clean
}

TEST_F(ViewersTest, EachViewerKeepsTheOverlayUpUntilTheLastIsHiddenAndThePanicPictureCoversIt) {
    Wire(runtime.ReadFlags());
    engine::CDirectDrawSurface picture;
    const std::vector<uint8_t> bmp = screens_test::SolidBmp(800, 600, screens_test::kGreen);
    ASSERT_EQ(picture.LoadImageFromMemory("panic.bmp", bmp.data(), bmp.size(), engine::kDdsCapsSystemMemory,
                                          m_back.GetPixelFormatCode()),
              0);
    runtime.StartPanic(&picture);

    const PlayerCommand viewers[] = {PlayerCommand::SurfaceViewer, PlayerCommand::SoundViewer,
                                     PlayerCommand::ScriptViewer, PlayerCommand::TaskViewer};
    for (PlayerCommand v : viewers) runtime.RunCommand(v);
    for (PlayerCommand v : viewers) {
        EXPECT_TRUE(overlay().IsVisible());
        runtime.RunCommand(v);
        EXPECT_FALSE(runtime.Viewers().IsShown(v));
    }
    EXPECT_FALSE(overlay().IsVisible());
    // Off and on within one frame: the part taken out is not swept away at the pass's end.
    runtime.RunCommand(PlayerCommand::ScriptViewer);
    Frame();
    EXPECT_TRUE(shown_covered);

    runtime.RunCommand(PlayerCommand::Panic);
    Frames(2);
    EXPECT_FALSE(shown_covered);
    for (auto [x, y] : {std::pair{10, 10}, {400, 300}}) EXPECT_EQ(Shown(x, y), screens_test::kGreen);
    runtime.RunCommand(PlayerCommand::Panic);
    Frames(2);
    EXPECT_TRUE(shown_covered);
}

TEST_F(ViewersTest, TheSoundViewTellsPlayingPausedAndEmptyChannelsApart) {
    files["bgm.wav"] = Wave(2.0);
    files["se.wav"] = Wave(2.0);
    Script("<TW 100000>");
    Play();
    game::SoundChannels& sound = gm.GetSoundChannels();
    sound.SoundLoop(0, "ON");
    sound.SoundPlay(0, "bgm.wav", "OFF", 0);
    sound.SoundVolume(0, -2000, std::nullopt);
    sound.SoundPlay(3, "se.wav", "OFF", 0);
    sound.SoundRun(3, "Pause", "OFF", 0);
    sound.SoundMute(3, "ON");
    Tick();

    std::vector<std::string> lines;
    for (const std::string& l : runtime.Viewers().Lines(game::DebugView::Sound))
        lines.push_back(platform::Cp932ToUtf8(l));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "【サウンドビュア】");
    const std::string volume = "音量:" + std::to_string(sound.ScriptChannel(0)->ComputeVolume()) + " (";
    EXPECT_EQ(lines[1].rfind("スクリプト 0: bgm.wav 再生中 ループ " + volume, 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("スクリプト:-2000) パン:0"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[1].find("ミュート"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[4].rfind("スクリプト 3: se.wav 一時停止 ", 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find("ミュート"), std::string::npos) << lines[4];
    EXPECT_EQ(lines[2], "スクリプト 1: -");
    EXPECT_EQ(lines[11], "システム 0: -");
    EXPECT_EQ(lines[19], "システム 8: -");
}

}  // namespace
}  // namespace wired_game
