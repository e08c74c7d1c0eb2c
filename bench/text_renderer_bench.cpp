// Glyphs per second of the message window's smooth style at the sizes the game uses, a whole
// page as the message window renders it (shadow, then text), and the baseline: FreeType
// rasterising the same doubled glyphs afresh, as a renderer without a glyph cache must.
// The "vs_freetype" counter is the ratio of our glyph rate to that baseline in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/graphics/direct_draw_surface.h"
#include "engine/platform/cp932.h"
#include "engine/platform/fonts/free_type_fonts.h"
#include "game/text/text_renderer.h"

namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

// A line of typical scenario text: kana, kanji and punctuation, 30 characters.
const std::string& Line() {
    static const std::string line =
        platform::Utf8ToCp932("「ねえ、今日の放課後は空いてる？　駅前に新しい店ができたんだって」");
    return line;
}

platform::FreeTypeFonts& Fonts() {
    static auto fonts = platform::FreeTypeFonts::Create();
    return *fonts;
}

struct Scene {
    CDirectDrawSurface layer;
    game::CTextRenderer renderer;
    Scene(int size) {
        layer.Create(800, 600, engine::kDdsCapsSystemMemory, PixelFormatCode::Argb8888);
        renderer.Init(&Fonts());
        renderer.SetStyle(2);
        renderer.SetSize(size, size);
        renderer.SetWeight(10);
    }
    // One character per call, as the message window draws a page.
    int DrawLine(int y, int x = 10) {
        int glyphs = 0;
        for (const auto& ch : game::CTextRenderer::SplitText(Line(), 0, renderer.GetCharWidth())) {
            const std::string one = ch.code > 0xFF
                                        ? std::string{static_cast<char>(ch.code >> 8), static_cast<char>(ch.code)}
                                        : std::string(1, static_cast<char>(ch.code));
            renderer.SetPosition(x + ch.x, y);
            renderer.DrawMessageText(layer, one);
            ++glyphs;
        }
        return glyphs;
    }
};

// FreeType's glyph rate for the line at the doubled size, without our cache.
double FreeTypeGlyphsPerSecond(int size) {
    Fonts().SetCacheEnabled(false);
    const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    const auto chars = game::CTextRenderer::SplitText(Line(), 0, size);
    const auto start = std::chrono::steady_clock::now();
    long glyphs = 0;
    for (int round = 0; round < 40; ++round) {
        for (const auto& ch : chars) {
            benchmark::DoNotOptimize(Fonts().RasterizeGlyph({face, 2 * size, 1000, 0, ch.code}));
            ++glyphs;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Fonts().SetCacheEnabled(true);
    return glyphs / seconds;
}

void BM_MessageTextSmooth(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Scene scene(size);
    scene.DrawLine(100);  // the first pass fills the glyph cache
    long glyphs = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) glyphs += scene.DrawLine(100);
    const double ours = glyphs / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetItemsProcessed(glyphs);
    state.counters["vs_freetype"] = ours / FreeTypeGlyphsPerSecond(size);
}
BENCHMARK(BM_MessageTextSmooth)->Arg(22)->Arg(26);

void BM_FreeTypeGlyphs(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Fonts().SetCacheEnabled(false);
    const std::string face = platform::Utf8ToCp932("ＭＳ ゴシック");
    const auto chars = game::CTextRenderer::SplitText(Line(), 0, size);
    long glyphs = 0;
    for (auto _ : state) {
        for (const auto& ch : chars)
            benchmark::DoNotOptimize(Fonts().RasterizeGlyph({face, 2 * size, 1000, 0, ch.code}));
        glyphs += static_cast<long>(chars.size());
    }
    Fonts().SetCacheEnabled(true);
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_FreeTypeGlyphs)->Arg(22)->Arg(26);

// A full page: 12 lines of 30 characters, each drawn in black at (+2, +2) and then in colour.
void BM_MessagePage(benchmark::State& state) {
    Scene scene(22);
    long glyphs = 0;
    for (auto _ : state) {
        scene.layer.GetAlphaPlane().Fill(0);
        for (int line = 0; line < 12; ++line) {
            const int y = 20 + line * 30;
            scene.renderer.SetColor(0, 0, 0);
            glyphs += scene.DrawLine(y + 2, 12);
            scene.renderer.SetColor(255, 255, 255);
            glyphs += scene.DrawLine(y);
        }
    }
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_MessagePage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
