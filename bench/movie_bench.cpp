// Movie speed and sync: decoding plus conversion of one 800 x 600 picture into the screen's
// format (8888, 565) as a share of the time the picture is shown at the movie's rate (counter
// x_frame_time; below 1 keeps up), and the picture's distance from the sound after 60 s of
// playback on the virtual clock (counters drift_ms and drift_frames; goal below one frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/graphics/surface_registry.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/headless/virtual_clock.h"
#include "engine/platform/movie/movie_stream.h"
#include "engine/task/listener_list.h"
#include "engine/task/task_manager.h"
#include "game/movie/movie_dx_show.h"
#include "game/task/game_task.h"
#include "movie_art.h"

namespace {

constexpr int kFps = 30;

// A busy picture: moving stripes over a gradient, so that every block of every frame changes.
void Busy(int index, int w, int h, std::vector<uint32_t>& rgb) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int r = (x + index * 7) & 0xFF, g = (y * 255 / h) & 0xFF, b = ((x ^ y) + index * 3) & 0xFF;
            rgb[static_cast<size_t>(y) * w + x] = static_cast<uint32_t>(r << 16 | g << 8 | b);
        }
}

const std::vector<uint8_t>& Movie800x600() {
    static const std::vector<uint8_t> bytes = [] {
        demo_builder::MovieRecipe r;
        r.width = 800;
        r.height = 600;
        r.fps = kFps;
        r.frames = 60;
        r.picture = [](int i, std::vector<uint32_t>& rgb) { Busy(i, 800, 600, rgb); };
        return demo_builder::EncodeMovie(r).value_or(std::vector<uint8_t>());
    }();
    return bytes;
}

void DecodeAndConvert(benchmark::State& state, platform::PixelFormat format) {
    const auto& movie = Movie800x600();
    if (movie.empty()) {
        state.SkipWithError("no MPEG-1 encoder");
        return;
    }
    platform::KeepMovieLibrariesLoaded();  // not their loading at every open
    const int bpp = platform::BytesPerPixel(format);
    std::vector<uint8_t> pixels(static_cast<size_t>(800) * bpp * 602);
    const platform::FrameTarget target{pixels.data(), 800 * bpp, 800, 600, format};
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto opened = platform::OpenMovieMemory(movie);
        const auto start = std::chrono::steady_clock::now();
        while (opened.stream->next_frame(target) == platform::FrameResult::Delivered) ++frames;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["x_frame_time"] = frames ? seconds / frames * kFps : 0;
    state.counters["ms_per_frame"] = frames ? seconds / frames * 1000 : 0;
}
void BM_Movie800x600_8888(benchmark::State& s) { DecodeAndConvert(s, platform::PixelFormat::Argb8888); }
void BM_Movie800x600_565(benchmark::State& s) { DecodeAndConvert(s, platform::PixelFormat::Rgb565); }
BENCHMARK(BM_Movie800x600_8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movie800x600_565)->Unit(benchmark::kMillisecond);

// A minute of playback through the player, at 33 ms a main-loop pass, with the sound mixed
// on the virtual clock as headless runs do.
void BM_AvDriftAfter60s(benchmark::State& state) {
    demo_builder::MovieRecipe r;
    r.width = 160;
    r.height = 120;
    r.fps = kFps;
    r.frames = 62 * kFps;
    r.picture = [](int i, std::vector<uint32_t>& rgb) { Busy(i, 160, 120, rgb); };
    r.sound = [](int64_t i) { return 0.3 * std::sin(2 * M_PI * 440.0 * double(i) / 44100); };
    const auto movie = demo_builder::EncodeMovie(r);
    if (!movie) {
        state.SkipWithError("no MPEG encoder");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "lumo_bench_movie";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "minute.mpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(movie->data()), static_cast<std::streamsize>(movie->size()));
    // drift: the picture shown against the one due at the sound's clock (0 when in step);
    // lag: how long the picture shown has been due (below one frame by design); sound_vs_clock:
    // the sound's clock against the time passed.
    double drift = 0, worst_drift = 0, lag = 0, clock_gap = 0;
    for (auto _ : state) {
        platform::headless::VirtualClock clock;
        platform::HeadlessAudioDevice device(&clock);
        engine::CTaskManager tasks;
        engine::ListenerList listeners;
        engine::SetClock(&clock);
        game::SetTaskContext({&tasks, &listeners});
        engine::SurfaceRegistry::SetPixelFormatCode(engine::PixelFormatCode::Argb8888);
        engine::CDirectDrawSurface back;
        back.Create(800, 600, engine::kDdsCapsSystemMemory, engine::PixelFormatCode::Argb8888);
        {
            game::CMovieDxShow player;
            game::MovieServices services;
            services.game_folder = dir;
            services.back_buffer = &back;
            services.audio = &device;
            services.clock = &clock;
            player.SetServices(services);
            player.PlayLogo("minute.mpg");
            const uint32_t start = clock.now_ms();
            worst_drift = 0;
            for (;;) {
                clock.sleep_ms(33);
                tasks.RunPass(0);
                tasks.RunPass(1);
                if (!player.IsPlaying()) break;
                const double sound = double(player.GetClockTime());
                // Both times are whole milliseconds (the sound's cut, the picture's rounded):
                // frames are told apart with a millisecond to spare.
                const double due = std::floor((sound + 1) * kFps / 1000);
                const double shown = std::round(double(player.GetFrameTime()) * kFps / 1000);
                drift = std::abs(shown - due) * 1000 / kFps;
                worst_drift = std::max(worst_drift, drift);
                lag = sound - double(player.GetFrameTime());
                clock_gap = std::abs(sound - double(clock.now_ms() - start));
                if (static_cast<uint32_t>(clock.now_ms() - start) >= 60000) break;
            }
            player.Stop();
        }
        tasks.RemoveAll();
        game::SetTaskContext({});
        engine::SetClock(nullptr);
    }
    state.counters["drift_ms"] = drift;
    state.counters["drift_frames"] = drift * kFps / 1000;
    state.counters["worst_drift_ms"] = worst_drift;
    state.counters["lag_ms"] = lag;
    state.counters["sound_vs_clock_ms"] = clock_gap;
}
BENCHMARK(BM_AvDriftAfter60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
