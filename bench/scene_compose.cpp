// Composing a typical frame of the scene into an 800 x 600 surface: a full-screen background,
// a scrolling sky strip, three characters with alpha (one of them at 80 %) and the letterbox
// off, in every format and on the vector and plain paths. Each run also reports "x_memcpy",
// its time per frame divided by that of a memcpy of one 800 x 600 frame in the same format.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/blit/blit_tables.h"
#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/simd.h"
#include "game/scene/scene.h"

namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

// Times composing one scene against copying one frame, in four pixel formats. Registration only
// names the runs; the scene, target and copy source for a format are built by FrameFor when the
// first run of that format asks for them, and are then kept. The memcpy, vector and plain runs of
// a format therefore share one Frame, including how far its animation has been stepped. A
// composing run fixes the blit path, times step plus render, then measures memcpy on the same
// target to form its ratio.
constexpr int kW = 800, kH = 600;

void FillRandom(CDirectDrawSurface& s, std::mt19937& rng) {
    // Counts pixel bytes from the width and not the pitch, so padding at the end of a row is left
    // alone.
    const int bytes = s.GetWidth() * engine::BytesPerPixel(s.GetPixelFormatCode());
    for (int y = 0; y < s.GetHeight(); ++y) {
        uint8_t* row = s.GetRowAddress(y);
        for (int i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(rng());
    }
}

// A character's alpha: a soft-edged upright ellipse, transparent around it.
void FillFigure(engine::CAlphaPlane& plane) {
    const int w = plane.GetWidth(), h = plane.GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances are scaled so that the ellipse's rim lies at length 1: half axes of 45 %
            // of the width and 50 % of the height.
            const double dx = (x - w / 2.0) / (w * 0.45), dy = (y - h / 2.0) / (h * 0.5);
            // The distance inside the rim, in units of 16 pixels along the horizontal axis. With w
            // = 300 the half axis is 135, so a point 8 pixels inside gives 8 / 16 = 0.5 and alpha
            // 127; 16 pixels or more inside is opaque, and outside the negative value clamps to 0.
            const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * w * 0.45 / 16.0;
            plane.GetRow(y)[x] = static_cast<uint8_t>(std::clamp(edge, 0.0, 1.0) * 255.0);
        }
}

// Puts a picture straight into a slot's main image (no file involved).
void Picture(game::ImageObject& o, int w, int h, PixelFormatCode f, bool alpha, std::mt19937& rng) {
    CDirectDrawSurface& s = o.Surface().GetMainImage();
    // Must come before FillRandom, which takes its size and format from the surface.
    s.Create(w, h, engine::kDdsCapsSystemMemory, f);
    FillRandom(s, rng);
    if (alpha) FillFigure(s.GetAlphaPlane());
    s.SetHasAlpha(alpha ? 1 : 0);
    o.visible = 1;
}

struct Frame {
    game::Scene scene;
    std::unique_ptr<CDirectDrawSurface> target, copy_src;
};

Frame& FrameFor(PixelFormatCode f) {
    // The map owns frames through pointers, so a returned reference stays valid when other formats
    // are added.
    static std::map<int, std::unique_ptr<Frame>> frames;
    auto& slot = frames[static_cast<int>(f)];
    if (slot) return *slot;
    engine::BuildBlitTables();
    slot = std::make_unique<Frame>();
    Frame& fr = *slot;
    // A fixed seed, restarted for each format, makes the pictures the same from one program run to
    // the next.
    std::mt19937 rng(7);
    auto& images = fr.scene.Images();
    images.Create(5);
    Picture(*images.At(0), kW, kH, f, false, rng);
    Picture(*images.At(1), kW, 200, f, false, rng);
    images.SetScroll(1, true, -1.5, 0);
    // The figures are 300 wide, so neighbours overlap by 80 pixels (40 + 300 - 260) and the last
    // ends at 780, inside the screen.
    const int xs[] = {40, 260, 480};
    for (int i = 0; i < 3; ++i) {
        Picture(*images.At(2 + i), 300, 500, f, true, rng);
        images.At(2 + i)->SetPosition(xs[i], 100);
    }
    // Slot 3 is the middle figure, since the figures start at slot 2.
    images.SetRate(3, 80);
    fr.target = std::make_unique<CDirectDrawSurface>();
    fr.target->Create(kW, kH, engine::kDdsCapsSystemMemory, f);
    fr.copy_src = std::make_unique<CDirectDrawSurface>();
    fr.copy_src->Create(kW, kH, engine::kDdsCapsSystemMemory, f);
    return fr;
}

double MemcpyNanoseconds(Frame& fr) {
    // One copy spans all rows with any padding. The source has the same size and format as the
    // target, so the same byte count is used for both.
    const size_t bytes = static_cast<size_t>(fr.target->GetPitch()) * kH;
    using Clock = std::chrono::steady_clock;
    // Keeps the fastest of five rounds, which drops rounds slowed by other work. A round of 50
    // copies taking 10 ms gives 200,000 ns per copy.
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 50; ++i) {
            std::memcpy(fr.target->GetRowAddress(0), fr.copy_src->GetRowAddress(0), bytes);
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / 50);
    }
    return best;
}

void Register(PixelFormatCode f, bool simd) {
    const std::string name = "ComposeFrame/" + std::to_string(static_cast<int>(f)) + (simd ? "/simd" : "/plain");
    // Captures by value, because the body runs long after Register has returned.
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        Frame& fr = FrameFor(f);
        engine::SetSimdEnabled(simd);
        const auto t0 = std::chrono::steady_clock::now();
        for (auto _ : state) {
            fr.scene.StepAnimations();
            fr.scene.Render(*fr.target);
            benchmark::ClobberMemory();
        }
        // Taken before MemcpyNanoseconds runs, so the baseline's own time stays out of the frame
        // time. A frame of 400,000 ns against a copy of 200,000 ns reports 2.
        const double per_frame =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
            static_cast<double>(state.iterations());
        state.counters["x_memcpy"] = per_frame / MemcpyNanoseconds(fr);
        engine::ClearSimdOverride();
    })->Unit(benchmark::kMicrosecond);
}

void Memcpy(PixelFormatCode f) {
    const std::string name = "memcpy/" + std::to_string(static_cast<int>(f));
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        Frame& fr = FrameFor(f);
        const size_t bytes = static_cast<size_t>(fr.target->GetPitch()) * kH;
        for (auto _ : state) {
            std::memcpy(fr.target->GetRowAddress(0), fr.copy_src->GetRowAddress(0), bytes);
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    for (PixelFormatCode f :
         {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888, PixelFormatCode::Argb8888}) {
        Memcpy(f);
        Register(f, true);
        Register(f, false);
    }
    // The runs have to be registered before RunSpecifiedBenchmarks, which picks from the
    // registered ones.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
