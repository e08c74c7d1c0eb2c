// The blitters on 800 x 600 surfaces, every format, vector and plain paths, beside a warm
// frame memcpy and pixman's nearest operations on the same pixels.
//
// The source alpha is a soft-edged ellipse (a character picture: transparent around it,
// opaque inside, 24 pixels of gradient at the edge); "Partial" runs use alpha that is never
// 0 or 255, the slowest case.
#include <benchmark/benchmark.h>

#include <algorithm>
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

#ifdef LUMO_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

using engine::CDirectDrawSurface;
using engine::PixelFormatCode;

constexpr int kW = 800, kH = 600;

// One set of pictures per format and alpha kind. dst is what the blitters write to, and for
// CrossBlend and MaskBlend it is an input as well. Nothing refills it between runs, so its pixels
// carry over from one benchmark to the next.
struct Frame {
    std::unique_ptr<CDirectDrawSurface> dst, src, small;
    // A packed copy of the ellipse in src's alpha plane, kW * kH bytes. It stays the ellipse even
    // in a partial frame, where the plane itself is overwritten.
    std::vector<uint8_t> mask;
};

void FillRandom(CDirectDrawSurface& s, std::mt19937& rng) {
    const int bytes = s.GetWidth() * engine::BytesPerPixel(s.GetPixelFormatCode());
    for (int y = 0; y < s.GetHeight(); ++y) {
        uint8_t* row = s.GetRowAddress(y);
        for (int i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(rng());
        // The odd bytes are the high halves of the 16-bit pixels. Clearing their top bit keeps the
        // bit that 555 does not use at zero.
        if (s.GetPixelFormatCode() == PixelFormatCode::Rgb555)
            for (int i = 1; i < bytes; i += 2) row[i] &= 0x7F;
    }
}

void FillEllipse(engine::CAlphaPlane& plane) {
    const int w = plane.GetWidth(), h = plane.GetHeight();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both distances are scaled so that the outline lies at radius 1. On an 800 x 600
            // plane the half axes are 280 and 270 pixels.
            const double dx = (x - w / 2.0) / (w * 0.35), dy = (y - h / 2.0) / (h * 0.45);
            // Turns the scaled distance back into pixels inside the outline, then divides by the
            // 24 pixels of gradient. On the middle row of an 800 wide plane, x = 668 lies 12
            // pixels inside, so edge is 0.5 and the alpha 127. Outside the outline edge is
            // negative and the clamp gives 0.
            const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * w * 0.35 / 24.0;
            plane.GetRow(y)[x] = static_cast<uint8_t>(std::clamp(edge, 0.0, 1.0) * 255.0);
        }
    }
}

// Builds a frame on first use and returns the same one afterwards. The references stay valid
// because std::map does not move its nodes. The benchmarks call this before their timed loop, so
// the building is not measured.
Frame& FrameFor(PixelFormatCode f, bool partial = false) {
    static std::map<std::pair<int, bool>, Frame> frames;
    Frame& fr = frames[{static_cast<int>(f), partial}];
    // A new map entry has null pointers, so a set dst marks a frame that was built before.
    if (fr.dst) return fr;
    engine::BuildBlitTables();
    // A fixed seed gives the same pixels in every run, so results can be compared between runs.
    std::mt19937 rng(1);
    fr.dst = std::make_unique<CDirectDrawSurface>();
    fr.src = std::make_unique<CDirectDrawSurface>();
    fr.small = std::make_unique<CDirectDrawSurface>();
    fr.dst->Create(kW, kH, engine::kDdsCapsSystemMemory, f);
    fr.src->Create(kW, kH, engine::kDdsCapsSystemMemory, f);
    fr.small->Create(600, 450, engine::kDdsCapsSystemMemory, f);
    FillRandom(*fr.dst, rng);
    FillRandom(*fr.src, rng);
    FillRandom(*fr.small, rng);
    FillEllipse(fr.small->GetAlphaPlane());
    FillEllipse(fr.src->GetAlphaPlane());
    // Must come before the partial step below, which overwrites this plane. The single range also
    // relies on the plane's rows following each other without padding.
    fr.mask.assign(fr.src->GetAlphaPlane().GetData(), fr.src->GetAlphaPlane().GetData() + kW * kH);
    if (partial) {
        uint8_t* a = fr.src->GetAlphaPlane().GetData();
        // The remainder is 0 to 253, so the alpha is 1 to 254 and neither fully transparent nor
        // fully opaque pixels occur.
        for (int i = 0; i < kW * kH; ++i) a[i] = static_cast<uint8_t>(1 + rng() % 254);
    }
    return fr;
}

