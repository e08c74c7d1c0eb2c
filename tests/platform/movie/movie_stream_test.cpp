// The movie stream over real MPEG files made with the ffmpeg tool: pictures in every pixel
// format, sound, seeking, memory input and damaged data.
#include "engine/platform/movie/movie_stream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/test_support.h"

namespace {

using platform::FrameResult;
using platform::FrameTarget;
using platform::MovieError;
using platform::PixelFormat;

// The shell's exit status decides: it is 0 only when the tool was found and ran, and a missing
// command gives a non-zero status. Its output is thrown away so the test log stays readable.
bool HaveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// One second at 30 frames per second, 160 x 120: the left half red, the right half blue, with a
// 440 Hz tone at 44.1 kHz, MPEG-1 video and MPEG audio in a program stream.
const std::filesystem::path& TestMovie() {
    // The static is set up on the first call, so one process encodes the movie once and later
    // calls get the same path. A failed encode is remembered too, as an empty path, and is not
    // tried again.
    static const std::filesystem::path path = [] {
        // ctest runs each test in its own process, side by side: each makes its own copy.
        auto dir = testing_support::ScratchDir(std::string("platform_movie_") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        auto out = dir / "halves.mpg";
        // One second at r=30 gives the 30 frames the tests count. The blue box starts at x=80, so
        // columns 0 to 79 stay red and 80 to 159 are blue. The output path is in single quotes
        // because the command goes through a shell.
        std::string cmd =
            "ffmpeg -nostdin -v error -y -f lavfi -i 'color=c=red:s=160x120:r=30,"
            "drawbox=x=80:y=0:w=80:h=120:color=blue:t=fill' -f lavfi -i sine=frequency=440:sample_rate=44100 "
            "-t 1 -c:v mpeg1video -q:v 2 -c:a mp2 -b:a 128k '" +
            out.string() + "'";
        return std::system(cmd.c_str()) == 0 ? out : std::filesystem::path();
    }();
    return path;
}

std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
    std::string s = testing_support::ReadFile(p);
    return {s.begin(), s.end()};
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on without a movie.
#define REQUIRE_MOVIE()                                              \
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg tool is missing"; \
    if (TestMovie().empty()) GTEST_SKIP() << "ffmpeg could not make the test movie"

// A frame buffer with borders that show stray writes. The spare argument is in bytes, not pixels,
// and widens each row beyond its visible part.
struct Picture {
    PixelFormat format;
    int width, height, pitch;
    std::vector<uint8_t> bytes;
    Picture(PixelFormat f, int w, int h, int spare) : format(f), width(w), height(h) {
        // For Rgb565 at 160 x 120 with 12 spare bytes the pitch is 160 * 2 + 12 = 332, and the
        // buffer holds 332 * 121 = 40172 bytes, all set to 0xA5 beforehand.
        pitch = w * platform::BytesPerPixel(f) + spare;
        bytes.assign(static_cast<size_t>(pitch) * (h + 1), 0xA5);  // one guard row below
    }
    // The target points into bytes, so it is valid only while this Picture lives and its vector is
    // not resized. The height it gives leaves out the guard row.
    FrameTarget target() { return {bytes.data(), pitch, width, height, format}; }
    void rgb(int x, int y, uint8_t& r, uint8_t& g, uint8_t& b) const {
        platform::ReadRgb(format, bytes.data() + y * pitch + x * platform::BytesPerPixel(format), r, g, b);
    }
    // Bytes past the visible width of each row and the guard row must stay as they were.
    bool untouched_outside() const {
        const int used = width * platform::BytesPerPixel(format);
        // The loop runs to y == height on purpose, to take in the guard row, which is checked from
        // x = 0. Other rows are checked from the first byte after the picture: with Rgb565, width
        // 90 and 6 spare bytes, that is bytes 180 to 185. With no spare bytes only the guard row
        // is checked.
        for (int y = 0; y <= height; ++y)
            for (int x = y == height ? 0 : used; x < pitch; ++x)
                if (bytes[static_cast<size_t>(y) * pitch + x] != 0xA5) return false;
        return true;
    }
};

// The limits are loose because MPEG coding is lossy and the 16-bit formats keep only 5 or 6 bits
// of each colour.
void ExpectRed(const Picture& p, int x, int y) {
    uint8_t r, g, b;
    p.rgb(x, y, r, g, b);
    EXPECT_GE(r, 200) << "at " << x << "," << y;
    EXPECT_LE(g, 50) << "at " << x << "," << y;
    EXPECT_LE(b, 50) << "at " << x << "," << y;
}
void ExpectBlue(const Picture& p, int x, int y) {
    uint8_t r, g, b;
    p.rgb(x, y, r, g, b);
    EXPECT_LE(r, 50) << "at " << x << "," << y;
    EXPECT_LE(g, 50) << "at " << x << "," << y;
    EXPECT_GE(b, 200) << "at " << x << "," << y;
}

// Counts from the stream's present position, so frames already taken are not included. Any result
// but Delivered stops it, a refusal as much as the end. Callers look at the last picture in p
// afterwards.
int CountFrames(platform::MovieStream& s, Picture& p) {
    int n = 0;
    while (s.next_frame(p.target()) == FrameResult::Delivered) ++n;
    return n;
}

// Lengths here are in sample frames, one sample for each channel, while pcm receives the
// interleaved samples: hence n * audio_channels() values for n frames. The chunk has room for 1000
// frames of two channels. New sound is appended to what pcm already holds.
size_t ReadAllAudio(platform::MovieStream& s, std::vector<int16_t>& pcm) {
    int16_t chunk[1000 * 2];
    size_t total = 0, n;
    while ((n = s.read_audio(chunk, 1000)) > 0) {
        pcm.insert(pcm.end(), chunk, chunk + n * s.audio_channels());
        total += n;
    }
    return total;
}

TEST(MovieStream, DescribesTheMovie) {
    REQUIRE_MOVIE();
    auto opened = platform::OpenMovieFile(TestMovie().string());
    // This must be an ASSERT: the next line dereferences the stream, which a failed open does not
    // provide.
    ASSERT_TRUE(opened) << opened.message;
    auto& s = *opened.stream;
    EXPECT_EQ(s.width(), 160);
    EXPECT_EQ(s.height(), 120);
    // MPEG audio comes in whole frames of 1152 samples, about 26 ms at 44.1 kHz, so the length
    // need not be exactly one second.
    EXPECT_NEAR(static_cast<double>(s.duration_ms()), 1000.0, 100.0);
    EXPECT_EQ(s.time_ms(), 0);
    EXPECT_EQ(s.audio_rate(), 44100);
    EXPECT_EQ(s.audio_channels(), 1);
}

TEST(MovieStream, DeliversEveryFrameInEachPixelFormat) {
    REQUIRE_MOVIE();
    for (PixelFormat f : {PixelFormat::Rgb565, PixelFormat::Rgb555, PixelFormat::Rgb888, PixelFormat::Argb8888}) {
        SCOPED_TRACE(platform::PixelFormatCodeOf(f));
        auto opened = platform::OpenMovieFile(TestMovie().string());
        ASSERT_TRUE(opened) << opened.message;
        Picture p(f, 160, 120, 12);
        int frames = 0;
        // Starting at -1 lets the first frame, whose time is 0, pass the strictly rising check.
        int64_t last = -1;
        while (opened.stream->next_frame(p.target()) == FrameResult::Delivered) {
            EXPECT_GT(opened.stream->time_ms(), last);
            last = opened.stream->time_ms();
            ++frames;
        }
        EXPECT_EQ(frames, 30);
        // Frame 30 starts after 29 frame times, at about 966.7 ms; the 2 ms allow for rounding to
        // whole milliseconds.
        EXPECT_NEAR(static_cast<double>(last), 29 * 1000.0 / 30, 2.0);
        ExpectRed(p, 10, 10);
        ExpectRed(p, 70, 110);
        ExpectBlue(p, 90, 10);
        ExpectBlue(p, 159, 119);
        EXPECT_TRUE(p.untouched_outside());
        EXPECT_EQ(opened.stream->next_frame(p.target()), FrameResult::End);
    }
}

TEST(MovieStream, ClipsToASmallerTargetAndRefusesABadOne) {
    REQUIRE_MOVIE();
    auto opened = platform::OpenMovieFile(TestMovie().string());
    ASSERT_TRUE(opened) << opened.message;
    Picture small(PixelFormat::Rgb565, 90, 40, 6);
    ASSERT_EQ(opened.stream->next_frame(small.target()), FrameResult::Delivered);
    ExpectRed(small, 5, 5);
    // Clipping keeps the picture's top left part at its own scale, so the colour still changes at
    // x=80 and the target's last column, 89, is blue.
    ExpectBlue(small, 89, 39);
    EXPECT_TRUE(small.untouched_outside());

    Picture p(PixelFormat::Argb8888, 160, 120, 0);
    FrameTarget no_pixels = p.target();
    no_pixels.pixels = nullptr;
    FrameTarget narrow = p.target();
    // A row of 160 four-byte pixels needs 640 bytes; this pitch of 636 is one pixel short.
    narrow.pitch = 159 * 4;
    EXPECT_EQ(opened.stream->next_frame(no_pixels), FrameResult::Refused);
    EXPECT_EQ(opened.stream->next_frame(narrow), FrameResult::Refused);
    // A refused request consumes no frame: 29 remain.
    EXPECT_EQ(CountFrames(*opened.stream, p), 29);
}

TEST(MovieStream, DecodesTheToneWhilePicturesAreRead) {
    REQUIRE_MOVIE();
    auto opened = platform::OpenMovieFile(TestMovie().string());
    ASSERT_TRUE(opened) << opened.message;
    auto& s = *opened.stream;
    Picture p(PixelFormat::Rgb888, 160, 120, 0);
    std::vector<int16_t> pcm;
    int16_t chunk[1470];
    // As a player does: one frame's worth of sound (44100 / 30 samples) per picture.
    while (s.next_frame(p.target()) == FrameResult::Delivered) {
        size_t n = s.read_audio(chunk, 1470);
        pcm.insert(pcm.end(), chunk, chunk + n);
    }
    // The pictures may run out before the sound does, so the rest is drained here and appended to
    // the same samples.
    ReadAllAudio(s, pcm);
    // One second, give or take the encoder's padding of a frame (1152 samples) at either end.
    EXPECT_NEAR(static_cast<double>(pcm.size()), 44100.0, 2400.0);
    // The middle half second, away from the encoder's quiet padding: 440 Hz crosses zero 440
    // times in it.
    int peak = 0, crossings = 0;
    // Samples 11025 to 33074 are 0.25 s to 0.75 s. Half a second of 440 Hz is 220 periods with two
    // sign changes each, which makes 440. The size check matters because the length test above
    // does not stop the run when it fails.
    for (size_t i = 11025; i < 33075 && i < pcm.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
        if ((pcm[i - 1] < 0) != (pcm[i] < 0)) ++crossings;
    }
    EXPECT_GT(peak, 2000);
    EXPECT_NEAR(crossings, 440, 4);
    EXPECT_EQ(s.read_audio(chunk, 1470), 0u);
}

TEST(MovieStream, SeeksBackToTheStart) {
    REQUIRE_MOVIE();
    auto opened = platform::OpenMovieFile(TestMovie().string());
    ASSERT_TRUE(opened) << opened.message;
    auto& s = *opened.stream;
    Picture p(PixelFormat::Argb8888, 160, 120, 0);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(s.next_frame(p.target()), FrameResult::Delivered);
    std::vector<int16_t> first;
    // All the sound is read while 20 pictures are still waiting, so the stream has to keep both
    // apart. After the seek the order is reversed, pictures first, and the amount of sound must be
    // the same.
    const size_t sound = ReadAllAudio(s, first);
    ASSERT_TRUE(s.seek_to_start());
    EXPECT_EQ(s.time_ms(), 0);
    ASSERT_EQ(s.next_frame(p.target()), FrameResult::Delivered);
    EXPECT_EQ(s.time_ms(), 0);
    EXPECT_EQ(CountFrames(s, p), 29);
    std::vector<int16_t> again;
    EXPECT_EQ(ReadAllAudio(s, again), sound);
    // After the end, too.
    ASSERT_TRUE(s.seek_to_start());
    EXPECT_EQ(CountFrames(s, p), 30);
}

TEST(MovieStream, PlaysFromMemoryAsFromTheFile) {
    REQUIRE_MOVIE();
    // The vector passed in is a temporary that is gone after this statement, so the stream has to
    // hold the bytes itself for the reads and the seek below.
    auto opened = platform::OpenMovieMemory(Bytes(TestMovie()));
    ASSERT_TRUE(opened) << opened.message;
    auto& s = *opened.stream;
    EXPECT_EQ(s.width(), 160);
    EXPECT_EQ(s.height(), 120);
    Picture p(PixelFormat::Rgb555, 160, 120, 2);
    EXPECT_EQ(CountFrames(s, p), 30);
    ExpectBlue(p, 120, 60);
    std::vector<int16_t> pcm;
    EXPECT_NEAR(static_cast<double>(ReadAllAudio(s, pcm)), 44100.0, 2400.0);
    ASSERT_TRUE(s.seek_to_start());
    EXPECT_EQ(CountFrames(s, p), 30);
}

TEST(MovieStream, RefusesWhatIsNoMovie) {
    REQUIRE_MOVIE();
    auto dir = testing_support::ScratchDir("platform_movie_bad");
    auto tone = dir / "tone.wav";
    // A valid media file with sound alone, to tell a missing picture stream from an unreadable
    // format. The sine source has no end of its own, so -t 0.2 bounds it.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine -t 0.2 '" + tone.string() + "'").c_str()), 0);
    std::vector<uint8_t> garbage(5000);
    // A fixed pattern rather than random bytes, so each run tests the same data: i = 1 gives 7919
    // >> 3 = 989, whose low byte is 221.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 7919 >> 3);

    EXPECT_EQ(platform::OpenMovieFile((dir / "none.mpg").string()).error, MovieError::FileNotFound);
    EXPECT_EQ(platform::OpenMovieFile("").error, MovieError::FileNotFound);
    EXPECT_EQ(platform::OpenMovieFile(tone.string()).error, MovieError::VideoMissing);
    auto empty = platform::OpenMovieMemory({});
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.error, MovieError::FormatInvalid);
    EXPECT_FALSE(platform::OpenMovieMemory(garbage));
}

TEST(MovieStream, RefusesAGiantClaimedPictureSize) {
    REQUIRE_MOVIE();
    auto dir = testing_support::ScratchDir("platform_movie_giant");
    auto es = dir / "video.m1v";
    // A bare video stream without a container, so no packet header can fall inside the sequence
    // headers patched below.
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=160x120:r=30 -t 0.5 "
                           "-c:v mpeg1video -f mpeg1video '" +
                           es.string() + "'")
                              .c_str()),
              0);
    std::vector<uint8_t> bytes = Bytes(es);
    // Every sequence header (00 00 01 B3) claims 4095 x 4095: 12 bits of width, 12 of height.
    int patched = 0;
    for (size_t i = 0; i + 7 < bytes.size(); ++i) {
        if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 1 && bytes[i + 3] == 0xB3) {
            bytes[i + 4] = 0xFF;
            bytes[i + 5] = 0xFF;
            bytes[i + 6] = static_cast<uint8_t>(0xF0 | (bytes[i + 6] & 0x0F));
            ++patched;
        }
    }
    // Without a patched header the movie would be an ordinary one, and the refusal expected below
    // would test nothing.
    ASSERT_GT(patched, 0);
    ::testing::internal::CaptureStderr();
    auto opened = platform::OpenMovieMemory(bytes);
    // Fetching the text also ends the capture, so it comes before the checks, whatever their
    // outcome.
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_NE(log.find("lumo[movie]"), std::string::npos) << log;
}

