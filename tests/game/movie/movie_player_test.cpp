// The movie player on small movies made with the ffmpeg tool: the full-screen and the scene use,
// pictures in step with the sound, the end with and without looping, skipping the logo, pause,
// volume, the switch in "movie.ini", the error boxes, masked movies and damaged files.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/cp932.h"
#include "engine/platform/messages.h"
#include "game/movie/movie_mask.h"
#include "movie_art.h"
#include "movie_fixture.h"

namespace {

using movie_test::IsBlue;
using movie_test::IsRed;
using movie_test::PixelAt;

// Each test gets its own folder with a two-second movie, red on the left half and blue on the
// right, and a 440 Hz tone. Time is virtual: a Pass runs the task list's two passes and then moves
// the clock by 33 ms, so pass counts stand for exact times and nothing waits in real time.
class MoviePlayer : public movie_test::MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        // A skip raised in SetUp also skips the test body, so the tests below need no check for
        // the tool themselves.
        if (!movie_test::HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg tool is missing";
        ASSERT_TRUE(movie_test::MakeMovie(m_dir / "movie" / "halves.mpg", 2.0));
    }
};

TEST_F(MoviePlayer, TheLogoPlaysFullScreenInStepWithItsSoundToItsEnd) {
    int completions = 0;
    // The counter catches a completion that is called twice as well as one that is not called.
    m_player->SetCompletion([&] { ++completions; });
    m_player->SetOwnerObject(this);
    const uint32_t start = m_clock.now_ms();
    ASSERT_EQ(m_player->PlayLogo("movie\\halves.mpg"), 1);
    EXPECT_TRUE(Linked());
    EXPECT_EQ(m_player->GetPriority(), 0xA0000000u);
    EXPECT_TRUE(m_window_movie_flag);
    EXPECT_EQ(m_player->IsFinished(), 0);

    double worst = 0;
    int passes = 0;
    // 200 passes are 6.6 s, over three times the movie's length, so a player that does not finish
    // fails the test instead of hanging it.
    while (!m_player->IsFinished() && passes < 200) {
        Pass();
        ++passes;
        // The pass that ends the movie leaves no picture to compare, so the lag is taken only
        // while it still plays.
        if (m_player->IsPlaying()) {
            // The picture shown is the last one whose time has come: never ahead of the sound,
            // and never a whole frame behind it.
            const double lag = double(m_player->GetClockTime() - m_player->GetFrameTime());
            worst = std::max(worst, std::abs(lag));
            EXPECT_GE(lag, 0.0) << "pass " << passes;
        }
        // By this pass the movie is about half a second in. Its pictures are all alike, so the
        // exact pass does not matter. The two points lie near opposite corners of the 160 x 120
        // video, which shows that it is drawn unscaled from the top left corner.
        if (passes == 15) {
            EXPECT_TRUE(IsRed(PixelAt(m_back, 10, 10)));
            EXPECT_TRUE(IsBlue(PixelAt(m_back, 150, 110)));
            // The whole buffer is marked dirty although the video covers only a small part of it.
            EXPECT_EQ(m_back.GetDirtyRect(), (engine::DirtyRect{0, 0, 800, 600}));
            // Outside the 160 x 120 video the back buffer is not drawn.
            EXPECT_EQ(PixelAt(m_back, 400, 300), 0u);
        }
    }
    EXPECT_LT(worst, 1000.0 / 30);
    EXPECT_EQ(m_player->IsFinished(), 1);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(completions, 1);
    // The fixture starts this flag at true, so false here shows that the player itself called the
    // service.
    EXPECT_FALSE(m_present_suspended);
    EXPECT_FALSE(m_window_movie_flag);
    // The finished player leaves the task list only when the list runs again. Running the pass
    // alone, without Pass, keeps the clock still for the duration check below.
    m_tasks.RunPass(0);
    EXPECT_FALSE(Linked());
    // It lasted as long as its sound: two seconds, give or take the sound coder's frames.
    EXPECT_NEAR(double(m_clock.now_ms() - start), 2000.0, 120.0);
    // The tone was heard: 440 Hz crosses zero 880 times a second.
    const auto& out = m_device.output();
    int crossings = 0;
    // The output is interleaved stereo, so the index is twice the frame number and a step of 2
    // stays in one channel. Frames 22050 to 66150 are the second from 0.5 s to 1.5 s, clear of the
    // movie's start and end.
    for (size_t i = 2 * 22050; i + 2 < 2 * 66150 && i + 2 < out.size(); i += 2)
        if ((out[i] < 0) != (out[i + 2] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 880, 10);
    // Rms doubles its bounds itself, so these are frames and not sample indices.
    EXPECT_GT(movie_test::Rms(out, 22050, 66150), 2000.0);
}

TEST_F(MoviePlayer, ASceneMovieLoopsInItsLayerUntilStopped) {
    engine::CDirectDrawSurface layer;
    ASSERT_EQ(layer.Create(800, 600, engine::kDdsCapsSystemMemory, kFormat), 0);
    m_player->SetLoop(1);
    ASSERT_EQ(m_player->Play("movie\\halves.mpg", 0, &layer), 1);
    // Play gave the 800 x 600 layer the size of the video.
    EXPECT_EQ(layer.GetWidth(), 160);
    EXPECT_EQ(layer.GetHeight(), 120);
    EXPECT_FALSE(m_window_movie_flag);
    int64_t latest = 0;
    bool went_back = false;
    for (int i = 0; i < 150; ++i) {  // about five seconds: past two ends
        Pass();
        // A frame time lower than the one before can only come from starting over, so the
        // comparison must precede the update of latest.
        if (m_player->GetFrameTime() < latest) went_back = true;
        latest = m_player->GetFrameTime();
    }
    EXPECT_TRUE(went_back);
    EXPECT_EQ(m_player->IsFinished(), 0);
    EXPECT_TRUE(Linked());
    EXPECT_TRUE(IsRed(PixelAt(layer, 20, 60)));
    EXPECT_TRUE(IsBlue(PixelAt(layer, 140, 60)));
    // The back buffer belongs to the scene: the movie never draws there.
    EXPECT_EQ(PixelAt(m_back, 20, 60), 0u);
    // Return does not end a looping movie, and is left to the others.
    EXPECT_EQ(Send(platform::WM_KEYUP, platform::VK_RETURN), 0);
    // The player gets a pass in which it could still act on the key.
    Pass();
    EXPECT_EQ(m_player->IsFinished(), 0);
    m_player->Stop();
    EXPECT_EQ(m_player->IsFinished(), 1);
    // Stop also clears the loop setting, so a movie started afterwards needs SetLoop again to
    // loop.
    EXPECT_EQ(m_player->GetLoop(), 0);
    m_tasks.RunPass(0);
    EXPECT_FALSE(Linked());
}

TEST_F(MoviePlayer, ReturnOrAClickEndsTheLogoUnlessADialogShows) {
    struct Case {
        const char* name;
        uint32_t message;
        platform::WPARAM key;
        bool dialog;
        bool ends;
    };
    const Case cases[] = {
        {"Return released", platform::WM_KEYUP, platform::VK_RETURN, false, true},
        {"left button released", platform::WM_LBUTTONUP, 0, false, true},
        {"another key", platform::WM_KEYUP, platform::VK_SPACE, false, false},
        {"Return pressed", platform::WM_KEYDOWN, platform::VK_RETURN, false, false},
        {"Return under a dialog", platform::WM_KEYUP, platform::VK_RETURN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialog_open = c.dialog;
        ASSERT_EQ(m_player->PlayLogo("movie\\halves.mpg"), 1);
        Pass();
        // A result of 1 means that the player consumed the message; whatever does not end the
        // movie must pass through to the other listeners.
        EXPECT_EQ(Send(c.message, c.key), c.ends ? 1 : 0);
        Pass();
        EXPECT_EQ(m_player->IsFinished(), c.ends ? 1 : 0);
        // The cases share one player. Some leave the movie running, so it is stopped here, and the
        // pass lets the task list drop it before the next case starts.
        m_player->Stop();
        Pass();
    }
}

TEST_F(MoviePlayer, PauseHoldsPictureAndSoundAndVolumeReachesTheSound) {
    ASSERT_EQ(m_player->PlayLogo("movie\\halves.mpg"), 1);
    for (int i = 0; i < 10; ++i) Pass();
    m_player->Pause();
    const int64_t frame = m_player->GetFrameTime();
    size_t from = Mixed();
    for (int i = 0; i < 30; ++i) Pass();
    EXPECT_EQ(m_player->GetFrameTime(), frame);
    // The first 100 frames after the pause are left out, and from there the output must be exactly
    // zero. Rms also gives 0 for an empty range, but the 30 passes mix close to a second of
    // output, so there is something to measure.
    EXPECT_EQ(movie_test::Rms(m_device.output(), from + 100, Mixed()), 0.0);
    m_player->Resume();
    for (int i = 0; i < 6; ++i) Pass();
    EXPECT_GT(m_player->GetFrameTime(), frame);
    from = Mixed();
    for (int i = 0; i < 6; ++i) Pass();
    // The level of the playing tone is measured rather than assumed, and the steps below are
    // judged as ratios to it.
    const double full = movie_test::Rms(m_device.output(), from, Mixed());
    EXPECT_GT(full, 2000.0);

    struct Step {
        const char* name;
        int volume, mute;
        double ratio;  // of the full level; -2000 is a tenth in amplitude
    };
    const Step steps[] = {{"-2000", -2000, 0, 0.1}, {"muted", -2000, 1, 0.0}, {"unmuted", 0, 0, 1.0}};
    // The tone must still sound in the last step. Outside the pause the test runs 10 + 6 + 6
    // passes and then 3 x 6, 40 in all or 1.32 s of the two-second movie; more steps or passes
    // would need a longer one.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_player->SetVolume(s.volume);
        m_player->SetMute(s.mute);
        Pass();
        Pass();  // what was already mixed ahead at the old level has played by now
        from = Mixed();
        for (int i = 0; i < 4; ++i) Pass();
        // The tolerance keeps the steps apart: -2000 must give 0.07 to 0.13, muted at most 0.03.
        EXPECT_NEAR(movie_test::Rms(m_device.output(), from, Mixed()) / full, s.ratio, 0.03);
    }
}

TEST_F(MoviePlayer, MoviesOffMeansNoMovieAndTheFinishedFlagAtOnce) {
    // The service reads this member at each call, so changing it after SetServices takes effect.
    m_enabled = 0;
    EXPECT_EQ(m_player->PlayLogo("movie\\halves.mpg"), 0);
    // The flag is up although nothing started, so a caller that waits for the end goes straight
    // on.
    EXPECT_EQ(m_player->IsFinished(), 1);
    EXPECT_FALSE(Linked());
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MoviePlayer, AFileThatCannotPlayShowsItsBoxAndLeavesThePlayerIdle) {
    movie_test::WriteBytes(m_dir / "movie" / "text.mpg", std::vector<uint8_t>(3000, 'x'));
    movie_test::WriteBytes(m_dir / "movie" / "short.bmp", {1, 2, 3});
    // The key must be present and longer than the 3 bytes of "short.bmp" for that case to fail on
    // length.
    m_key.assign(256, 0x42);
    // The literals are UTF-8, while the player hands its message box CP932 bytes.
    const std::string kNotFound = platform::Utf8ToCp932("ムービーファイルが見当たりません。");
    const std::string kInit = platform::Utf8ToCp932("ムービー再生で初期化エラーが発生しました。");
    struct Case {
        const char* name;
        const char* path;
        const std::string& text;
        const char* caption;
    };
    const Case cases[] = {
        {"missing movie", "movie\\none.mpg", kNotFound, "ERROR"},
        {"missing masked movie", "movie\\none.bmp", kNotFound, "ERROR"},
        {"no movie inside", "movie\\text.mpg", kInit, "ERROR.DxShow"},
        {"masked file shorter than the key", "movie\\short.bmp", kInit, "ERROR.DxShow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        EXPECT_EQ(m_player->Play(c.path, 1, nullptr), 0);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, c.text);
        EXPECT_EQ(m_boxes[0].caption, c.caption);
        EXPECT_EQ(m_boxes[0].flags, platform::MB_OK | platform::MB_ICONERROR);
        // Unlike with movies switched off, a failed start leaves the flag at 0, so only the return
        // value tells that nothing will play.
        EXPECT_EQ(m_player->IsFinished(), 0);
        EXPECT_FALSE(Linked());
    }
}

TEST_F(MoviePlayer, AMaskedMoviePlaysFromMemoryAndItsFileStaysAsItWas) {
    // The key is a picture's bytes; any bytes of its length do for the layout.
    for (int i = 0; i < 822; ++i) m_key.push_back(static_cast<uint8_t>(i * 31 + 7));
    const auto movie = movie_test::Bytes(m_dir / "movie" / "halves.mpg");
    // The masked file begins with the key's 822 bytes and carries the movie's own first 822 at its
    // end.
    const auto masked = game::MaskMovie(movie, m_key);
    ASSERT_TRUE(masked);
    const auto file = m_dir / "movie" / "mask.bmp";
    movie_test::WriteBytes(file, *masked);
    // Read-only, as in an installed game.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    // With no write permission on the folder, an ordinary user cannot create a file there, so an
    // unmasked copy beside the original would fail.
    std::filesystem::permissions(m_dir / "movie",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    ASSERT_EQ(m_player->PlayLogo("movie\\mask.bmp"), 1);
    Pass();
    EXPECT_TRUE(IsRed(PixelAt(m_back, 10, 10)));
    EXPECT_LT(RunToEnd(200), 200);

    // A run killed in the middle of the movie leaves nothing behind either.
    const pid_t child = fork();
    // The child leaves by _exit so that it does not run the test program's cleanup a second time.
    // Code 3 means that the movie did not start, 4 that the kill did not work.
    if (child == 0) {
        if (m_player->Play("movie\\mask.bmp", 1, nullptr) != 1) _exit(3);
        for (int i = 0; i < 20; ++i) Pass();
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up.
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit by code 3 or 4 is no signal and fails here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    std::filesystem::permissions(m_dir / "movie", std::filesystem::perms::owner_all);
    EXPECT_EQ(movie_test::Bytes(file), *masked);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_dir / "movie")) names.push_back(e.path().filename());
    // A directory iterator gives names in no particular order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"halves.mpg", "mask.bmp"}));
}

TEST_F(MoviePlayer, DamagedMoviesEndCleanlyWithALogLine) {
    const auto whole = movie_test::Bytes(m_dir / "movie" / "halves.mpg");
    std::vector<uint8_t> scribbled = whole;
    // The first 2048 bytes stay whole. From there every 89th byte changes, and XOR with a non-zero
    // value makes sure that each one really differs.
    for (size_t i = 2048; i < scribbled.size(); i += 89) scribbled[i] ^= 0x3C;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"cut in the middle", {whole.begin(), whole.begin() + whole.size() / 2}},
        {"cut after the first pack", {whole.begin(), whole.begin() + 2100}},
        {"scribbled over", scribbled},
        {"a sound file by its name a movie",
         [] {
             // Only the 12-byte RIFF header is real; the rest is zeros, with no format or data
             // chunk.
             std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E'};
             wav.resize(4000, 0);
             return wav;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        movie_test::WriteBytes(m_dir / "movie" / "bad.mpg", c.bytes);
        m_boxes.clear();
        ::testing::internal::CaptureStderr();
        const int playing = m_player->PlayLogo("movie\\bad.mpg");
        // A damaged file may start or be refused, and both are accepted. One that starts must
        // finish within 300 passes without a box; one that is refused must show exactly one box.
        const int passes = playing ? RunToEnd(300) : 0;
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_LT(passes, 300);
        if (playing) {
            EXPECT_EQ(m_player->IsFinished(), 1);
        }
        EXPECT_EQ(m_boxes.size(), playing ? 0u : 1u);
        EXPECT_NE(log.find("lumo[movie]"), std::string::npos) << log;
        Pass();
        EXPECT_FALSE(Linked());
    }
}

}  // namespace

namespace {

// The sample game's movies, as its builder wrote them beside the archives.
TEST_F(MoviePlayer, TheSampleGamesMoviesPlay) {
    const auto demo_movies = testing_support::BuildDir() / "demo" / "movie";
    ASSERT_TRUE(std::filesystem::exists(demo_movies / "logo.mpg"));
    std::filesystem::copy(demo_movies, m_dir / "movie",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The reader looks at the key when the picture is asked for, so setting it after the player
    // was made is early enough for "scene.bmp".
    m_key = demo_builder::KeyPicture();

    ASSERT_EQ(m_player->PlayLogo("movie\\logo.mpg"), 1);
    EXPECT_EQ(m_player->GetFrameSurface().GetWidth(), 800);
    EXPECT_EQ(m_player->GetFrameSurface().GetHeight(), 600);
    // 2000 ms at 33 ms a pass is 60.6 passes.
    EXPECT_NEAR(RunToEnd(200), 61, 2);  // two seconds
    EXPECT_EQ(m_player->GetDecodedFrames(), 60);

    engine::CDirectDrawSurface layer;
    ASSERT_EQ(layer.Create(800, 600, engine::kDdsCapsSystemMemory, kFormat), 0);
    // The device's output still holds the logo's sound, so the scene's is measured from here.
    const size_t from = Mixed();
    ASSERT_EQ(m_player->Play("movie\\scene.bmp", 0, &layer), 1);
    EXPECT_EQ(layer.GetWidth(), 320);
    EXPECT_NEAR(RunToEnd(200), 91, 3);  // three seconds
    EXPECT_EQ(m_player->GetDecodedFrames(), 90);
    // The range runs from 0.1 s to 2.5 s after the start, inside the three seconds of sound.
    EXPECT_GT(movie_test::Rms(m_device.output(), from + 4410, from + 4410 * 25), 2000.0);  // heard (silence is 0)
    // The green of the field below the sky (0x2E8B3A), within what coding costs.
    const uint32_t field = PixelAt(layer, 10, 200);
    // The movie has ended by now, so this also shows that its last picture stays in the layer.
    EXPECT_NEAR(double(field >> 16), 0x2E, 4);
    EXPECT_NEAR(double(field >> 8 & 0xFF), 0x8B, 4);
    EXPECT_NEAR(double(field & 0xFF), 0x3A, 4);
}

}  // namespace
