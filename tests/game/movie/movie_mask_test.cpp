// Masked movie files: the layout typed in by hand, and the refusals.
#include "game/movie/movie_mask.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(MovieMask, UnmasksByCopyingTheTailOverTheKey) {
    // A 3-byte key "KEY" over a movie "abcdefg": the file is K E Y d e f g a b c.
    const Bytes key = {'K', 'E', 'Y'};
    const Bytes masked = {'K', 'E', 'Y', 'd', 'e', 'f', 'g', 'a', 'b', 'c'};
    auto movie = game::UnmaskMovie(masked, key);
    ASSERT_TRUE(movie);
    EXPECT_EQ(*movie, (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
    EXPECT_EQ(game::MaskMovie(Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g'}, key), masked);
    // One byte of movie behind a two-byte key.
    EXPECT_EQ(game::UnmaskMovie(Bytes{'k', 'k', 'y', 'x', 'z'}, Bytes{'k', 'k'}), (Bytes{'x', 'z', 'y'}));
}

TEST(MovieMask, RefusesFilesShorterThanTwiceTheKeyAndAnEmptyKey) {
    EXPECT_FALSE(game::UnmaskMovie(Bytes{1, 2}, Bytes{1, 2, 3}));
    EXPECT_FALSE(game::UnmaskMovie(Bytes{1, 2, 3}, Bytes{1, 2, 3}));
    // Longer than the key but too short to hold the copy of the movie's start: the unmasked
    // movie would be shorter than what is copied into it.
    EXPECT_FALSE(game::UnmaskMovie(Bytes{1, 2, 3, 4, 5}, Bytes{1, 2, 3}));
    EXPECT_TRUE(game::UnmaskMovie(Bytes{1, 2, 3, 4, 5, 6}, Bytes{1, 2, 3}));
    EXPECT_FALSE(game::UnmaskMovie(Bytes{1, 2, 3}, Bytes{}));
    EXPECT_FALSE(game::MaskMovie(Bytes{1, 2}, Bytes{1, 2, 3}));
}

}  // namespace
