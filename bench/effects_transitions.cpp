// One frame of every transition at mid-transition, on the 800 x 600 screen in 8888 and 565,
// vector and plain paths. Each result carries "x_memcpy": its time per frame divided by the
// time of one memcpy of a whole frame in the same format, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/graphics/simd.h"
#include "engine/input/clock.h"
#include "engine/platform/headless/virtual_clock.h"
#include "game/effects/transition_set.h"

namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;
using Clock = std::chrono::steady_clock;

constexpr int kW = 800, kH = 600;

// The surroundings the transitions run in: a clock that the benchmark moves by hand, and the task
// and listener lists. The constructor hands out pointers to its members, so the object must stay
// in place as long as transitions are used.
struct World {
    platform::headless::VirtualClock clock;
    engine::CTaskManager tasks;
    engine::ListenerList listeners;
    World() {
        engine::SetClock(&clock);
        game::SetTaskContext({&tasks, &listeners});
        game::BuildTransitionTables();
    }
};
// Built on the first call and kept until the program ends, which keeps the pointers given out by
// the constructor valid.
World& TheWorld() {
    static World world;
    return world;
}

// The surfaces of one format, shared by all its benchmarks. work is scratch space: some
// transitions receive it, and the memcpy measurements overwrite it.
struct Pictures {
    CDirectDrawSurface dst, from, to, work, strip;
    engine::CAlphaPlane mask;
};

void FillRandom(CDirectDrawSurface& s, std::mt19937& rng) {
    const int bytes = s.GetWidth() * engine::BytesPerPixel(s.GetPixelFormatCode());
    for (int y = 0; y < s.GetHeight(); ++y) {
        uint8_t* row = s.GetRowAddress(y);
        for (int i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(rng());
    }
}

// Builds the pictures of a format on first use. Each set is held by pointer, and later calls
// return the same one.
Pictures& PicturesFor(PixelFormatCode f) {
    static std::map<int, std::unique_ptr<Pictures>> all;
    auto& p = all[static_cast<int>(f)];
    if (p) return *p;
    p = std::make_unique<Pictures>();
    std::mt19937 rng(7);
    for (CDirectDrawSurface* s : {&p->dst, &p->from, &p->to, &p->work}) {
        s->Create(kW, kH, engine::kDdsCapsSystemMemory, f);
        FillRandom(*s, rng);
    }
    // A diagonal wipe mask, and a strip of 8 frames of 100 x 100 with a growing opaque disc.
    p->mask.Create(kW, kH);
    // The value grows along the diagonal from 0 at the top left to 1398 * 255 / 1400 = 254 at the
    // bottom right, so 255 does not occur. The pixel (400, 300) gets 127.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) p->mask.GetRow(y)[x] = static_cast<uint8_t>((x + y) * 255 / (kW + kH));
    p->strip.Create(800, 100, engine::kDdsCapsSystemMemory, f);
    FillRandom(p->strip, rng);
    for (int b = 0; b < 8; ++b)
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                // The radius grows from 7 in the first cell to 56 in the last. There it exceeds
                // the half width of 50, so the disc is cut at the cell's sides while the corners
                // stay transparent.
                const int dx = x - 50, dy = y - 50, r = (b + 1) * 7;
                p->strip.GetAlphaPlane().GetRow(y)[b * 100 + x] = dx * dx + dy * dy < r * r ? 255 : 0;
            }
    return *p;
}

// Nanoseconds of one memcpy of a frame in the format: the best of many runs, so that the
// ratios compare against a warm copy.
double MemcpyNs(PixelFormatCode f) {
    // Measured once per format, so the vector and plain runs are divided by the same number.
    static std::map<int, double> cache;
    auto it = cache.find(static_cast<int>(f));
    if (it != cache.end()) return it->second;
    Pictures& p = PicturesFor(f);
    const size_t bytes = static_cast<size_t>(p.dst.GetPitch()) * kH;
    double best = 1e18;
    // The early rounds also bring the pages and caches up. Keeping the minimum drops those rounds
    // and any that were interrupted.
    for (int i = 0; i < 200; ++i) {
        const auto t0 = Clock::now();
        std::memcpy(p.work.GetRowAddress(0), p.from.GetRowAddress(0), bytes);
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
    }
    return cache[static_cast<int>(f)] = best;
}

// Starts a transition and returns the time into it at which the frames are measured.
using Starter = std::function<uint32_t(Pictures&)>;

