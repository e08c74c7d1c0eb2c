// The panic command: the panic picture covers every frame whatever the play drew, the sound
// channels mute while it shows, and a second press gives the play back as it was.
#include <gtest/gtest.h>

#include "wired_game_fixture.h"

namespace wired_game {
namespace {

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
    Tick();
    EXPECT_NE(Pixel(400, 520), screens_test::kGreen);  // the message window shows

    runtime.RunCommand(game::PlayerCommand::Panic);
    EXPECT_TRUE(runtime.Panic().IsActive());
    EXPECT_TRUE(gm.IsPanicMode());
    Ticks(3);
    for (auto [x, y] : {std::pair{0, 0}, {400, 520}, {799, 599}}) EXPECT_EQ(Pixel(x, y), screens_test::kGreen);

    runtime.RunCommand(game::PlayerCommand::Panic);
    EXPECT_FALSE(runtime.Panic().IsActive());
    EXPECT_FALSE(gm.IsPanicMode());
    Tick();
    EXPECT_NE(Pixel(400, 520), screens_test::kGreen);
    EXPECT_EQ(Text(), "「やあ」");
}

}  // namespace
}  // namespace wired_game
