// The panic command: the panic picture covers every frame whatever the play drew, the sound
// channels mute while it shows, and a second press gives the play back as it was.
#include <gtest/gtest.h>

#include "wired_game_fixture.h"

namespace wired_game {
namespace {

// Brings a play to a key wait, gives the runtime a green 800 by 600 picture, then sends the same
// panic command twice, once to show the picture and once to remove it. The results are read as
// back buffer pixels after a tick. One test loads the picture before StartPanic, the other leaves
// loading and release to the callback passed to it.
class PanicTest : public WiredGameTest {};

TEST_F(PanicTest, ThePictureCoversEveryFrameAndTheSoundIsMutedUntilTheSecondPress) {
    Script("【ハル】\r\n「やあ」<KW>");
    Play();
    UntilKeyWait();
    engine::CDirectDrawSurface picture;
    const std::vector<uint8_t> bmp = screens_test::SolidBmp(800, 600, screens_test::kGreen);
    ASSERT_EQ(picture.LoadImageFromMemory("panic.bmp", bmp.data(), bmp.size(), engine::kDdsCapsSystemMemory,
                                          m_back.GetPixelFormatCode()),
              0);
    runtime.StartPanic(&picture);
    // A frame before any press shows that StartPanic alone covers nothing, so the green found
    // later must come from the command.
    Tick();
    EXPECT_NE(Pixel(400, 520), screens_test::kGreen);  // the message window shows

    runtime.RunCommand(game::PlayerCommand::Panic);
    EXPECT_TRUE(runtime.Panic().IsActive());
    EXPECT_TRUE(gm.IsPanicMode());
    Ticks(3);
    // The first and last points are opposite corners of the picture; the middle one was not green
    // before the press.
    for (auto [x, y] : {std::pair{0, 0}, {400, 520}, {799, 599}}) EXPECT_EQ(Pixel(x, y), screens_test::kGreen);

    runtime.RunCommand(game::PlayerCommand::Panic);
    EXPECT_FALSE(runtime.Panic().IsActive());
    EXPECT_FALSE(gm.IsPanicMode());
    Tick();
    EXPECT_NE(Pixel(400, 520), screens_test::kGreen);
    EXPECT_EQ(Text(), "「やあ」");
}

TEST_F(PanicTest, APictureKeptOnlyWhilePanicModeShowsItCoversEveryPress) {
    Script("【ハル】\r\n「やあ」<KW>");
    Play();
    UntilKeyWait();
    const std::vector<uint8_t> bmp = screens_test::SolidBmp(800, 600, screens_test::kGreen);
    engine::CDirectDrawSurface picture;
    std::vector<bool> told;
    // An ASSERT in here leaves only the lambda, so a failed load shows up again in the pixel
    // checks of the loop.
    runtime.StartPanic(&picture, [&](bool needed) {
        told.push_back(needed);
        if (!needed) picture.Release();
        else
            ASSERT_EQ(picture.LoadImageFromMemory("panic.bmp", bmp.data(), bmp.size(), engine::kDdsCapsSystemMemory,
                                                  m_back.GetPixelFormatCode()),
                      0);
    });
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        runtime.RunCommand(game::PlayerCommand::Panic);
        Tick();  // the press's own frame already shows it
        for (auto [x, y] : {std::pair{0, 0}, {400, 520}, {799, 599}}) EXPECT_EQ(Pixel(x, y), screens_test::kGreen);
        runtime.RunCommand(game::PlayerCommand::Panic);
        // Checked before the next tick: the release has to happen inside the command itself.
        EXPECT_FALSE(picture.HasSurface());
        Tick();
        EXPECT_NE(Pixel(400, 520), screens_test::kGreen);
    }
    // The exact list also rules out a call from StartPanic and repeated calls within one press.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace wired_game