TEST(MovieStream, DamagedMoviesEndWithoutHarm) {
    REQUIRE_MOVIE();
    const std::vector<uint8_t> whole = Bytes(TestMovie());
    ASSERT_GT(whole.size(), 4096u);
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"first half", {whole.begin(), whole.begin() + whole.size() / 2}});
    cases.push_back({"first 3000 bytes", {whole.begin(), whole.begin() + 3000}});
    std::vector<uint8_t> scribbled = whole;
    // XOR with a non-zero value changes each byte it touches. The first 2048 bytes stay whole, so
    // the start of the file can still be recognised.
    for (size_t i = 2048; i < scribbled.size(); i += 97) scribbled[i] ^= 0x5A;
    cases.push_back({"scribbled over", scribbled});
    std::vector<uint8_t> holes = whole;
    // Blanks 600 bytes at 1024, 5024, 9024 and so on; the loop condition keeps each hole inside
    // the buffer.
    for (size_t i = 1024; i + 600 < holes.size(); i += 4000) std::fill(holes.begin() + i, holes.begin() + i + 600, 0);
    cases.push_back({"zeroed holes", holes});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = platform::OpenMovieMemory(c.bytes);
        if (!opened) continue;  // refusing is fine; crashing or running on is not
        auto& s = *opened.stream;
        // The size comes from the stream, not from the known 160 x 120, because damaged headers
        // may claim another one.
        Picture p(PixelFormat::Rgb565, s.width(), s.height(), 4);
        int frames = 0;
        int16_t pcm[2048];
        // The whole movie has 30 frames, so reaching 1000 means the decoder is not coming to an
        // end. The cap turns such an endless loop into a failed check.
        while (s.next_frame(p.target()) == FrameResult::Delivered && frames < 1000) {
            ++frames;
            s.read_audio(pcm, 1024);
        }
        EXPECT_LT(frames, 1000);
        EXPECT_TRUE(p.untouched_outside());
        while (s.read_audio(pcm, 1024) > 0) {
        }
        // Damage must lead to a lasting End, even after the remaining sound has been drained.
        EXPECT_EQ(s.next_frame(p.target()), FrameResult::End);
    }
    // A cut file still gives the pictures before the cut (the pictures of this movie are small,
    // so the cut must come early to lose any).
    auto cut = platform::OpenMovieMemory({whole.begin(), whole.begin() + whole.size() / 8});
    ASSERT_TRUE(cut) << cut.message;
    Picture p(PixelFormat::Rgb565, 160, 120, 0);
    const int frames = CountFrames(*cut.stream, p);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 30);
}

}  // namespace