// Adds one benchmark named transition/format/path. Each call starts the transition afresh, moves
// the clock into it, draws one untimed frame and then times repeated frames at that same moment.
void Register(const std::string& name, PixelFormatCode f, bool simd, Starter start) {
    const std::string full = name + "/" + std::to_string(static_cast<int>(f)) + (simd ? "/simd" : "/plain");
    benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State& state) {
        World& w = TheWorld();
        Pictures& p = PicturesFor(f);
        engine::SetSimdEnabled(simd);
        // Taken before the transition starts, because the measurement may write to p.work, which
        // some transitions are given as their work surface.
        const double memcpy_ns = MemcpyNs(f);
        // The list must be empty here, since the task is later picked as the one directly after
        // the head.
        w.tasks.RemoveAll();
        const uint32_t at = start(p);
        // Has to follow start(), because the returned time counts from the beginning of the
        // transition. The loop below does not move the clock, so the iterations draw the same
        // point in time.
        w.clock.sleep_ms(at);
        engine::CTask* task = w.tasks.GetHead()->GetNext();
        task->Run(1);  // the first frame catches up with everything before `at`
        // The time is summed here because the ratio needs nanoseconds per frame inside the
        // benchmark function.
        double total = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            task->Run(1);
            benchmark::ClobberMemory();
            total += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        }
        // For example, 3,000,000 ns over 10 iterations is 300,000 ns per frame. With a memcpy of
        // 100,000 ns the counter shows 3.
        state.counters["x_memcpy"] = total / static_cast<double>(state.iterations()) / memcpy_ns;
        // Leaves no task behind that points into these pictures when the next benchmark begins.
        w.tasks.RemoveAll();
    })->Unit(benchmark::kMicrosecond);
}

// Reports the copy as a row of its own. This is an average over the iterations, whereas x_memcpy
// divides by the best single copy, so the two can differ a little.
void Memcpy(PixelFormatCode f) {
    const std::string name = "memcpy/" + std::to_string(static_cast<int>(f));
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        Pictures& p = PicturesFor(f);
        const size_t bytes = static_cast<size_t>(p.dst.GetPitch()) * kH;
        for (auto _ : state) {
            std::memcpy(p.work.GetRowAddress(0), p.from.GetRowAddress(0), bytes);
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMicrosecond);
}

// One object per transition class, started again for every run and format. A run must therefore be
// over before the same object starts anew.
struct Kinds {
    game::CUpdateCross cross;
    game::CUpdateCircle circle;
    game::CUpdateBlind blind;
    game::CUpdateMaskCross mask_cross;
    game::CUpdateImageBlind image_blind;
    game::CUpdateImageCross image_cross;
    game::CUpdateImageCross_Direction image_cross_direction;
    game::CUpdateNoise noise;
    game::CUpdatePattern pattern;
    game::CUpdateWater water;
};

void RegisterAll() {
    // Called before k is constructed, so the clock and the task context are in place by then.
    // Statics are destroyed in reverse order, so the world also outlives the transitions.
    TheWorld();
    // Being static, k can be used in the starters without a capture and still exists when they run
    // after this function has returned.
    static Kinds k;
    for (PixelFormatCode f : {PixelFormatCode::Argb8888, PixelFormatCode::Rgb565}) {
        Memcpy(f);
        for (bool simd : {true, false}) {
            Register("Cross", f, simd, [](Pictures& p) {
                k.cross.Start(1000, &p.dst, &p.from, &p.to, std::nullopt, {});
                return 500u;
            });
            // Waip and Circle use the same object. The second argument, 0 or 1, selects between
            // them.
            Register("Waip", f, simd, [](Pictures& p) {
                k.circle.Start(1000, 0, &p.dst, &p.from, &p.to, {});
                return 500u;
            });
            Register("Circle", f, simd, [](Pictures& p) {
                k.circle.Start(1000, 1, &p.dst, &p.from, &p.to, {});
                return 750u;
            });
            Register("Blind", f, simd, [](Pictures& p) {
                k.blind.Start(1000, &p.dst, &p.from, &p.to, &p.work, {});
                return 500u;
            });
            Register("MaskCross", f, simd, [](Pictures& p) {
                k.mask_cross.Start(1000, &p.mask, &p.dst, &p.from, &p.to, false, {});
                return 500u;
            });
            Register("ImageBlind", f, simd, [](Pictures& p) {
                k.image_blind.Start(1000, &p.mask, &p.dst, &p.from, &p.to, {});
                return 500u;
            });
            Register("ImageCross", f, simd, [](Pictures& p) {
                k.image_cross.Start(1000, &p.mask, &p.dst, &p.from, &p.to, {});
                return 500u;
            });
            Register("ImageCrossLeft", f, simd, [](Pictures& p) {
                k.image_cross_direction.Start(1000, &p.mask, &p.dst, &p.from, &p.to, 0, {});
                return 400u;
            });
            Register("NoiseC", f, simd, [](Pictures& p) {
                k.noise.Start(1000, &p.dst, &p.from, &p.to, &p.work, std::nullopt, {});
                return 250u;
            });
            // The 8 and the two 100s describe the strip built in PicturesFor, eight cells of 100 x
            // 100 side by side, and must change together with it.
            Register("Pattern", f, simd, [](Pictures& p) {
                k.pattern.Start(800, 8, 100, 100, &p.dst, &p.to, &p.strip, {});
                return 450u;
            });
            // Runs on a longer scale than the others: the frame is taken at 1400 of 3000, a little
            // before the middle.
            Register("Water", f, simd, [](Pictures& p) {
                k.water.Start(3000, &p.dst, &p.from, &p.to, &p.work, {});
                return 1400u;
            });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
