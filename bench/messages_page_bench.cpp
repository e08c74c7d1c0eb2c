// A full page rendered into the message area (shadow and text of every cell), and a page
// typed onto the screen frame by frame at text speed 8 (every started cell copied from the
// area with its fade each frame), against the baseline of one 800 x 600 frame copied with
// memcpy. The "vs_memcpy" counter is how many frame copies one page costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/platform/cp932.h"
#include "engine/platform/fonts/fonts.h"
#include "game/message/message_text.h"

namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

platform::Fonts& Fonts() {
    static auto fonts = platform::CreateSystemFonts();
    return *fonts;
}

// Seconds for one 800 x 600 copy of 32-bit pixels.
double FrameCopySeconds() {
    static const double seconds = [] {
        std::vector<uint8_t> a(800 * 600 * 4, 1), b(800 * 600 * 4);
        const int rounds = 400;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            std::memcpy(b.data(), a.data(), a.size());
            benchmark::DoNotOptimize(b.data());
            a[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    }();
    return seconds;
}

struct Page {
    game::CTextRenderer renderer;
    game::CMessageText text{renderer};
    std::unique_ptr<game::MessagePage> page = std::make_unique<game::MessagePage>();
    CDirectDrawSurface area, screen;
    explicit Page(PixelFormatCode format) {
        renderer.Init(&Fonts());
        *page = {};
        text.SetFace(platform::Utf8ToCp932("ＭＳ ゴシック").c_str());
        text.SetHome(20, 10);
        area.Create(800, 600, engine::kDdsCapsSystemMemory, format);
        screen.Create(800, 600, engine::kDdsCapsSystemMemory, format);
        // Twelve lines of typical text: 30 characters each, wrapped by the engine.
        const std::string line =
            platform::Utf8ToCp932("「ねえ、今日の放課後は空いてる？　駅前に新しい店ができたんだって」");
        for (int i = 0; i < 12; ++i) text.AppendText(*page, line.data(), static_cast<int>(line.size()));
    }
};

const PixelFormatCode kFormats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888,
                                    PixelFormatCode::Argb8888};

void BM_RenderPage(benchmark::State& state) {
    Page p(kFormats[state.range(0)]);
    p.text.RenderPage(*p.page, p.area, false, true);  // fills the glyph cache
    long pages = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        p.text.RenderPage(*p.page, p.area, false, true);
        ++pages;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / pages;
    state.SetItemsProcessed(pages * p.page->cell_count);
    state.counters["vs_memcpy"] = seconds / FrameCopySeconds();
}
BENCHMARK(BM_RenderPage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_TypePage(benchmark::State& state) {
    Page p(kFormats[state.range(0)]);
    p.text.RenderPage(*p.page, p.area, false, true);
    long pages = 0, frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < p.page->cell_count; ++i) p.page->cells[i].state = game::kCellHidden;
        // One cell starts per frame; the page is shown once the last one has faded in.
        for (int frame = 0; frame < p.page->cell_count + 10; ++frame) {
            p.text.StartCell(*p.page, frame);
            p.text.DrawPage(*p.page, p.screen, 0, 449, p.area, 255);
            ++frames;
        }
        ++pages;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / pages;
    state.SetItemsProcessed(frames);
    state.counters["vs_memcpy"] = seconds / FrameCopySeconds();
    state.counters["frame_vs_memcpy"] = seconds * pages / frames / FrameCopySeconds();
}
BENCHMARK(BM_TypePage)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<uint8_t> a(800 * 600 * 4, 1), b(800 * 600 * 4);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size()));
}
BENCHMARK(BM_FrameMemcpy);

}  // namespace

BENCHMARK_MAIN();
