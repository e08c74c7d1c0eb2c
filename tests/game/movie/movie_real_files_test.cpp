// Real MPEG files that no one here wrote (from Debian packages the setup unpacks) played by the
// movie player to their end: the pictures and their times as FFmpeg's own tools read them, and
// one picture at a fixed time as the ffmpeg tool decodes and converts it.
#include <cstdio>
#include <sstream>

#include "movie_fixture.h"

namespace {

struct RealMovie {
    const char* package;
    const char* path;  // inside the package
};
constexpr RealMovie kMovies[] = {
    {"k3b-data", "usr/share/k3b/extra/k3bphotovcd.mpg"},   // VCD: MPEG-1 program stream, 352 x 288, 25/s
    {"k3b-data", "usr/share/k3b/extra/k3bphotosvcd.mpg"},  // SVCD: MPEG-2 program stream, 480 x 576
    {"forensics-samples-files",
     "usr/share/forensics-samples/original-files/movie2/movie-hello.mpeg"},  // MPEG-2 with MP2 sound
    {"gem-doc", "usr/share/gem/examples/data/alea.mpg"},                     // MPEG-1 elementary stream
    {"python-pygame-doc", "usr/share/doc/python-pygame-doc/examples/data/blue.mpg"},
};

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The presentation time of every picture in seconds, as ffprobe decodes them. A picture
// without a time of its own (the last one a decoder gives up, or every one of a stream that
// carries none) follows the one before by a frame at the stream's rate.
std::vector<double> ProbeFrameTimes(const std::filesystem::path& file) {
    const std::string rate = Output(
        "ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate "
        "-of csv=p=0 '" +
        file.string() + "'");
    double num = 30, den = 1;
    std::sscanf(rate.c_str(), "%lf/%lf", &num, &den);
    const double step = den > 0 && num > 0 ? den / num : 1.0 / 30;
    std::istringstream in(
        Output("ffprobe -v error -select_streams v:0 -show_entries frame=best_effort_timestamp_time "
               "-of csv=p=0 '" +
               file.string() + "'"));
    std::vector<double> times;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find(','));  // csv rows may end in a comma; side data gives empty ones
        if (line.empty()) continue;
        if (line != "N/A") times.push_back(std::stod(line));
        else times.push_back(times.empty() ? 0.0 : times.back() + step);
    }
    return times;
}

// Picture `index` decoded by the ffmpeg tool and converted to `pix_fmt` as raw rows.
std::string DecodeWithFfmpeg(const std::filesystem::path& file, int index, const char* pix_fmt) {
    return Output("ffmpeg -nostdin -v error -i '" + file.string() + "' -vf 'select=eq(n\\," + std::to_string(index) +
                  ")' -vsync 0 -frames:v 1 -sws_flags bilinear -pix_fmt " + pix_fmt + " -f rawvideo -");
}

class RealMovies : public movie_test::MovieTest {};

TEST_F(RealMovies, PlayToTheirEndAsFfmpegReadsThem) {
    REQUIRE_FFMPEG();
    int played = 0;
    for (const RealMovie& m : kMovies) {
        const std::filesystem::path dir = testing_support::TestDataDir(m.package);
        const std::filesystem::path file = dir / m.path;
        if (dir.empty() || !std::filesystem::exists(file)) continue;
        SCOPED_TRACE(file.filename().string());
        const std::vector<double> times = ProbeFrameTimes(file);
        ASSERT_GT(times.size(), 10u);
        // The picture compared: the one shown at 2 s, or half way through a shorter movie.
        const int64_t capture_ms = std::min<int64_t>(2000, static_cast<int64_t>((times.back() - times.front()) * 500));
        for (engine::PixelFormatCode code : {engine::PixelFormatCode::Argb8888, engine::PixelFormatCode::Rgb565}) {
            SCOPED_TRACE(static_cast<int>(code));
            m_player = std::make_unique<game::CMovieDxShow>();
            game::MovieServices services = Services();
            services.game_folder = file.parent_path();
            m_player->SetServices(services);
            engine::CDirectDrawSurface layer;
            ASSERT_EQ(layer.Create(800, 600, engine::kDdsCapsSystemMemory, code), 0);
            ASSERT_EQ(m_player->Play(file.filename().c_str(), 0, &layer), 1);

            int captured = -1;
            int64_t captured_time = 0, last_time = 0;
            std::string pixels;
            int passes = 0;
            while (!m_player->IsFinished() && passes < 2000) {
                Pass();
                ++passes;
                if (!m_player->IsPlaying()) break;
                last_time = m_player->GetFrameTime();
                if (captured < 0 && m_player->GetClockTime() >= capture_ms) {
                    captured = m_player->GetDecodedFrames() - 1;
                    captured_time = m_player->GetFrameTime();
                    const int row = layer.GetWidth() * (code == engine::PixelFormatCode::Rgb565 ? 2 : 4);
                    for (int y = 0; y < layer.GetHeight(); ++y)
                        pixels.append(reinterpret_cast<const char*>(layer.GetRowAddress(y)), row);
                }
            }
            EXPECT_EQ(m_player->IsFinished(), 1);
            EXPECT_EQ(m_player->GetDecodedFrames(), static_cast<int>(times.size()));
            EXPECT_NEAR(double(last_time), (times.back() - times.front()) * 1000, 1.0);
            ASSERT_GE(captured, 0);
            EXPECT_NEAR(double(captured_time), (times[captured] - times.front()) * 1000, 1.0);
            const std::string want =
                DecodeWithFfmpeg(file, captured, code == engine::PixelFormatCode::Rgb565 ? "rgb565le" : "bgr0");
            ASSERT_EQ(want.size(), pixels.size());
            // Every byte as the ffmpeg tool converts it (the unused fourth byte of 8888 aside).
            size_t differing = 0;
            for (size_t i = 0; i < want.size(); ++i)
                if (want[i] != pixels[i] && !(code == engine::PixelFormatCode::Argb8888 && i % 4 == 3)) ++differing;
            EXPECT_EQ(differing, 0u);
        }
        ++played;
    }
    if (played == 0) GTEST_SKIP() << "no test data package with movies is unpacked (run ./setup.sh)";
}

}  // namespace