using Op = void (*)(Frame&);

// Adds one benchmark named operation/format/path. The lambda copies its values because it runs
// long after this function has returned, and it may be called several times while the library
// looks for an iteration count.
void Register(const std::string& name, PixelFormatCode f, bool simd, Op op, bool partial = false) {
    const std::string full = name + "/" + std::to_string(static_cast<int>(f)) + (simd ? "/simd" : "/plain");
    benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State& state) {
        Frame& fr = FrameFor(f, partial);
        // The switch belongs to no surface and keeps its last value, so each run sets it for
        // itself before the loop.
        engine::SetSimdEnabled(simd);
        for (auto _ : state) {
            op(fr);
            benchmark::ClobberMemory();
        }
        // Counts one full 800 x 600 frame per iteration whatever area the operation covers, so the
        // rates rank the time per call and not the cost per pixel written.
        state.SetBytesProcessed(state.iterations() * int64_t{kW} * kH * engine::BytesPerPixel(f));
    })->Unit(benchmark::kMicrosecond);
}

// The baseline for the format. It leaves dst equal to src, and the blitters that run later start
// from that picture.
void Memcpy(PixelFormatCode f) {
    const std::string name = "memcpy/" + std::to_string(static_cast<int>(f));
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        Frame& fr = FrameFor(f);
        // One copy covers all rows including any padding. This needs both surfaces to have the
        // same pitch, which holds as they are created with the same size and format.
        const size_t bytes = static_cast<size_t>(fr.dst->GetPitch()) * kH;
        for (auto _ : state) {
            std::memcpy(fr.dst->GetRowAddress(0), fr.src->GetRowAddress(0), bytes);
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMicrosecond);
}

#ifdef LUMO_BENCH_PIXMAN
// The image is a view of the surface's own pixels, so the surface must outlive it. Pixman takes
// the stride in bytes and requires a multiple of four.
pixman_image_t* Wrap(CDirectDrawSurface& s, pixman_format_code_t format) {
    return pixman_image_create_bits(format, s.GetWidth(), s.GetHeight(),
                                    reinterpret_cast<uint32_t*>(s.GetRowAddress(0)), s.GetPitch());
}

// pixman_op: 0 OVER through the source's alpha plane, 1 SRC, 2 OVER through a constant
// 50 % mask, 3 bilinear OVER of the 600 x 450 picture (with its alpha) scaled to 800 x 600.
void Pixman(const std::string& name, PixelFormatCode f, int pixman_op) {
    const std::string full = "pixman_" + name + "/" + std::to_string(static_cast<int>(f));
    benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State& state) {
        Frame& fr = FrameFor(f);
        // Only 565 and the 32-bit format are told apart here, so callers must pass no other. The
        // x8 layout ignores the top byte, which leaves the mask as the only source of alpha.
        const pixman_format_code_t px = f == PixelFormatCode::Rgb565 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
        pixman_image_t* dst = Wrap(*fr.dst, px);
        pixman_image_t* src = Wrap(*fr.src, px);
        engine::CAlphaPlane& plane = fr.src->GetAlphaPlane();
        pixman_image_t* mask =
            pixman_image_create_bits(PIXMAN_a8, kW, kH, reinterpret_cast<uint32_t*>(plane.GetData()), kW);
        const pixman_color_t half = {0, 0, 0, 0x8000};
        pixman_image_t* solid = pixman_image_create_solid_fill(&half);
        // A premultiplied picture with alpha for the scaler.
        std::vector<uint32_t> argb(600 * 450);
        for (int y = 0; y < 450; ++y)
            for (int x = 0; x < 600; ++x) {
                const uint32_t a = fr.small->GetAlphaPlane().GetRow(y)[x];
                // The colour is white multiplied by the alpha: a = 0x80 gives 0x80808080. With a
                // at most 255 the product stays within the lower 24 bits.
                argb[y * 600 + x] = a << 24 | (a * 0x010101u & 0x00FFFFFF);
            }
        // Pixman keeps the pointer to argb, so the vector must live until the image is released
        // after the loop.
        pixman_image_t* scaled = pixman_image_create_bits(PIXMAN_a8r8g8b8, 600, 450, argb.data(), 600 * 4);
        pixman_transform_t t;
        // Pixman's transform leads from destination to source, so enlarging needs factors below 1.
        // Both are 0.75 here: destination x = 400 reads around source x = 300.
        pixman_transform_init_scale(&t, pixman_double_to_fixed(600.0 / 800.0), pixman_double_to_fixed(450.0 / 600.0));
        pixman_image_set_transform(scaled, &t);
        pixman_image_set_filter(scaled, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        for (auto _ : state) {
            switch (pixman_op) {
            case 0: pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH); break;
            case 1: pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); break;
            case 2: pixman_image_composite32(PIXMAN_OP_OVER, src, solid, dst, 0, 0, 0, 0, 0, 0, kW, kH); break;
            default: pixman_image_composite32(PIXMAN_OP_OVER, scaled, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH); break;
            }
            benchmark::ClobberMemory();
        }
        // Releases only the pixman objects. The pixels belong to the surfaces and to argb.
        for (pixman_image_t* i : {dst, src, mask, solid, scaled}) pixman_image_unref(i);
    })->Unit(benchmark::kMicrosecond);
}
#endif

