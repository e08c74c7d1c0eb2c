// A save read back and written again: a game with every part filled in gives the same file in
// the next start of the program, and a file with noise in its fields is made safe once, so that
// its second round gives the same bytes as its first.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <random>

#include "game/save/game_state.h"
#include "wired_game_fixture.h"

namespace wired_game {
namespace {

using game::GameState;

class SaveRoundTripTest : public WiredGameTest {
protected:
    void SetUp() override {
        WiredGameTest::SetUp();
        files["variable.csv"] =
            "type,name,init,min,max\r\nINT,g_scene_mode,0,0,1\r\nINT,flag,3,0,99\r\n"
            "STR,s1,abc,0,0\r\nINT,G_glob,5,0,9\r\n";
        // Layers with effects, a scroll and priorities, zoom views, weather, the leaf set, a
        // looping sound, a variable, a window position and a page with a speaker.
        Script(
            "<SceneSet Chapter><Mov flag,7><ImageCreate 4><ImagePos 1, 10, 20><ImageRGBA 1, 100, 10, 20, 30>"
            "<ImageReverse 2, ON><ImageMono 3, ON><ImageRate 1, 50><ImagePry 2, 7><ImageScroll 3, ON, 2, 3>"
            "<ImageVisible 1, ON><ZoomCreate 2><ZoomDst 0, 1, 2, 3, 4><ZoomSrc 1, 5, 6, 7, 8>"
            "<ZoomVisible 1, ON><EasyRainPow 50><EasyLeafSet 1, leaf.bmp, 1, 2, 3, 4><SoundLoad 0, bgm.ogg>"
            "<SoundLoop 0, ON><SoundVolume 0, -500><WinPos 0, 5, 6>【ハル】\r\n「やあ、元気？」<KW>"
            "<WinClear>二頁<KW>");
    }
    std::vector<uint8_t> Write() { return GameState::Write(gm, nullptr, std::tm{}); }
};

TEST_F(SaveRoundTripTest, AFullSaveComesBackByteForByteInTheNextStart) {
    Play();
    UntilKeyWait();
    const std::vector<uint8_t> saved = Write();
    ASSERT_EQ(gm.GetLayerCount(), 4);
    EndPlay();

    Play();
    UntilKeyWait();
    ASSERT_TRUE(GameState::Read(gm, saved.data(), saved.size(), "save1.sav"));
    EXPECT_EQ(Write(), saved);
}

TEST_F(SaveRoundTripTest, NoiseInTheFieldsIsMadeSafeOnce) {
    Play();
    UntilKeyWait();
    const std::vector<uint8_t> good = Write();
    // The counts and the weather keep their values (noise there is refused or starts storms);
    // everything else after the header may be anything.
    auto int_at = [&good](std::size_t at) {
        int32_t v;
        std::memcpy(&v, good.data() + at, 4);
        return static_cast<std::size_t>(v);
    };
    const std::size_t zooms = GameState::kLayerCountOffset + 4 + int_at(GameState::kLayerCountOffset) * 876;
    const std::size_t sounds = zooms + 4 + int_at(zooms) * 328;
    const std::size_t weather = sounds + 4 + 10 * 64, variables = weather + 60 + 260;
    const std::pair<std::size_t, std::size_t> kept[] = {
        {GameState::kLayerCountOffset, 4}, {zooms, 4}, {sounds, 4}, {weather, 60}, {variables, 8}};
    for (unsigned seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        std::vector<uint8_t> noisy = good;
        std::mt19937 rng(seed);
        for (std::size_t i = GameState::kScriptOffset; i < noisy.size(); ++i)
            if (rng() % 3 == 0) noisy[i] = static_cast<uint8_t>(rng());
        for (const auto& [at, n] : kept) std::memcpy(noisy.data() + at, good.data() + at, n);

        ASSERT_TRUE(GameState::Read(gm, noisy.data(), noisy.size(), "save1.sav"));
        Ticks(2);
        const std::vector<uint8_t> first = Write();
        ASSERT_TRUE(GameState::Read(gm, first.data(), first.size(), "save1.sav"));
        EXPECT_EQ(Write(), first);
    }
}

}  // namespace
}  // namespace wired_game
