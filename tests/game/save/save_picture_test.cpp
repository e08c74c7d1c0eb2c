// The picture of a save: the scene as it stands, its zoom views over it, and the highlight of
// "highlight.csv" laid white over a layer that has one, scaled to 128 x 96 and compared with a
// golden; with a looping movie playing, the movie frame under the layers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/save/game_state.h"
#include "movie_fixture.h"
#include "support/golden.h"
#include "wired_game_fixture.h"

namespace wired_game {
namespace {

using game::GameState;

class SavePictureTest : public WiredGameTest {
protected:
    // The picture of a save file as packed RGB rows, top-down.
    testing_support::RgbImage SavedPicture(const char* file) {
        std::ifstream in(dir / "save" / file, std::ios::binary);
        std::vector<uint8_t> bgr(GameState::kThumbnailSize);
        in.read(reinterpret_cast<char*>(bgr.data()), static_cast<std::streamsize>(bgr.size()));
        EXPECT_TRUE(in) << file;
        testing_support::RgbImage image{GameState::kThumbnailWidth, GameState::kThumbnailHeight, {}};
        const int w = image.width, h = image.height;
        image.rgb.resize(bgr.size());
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = bgr.data() + static_cast<std::size_t>(h - 1 - y) * w * 3;  // bottom-up
            for (int x = 0; x < w; ++x) {
                uint8_t* out = image.rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
                out[0] = row[x * 3 + 2], out[1] = row[x * 3 + 1], out[2] = row[x * 3];
            }
        }
        return image;
    }
    // The pixel of a picture as 0xRRGGBB.
    static uint32_t At(const testing_support::RgbImage& image, int x, int y) {
        const uint8_t* p = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
};

TEST_F(SavePictureTest, ZoomViewsAndHighlightsLieOverTheScene) {
    // The background in four quarters, a red character, and its highlight: a green picture
    // (painted white) whose alpha is 128 in a frame around the character and 0 elsewhere.
    std::vector<uint32_t> bg(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            bg[y * 800 + x] = y < 300 ? (x < 400 ? 0x203060 : 0x605020) : (x < 400 ? 0x206030 : 0x502050);
    m_files["bg.bmp"] = screens_test::Bmp32(800, 600, bg, std::vector<uint8_t>(bg.size(), 255));
    m_files["chara.bmp"] = screens_test::SolidBmp(200, 300, 0xC03030);
    std::vector<uint8_t> alpha(800 * 600, 0);
    for (int y = 150; y < 550; ++y)
        for (int x = 250; x < 550; ++x) alpha[y * 800 + x] = (x < 300 || x >= 500 || y < 200 || y >= 500) ? 128 : 0;
    m_files["chara_hl.bmp"] = screens_test::Bmp32(800, 600, std::vector<uint32_t>(alpha.size(), 0x00FF00), alpha);
    // The first row that names the layer's picture counts, in any case; the background has none.
    files["highlight.csv"] = "image,highlight\r\nnone.bmp,gone.bmp\r\nCHARA.BMP,chara_hl.bmp\r\nchara.bmp,gone.bmp\r\n";
    // The zoom view shows the character's top left corner with the background beside it twice
    // as large at the top right, and the highlight's frame lies over the view's bottom left.
    Script(
        "<ImageLoad 0, bg.bmp><ImageLoad 1, chara.bmp, 300, 200>"
        "<ZoomSrc 0, 250, 150, 100, 75><ZoomDst 0, 500, 20, 200, 150><ZoomVisible 0, ON>一<KW>");
    Play();
    UntilKeyWait();
    ASSERT_EQ(gm.SaveGame("save1.sav"), 1);
    EXPECT_TRUE(testing_support::MatchesGolden(SavedPicture("save1.sav"), "tests/game/save/golden",
                                               "save_picture_zoom_highlight.png", dir));
}

TEST_F(SavePictureTest, ALoopingMovieShowsUnderTheLayers) {
    if (!movie_test::HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg tool is missing";
    // 160 x 120 of movie at the top left, red on its left half and blue on its right; a green
    // character over its right part.
    std::filesystem::create_directories(dir / "movie");
    ASSERT_TRUE(movie_test::MakeMovie(dir / "movie" / "bg.mpg", 1.0, /*silent=*/true));
    game::MovieServices movie;
    movie.game_folder = dir;
    movie.back_buffer = &m_back;
    movie.clock = &m_clock;
    runtime.Movie().SetServices(std::move(movie));
    m_files["chara.bmp"] = screens_test::SolidBmp(200, 300, 0x30C030);
    Script("<ImageMovieLoad bg.mpg, LOOP><ImageLoad 1, chara.bmp, 100, 50>一<KW>");
    Play();
    UntilKeyWait();
    ASSERT_TRUE(gm.GetMovie().loop == 1);
    ASSERT_EQ(gm.SaveGame("save1.sav"), 1);
    const testing_support::RgbImage picture = SavedPicture("save1.sav");
    // Thumbnail pixel (x, y) shows the screen's pixel (x * 6.25, y * 6.25).
    EXPECT_TRUE(movie_test::IsRed(At(picture, 2, 2))) << std::hex << At(picture, 2, 2);     // (12, 12)
    EXPECT_TRUE(movie_test::IsBlue(At(picture, 14, 2))) << std::hex << At(picture, 14, 2);  // (87, 12)
    EXPECT_EQ(At(picture, 18, 10), 0x30C030u);                                              // (112, 62)
    EXPECT_EQ(At(picture, 60, 60), 0u);                                                     // the scene
}

}  // namespace
}  // namespace wired_game