// Only names and closures are stored here. A frame is built when a benchmark that needs it runs,
// so a filter on the command line also saves the setup.
void RegisterAll() {
    const PixelFormatCode formats[] = {PixelFormatCode::Rgb565, PixelFormatCode::Rgb555, PixelFormatCode::Rgb888,
                                       PixelFormatCode::Argb8888};
    for (PixelFormatCode f : formats) {
        Memcpy(f);
#ifdef LUMO_BENCH_PIXMAN
        // These are the two formats that Pixman() can map to a pixman layout.
        if (f == PixelFormatCode::Rgb565 || f == PixelFormatCode::Argb8888) {
            Pixman("over_a8", f, 0);
            Pixman("src", f, 1);
            Pixman("over_half", f, 2);
            Pixman("bilinear_over", f, 3);
        }
#endif
        for (bool simd : {true, false}) {
            Register("Blt0", f, simd, [](Frame& fr) { fr.dst->Blt(0, 0, kW, kH, fr.src.get(), 0, 0, 0); });
            Register("Blt1", f, simd, [](Frame& fr) { fr.dst->Blt(0, 0, kW, kH, fr.src.get(), 0, 0, 1); });
            Register("InnerAlphaBlt", f, simd,
                     [](Frame& fr) { fr.dst->InnerAlphaBlt(0, 0, kW, kH, fr.src.get(), 0, 0); });
            // The same call as InnerAlphaBlt. The last argument selects the frame whose source
            // alpha is 1 to 254.
            Register(
                "InnerAlphaBltPartial", f, simd,
                [](Frame& fr) { fr.dst->InnerAlphaBlt(0, 0, kW, kH, fr.src.get(), 0, 0); }, true);
            Register("BitBltAlpha", f, simd,
                     [](Frame& fr) { fr.dst->BitBltAlpha(0, 0, kW, kH, fr.src.get(), 0, 0, 160); });
            // dst is both the target and the first input, so each iteration blends onto the result
            // of the one before.
            Register("CrossBlend", f, simd,
                     [](Frame& fr) { fr.dst->CrossBlend(fr.dst.get(), 0, 0, kW, kH, fr.src.get(), 0, 0, 128); });
            Register("MaskBlend", f, simd,
                     [](Frame& fr) { fr.dst->MaskBlend(fr.dst.get(), fr.src.get(), fr.mask.data(), fr.mask.size()); });
            Register("ZoomBlt", f, simd,
                     [](Frame& fr) { fr.dst->ZoomBlt(0, 0, fr.small.get(), 0, 0, 600, 450, 1366, 200, 0); });
            Register("ZoomAlphaBlt", f, simd, [](Frame& fr) { fr.dst->ZoomAlphaBlt(0, 0, fr.small.get(), 1366); });
            Register("StretchAlphaBlt", f, simd,
                     [](Frame& fr) { fr.dst->StretchAlphaBlt(0, 0, kW, kH, fr.small.get(), 0, 0, 600, 450, 255, 0); });
            // 1:1, as the system buttons are drawn every frame.
            Register("StretchAlphaBlt1to1", f, simd, [](Frame& fr) {
                // Centred on the screen: 100 + 600 + 100 = 800 and 75 + 450 + 75 = 600.
                fr.dst->StretchAlphaBlt(100, 75, 600, 450, fr.small.get(), 0, 0, 600, 450, 255, 0);
            });
            Register("RotateBlt", f, simd,
                     [](Frame& fr) { fr.dst->RotateBlt(120, 90, fr.small.get(), 0, 0, 560, 420, 100, 1024.0f); });
        }
    }
}

}  // namespace

// The benchmarks must be registered before RunSpecifiedBenchmarks, which picks from the registered
// names by the options that Initialize has read.
int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
