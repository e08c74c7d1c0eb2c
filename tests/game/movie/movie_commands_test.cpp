// The scenario's movie commands and the restart of a saved looping movie, over a game that keeps
// its movie record as a save file does.
#include "game/movie/movie_commands.h"

#include <cstring>

#include "movie_fixture.h"

namespace {

using movie_test::IsRed;
using movie_test::PixelAt;

// The game side: a 72-byte record as the save holds it, the flag and the 800 x 600 surface.
class FakeGame final : public game::MovieCommandHost {
public:
    struct Record {
        int32_t loop = 0, paused = 0;
        char path[32] = {}, extra[32] = {};
    } record;
    bool playing = false;
    engine::CDirectDrawSurface surface;

    FakeGame() { surface.Create(800, 600, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Argb8888); }
    engine::CDirectDrawSurface* MovieSurface() override { return &surface; }
    bool IsMoviePlaying() const override { return playing; }
    void SetMoviePlaying(bool on) override { playing = on; }
    void ClearMovieRecord() override { record = {}; }
    void SetMovieRecord(int loop, const char* path, const char* extra) override {
        record.loop = loop;
        std::snprintf(record.path, sizeof record.path, "%s", path);
        std::snprintf(record.extra, sizeof record.extra, "%s", extra);
    }
    void SetMovieRecordPaused(int paused) override { record.paused = paused; }
    const char* MovieRecordPath() const override { return record.path; }
};

class MovieCommands : public movie_test::MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        if (!movie_test::HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg tool is missing";
        ASSERT_TRUE(movie_test::MakeMovie(m_dir / "movie" / "bg.mpg", 1.0, /*silent=*/true));
    }
    // The interpreter's part of ImageMovieLoad: the movie step sets the flag.
    bool Load(const char* file, const char* loop, const char* extra = "") {
        const bool started = game::MovieLoad(*m_player, m_game, file, loop, extra);
        if (started) m_game.playing = true;
        return started;
    }
    FakeGame m_game;
};

TEST_F(MovieCommands, ALoopingBackgroundPlaysPausesAndStops) {
    ASSERT_TRUE(Load("bg.mpg", "LOOP"));
    EXPECT_STREQ(m_game.record.path, "movie\\bg.mpg");
    EXPECT_EQ(m_game.record.loop, 1);
    EXPECT_EQ(m_game.surface.GetWidth(), 160);
    EXPECT_FALSE(game::MovieHoldsScript(*m_player, m_game, m_game.record.loop));
    for (int i = 0; i < 45; ++i) Pass();  // past its end: it goes on
    EXPECT_EQ(m_player->IsFinished(), 0);
    EXPECT_TRUE(IsRed(PixelAt(m_game.surface, 10, 10)));

    game::MoviePause(*m_player, m_game, true);
    EXPECT_EQ(m_game.record.paused, 1);
    const int64_t at = m_player->GetFrameTime();
    for (int i = 0; i < 10; ++i) Pass();
    EXPECT_EQ(m_player->GetFrameTime(), at);
    game::MoviePause(*m_player, m_game, false);
    EXPECT_EQ(m_game.record.paused, 0);

    game::MovieStop(*m_player, m_game);
    EXPECT_EQ(m_player->IsFinished(), 1);
    EXPECT_FALSE(m_game.playing);
    EXPECT_EQ(m_game.record.path[0], 0);
    EXPECT_EQ(m_game.record.loop, 0);
}

TEST_F(MovieCommands, AMovieThatDoesNotLoopHoldsTheScriptUntilItEnds) {
    ASSERT_TRUE(Load("bg.mpg", ""));
    EXPECT_EQ(m_game.record.loop, 0);
    int held = 0;
    while (game::MovieHoldsScript(*m_player, m_game, m_game.record.loop) && held < 100) {
        Pass();
        ++held;
    }
    // One second at 33 ms a pass, and the pass in which it ended still holds.
    EXPECT_NEAR(held, 31, 2);
    EXPECT_FALSE(m_game.playing);
}

TEST_F(MovieCommands, WhatDoesNotPlayLeavesTheScriptGoingOn) {
    EXPECT_FALSE(Load("none.mpg", "Loop"));
    EXPECT_FALSE(m_game.playing);
    EXPECT_STREQ(m_game.record.path, "movie\\none.mpg");  // the record was written first
    EXPECT_EQ(m_boxes.size(), 1u);
    // Stop and pause with nothing playing change nothing.
    game::MovieStop(*m_player, m_game);
    game::MoviePause(*m_player, m_game, true);
    EXPECT_EQ(m_game.record.paused, 0);
    EXPECT_STREQ(m_game.record.path, "movie\\none.mpg");
}

TEST_F(MovieCommands, ASavedLoopingMovieStartsAgainFromItsBeginning) {
    struct Case {
        const char* name;
        int loop, paused;
        bool plays;
    };
    const Case cases[] = {
        {"looping", 1, 0, true},
        {"looping and paused", 1, 1, true},
        {"not looping", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A movie from before the load is playing somewhere in its middle.
        ASSERT_TRUE(Load("bg.mpg", "Loop"));
        for (int i = 0; i < 20; ++i) Pass();
        ASSERT_GT(m_player->GetFrameTime(), 500);
        m_game.playing = false;
        EXPECT_EQ(game::MovieRestore(*m_player, m_game, c.loop, c.paused, "movie\\bg.mpg", ""), c.plays);
        EXPECT_EQ(m_game.playing, c.plays);
        EXPECT_EQ(m_player->IsPlaying(), c.plays);
        Pass();
        Pass();
        if (c.plays) {
            EXPECT_EQ(m_player->GetLoop(), 1);
            EXPECT_EQ(m_player->IsPaused(), c.paused);
            EXPECT_LT(m_player->GetFrameTime(), 100);
            EXPECT_TRUE(IsRed(PixelAt(m_game.surface, 10, 10)));
        } else {
            EXPECT_EQ(m_player->IsFinished(), 1);
        }
        m_player->Stop();
        Pass();
    }
}

}  // namespace
