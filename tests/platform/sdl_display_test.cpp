// The real backend's scaled window under SDL's dummy driver: pointer events reach the game as
// the picture's pixels (off the picture on the bars), a scaled window's size and mode come back
// in the next run from the player's own settings file, and the scaled picture is what its
// golden shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_display.h"
#include "engine/platform/window_memory.h"
#include "support/golden.h"
#include "support/test_support.h"

namespace {

using namespace platform;

std::unique_ptr<Backend> MakeSdl(const Options& options) {
    setenv("SDL_VIDEO_DRIVER", "dummy", 1);
    std::string error;
    auto b = sdl::CreateSdlBackend(options, error);
    EXPECT_TRUE(b) << error;
    return b;
}

void Present(Display& d) {
    std::vector<uint8_t> pixels(800 * 600 * 4, 0x40);
    d.present({pixels.data(), 3200, 800, 600, PixelFormat::Argb8888, {0, 0, 800, 600}});
}

// Presses at window points, as the pointer would make them; returns the positions posted.
std::vector<LPARAM> PressesAt(Backend& b, const std::vector<std::pair<int, int>>& points) {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (auto [x, y] : points) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
    }
    EventQueue q;
    b.events->pump(q);
    std::vector<LPARAM> got;
    while (auto m = q.get()) {
        if (m->message == WM_QUIT) break;
        if (m->message == WM_LBUTTONDOWN) got.push_back(m->lParam);
    }
    return got;
}

TEST(SdlScaledWindow, PressesArriveAsPicturePixelsAndTheBarsHitNothing) {
    Options options;
    options.scale = ScaleMode::Smooth;
    auto b = MakeSdl(options);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->display->create("lumo", 800, 600));
    b->display->set_client_size(800, 600);
    // Without a mode the window is the game's own: one to one, and far points stay as they are.
    ASSERT_TRUE(b->display->set_scale_mode(std::nullopt));
    EXPECT_EQ(PressesAt(*b, {{0, 0}, {799, 599}}), (std::vector<LPARAM>{MakeLParam(0, 0), MakeLParam(799, 599)}));

    ASSERT_TRUE(b->display->set_scale_mode(ScaleMode::Integer));
    b->display->set_client_size(1920, 1080);  // as the player's resizing would
    Present(*b->display);
    // One whole multiple, centred: the picture spans 560..1359 x 240..839.
    EXPECT_EQ(PressesAt(*b, {{560, 240}, {1359, 839}, {559, 500}, {1360, 500}, {700, 100}}),
              (std::vector<LPARAM>{MakeLParam(0, 0), MakeLParam(799, 599), MakeLParam(-1, 260), MakeLParam(800, 260),
                                   MakeLParam(140, -140)}));
    b->display->destroy();
}

TEST(SdlScaledWindow, TheNextRunGetsTheModeAndSizeTheWindowWasLeftAt) {
    const std::filesystem::path file = WindowMemoryFile();
    ASSERT_FALSE(file.empty());
    std::filesystem::remove(file);
    {
        Options options;
        auto b = MakeSdl(options);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->display->create("lumo", 800, 600));
        EXPECT_FALSE(b->display->scale_mode());
        b->display->destroy();
        // A run in which the player never scaled writes nothing.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    {
        Options options;
        options.scale = ScaleMode::Sharp;
        auto b = MakeSdl(options);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->display->create("lumo", 800, 600));
        b->display->set_client_size(1200, 900);
        Present(*b->display);
        b->display->destroy();
    }
    const WindowMemory m = LoadWindowMemory(file);
    EXPECT_EQ(m.scale, ScaleMode::Sharp);
    EXPECT_EQ(m.width, 1200);
    EXPECT_EQ(m.height, 900);
    {
        Options options;  // no --scale: the remembered mode and size
        auto b = MakeSdl(options);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->display->create("lumo", 800, 600));
        b->display->set_client_size(800, 600);
        EXPECT_EQ(b->display->scale_mode(), ScaleMode::Sharp);
        // The window is 1200 x 900 again: its last point is the picture's last pixel.
        EXPECT_EQ(PressesAt(*b, {{1199, 899}}), (std::vector<LPARAM>{MakeLParam(799, 599)}));
        b->display->destroy();
    }
}

// The picture as the window shows it in each scaling mode, read back from SDL's
// software renderer under the dummy driver. The frame is small and odd-sized, with single-pixel
// detail (a checkerboard, one-pixel lines) that tells nearest from smooth sampling, and a ramp.
TEST(SdlScaledWindow, TheScaledFrameInEachModeMatchesItsGolden) {
    constexpr int kW = 96, kH = 72;
    std::vector<uint8_t> pixels(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y * kW + x) * 4];  // bytes blue, green, red, unused
            const bool board = x < kW / 2 && ((x ^ y) & 1);
            const bool line = x == kW - 1 || y == kH - 1 || x == y;
            p[0] = board || line ? 255 : 128;
            p[1] = board || line ? 255 : static_cast<uint8_t>(y * 255 / (kH - 1));
            p[2] = board || line ? 255 : static_cast<uint8_t>(x * 255 / (kW - 1));
        }
    struct Case {
        ScaleMode mode;
        int window_w, window_h;
        const char* golden;
    };
    // Integer: three times (288 x 216) with bars all round; sharp: three times, then smoothly
    // to the window's width (300 x 225); smooth: straight to the window's width, smoothly.
    for (const Case& c : {Case{ScaleMode::Integer, 300, 230, "scaled_integer_300x230.png"},
                          Case{ScaleMode::Sharp, 300, 230, "scaled_sharp_300x230.png"},
                          Case{ScaleMode::Smooth, 300, 230, "scaled_smooth_300x230.png"}}) {
        SCOPED_TRACE(c.golden);
        Options options;
        options.scale = c.mode;
        options.present = PresentPath::Renderer;  // the picture SDL's renderer draws
        auto b = MakeSdl(options);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->display->create("lumo", kW, kH));
        b->display->set_client_size(c.window_w, c.window_h);
        b->display->present({pixels.data(), kW * 4, kW, kH, PixelFormat::Argb8888, {0, 0, kW, kH}});
        SDL_Window* window = nullptr;  // the one window there is
        for (Uint32 id = 1; !window && id < 64; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window);
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        ASSERT_TRUE(renderer);
        int w = 0, h = 0;
        ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
        ASSERT_EQ(w, c.window_w);
        testing_support::RgbImage shown{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3))};
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, shown.rgb.data(), w * 3), 0)
            << SDL_GetError();
        EXPECT_TRUE(testing_support::MatchesGolden(shown, "tests/platform/golden", c.golden,
                                                   testing_support::ScratchDir(std::string("sdl_") + c.golden)));
        b->display->destroy();
    }
}

// What the window shows: SDL's dummy driver keeps it in the window surface, which both paths
// end in (the renderer there is SDL's software one), as 8-bit red, green and blue.
struct Shown {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
};

Shown WindowPixels(Display& d) {
    SDL_Surface* s = SDL_GetWindowSurface(static_cast<sdl::SdlDisplay&>(d).window());
    Shown out;
    if (!s) return out;
    out.width = s->w, out.height = s->h;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            out.rgb.insert(out.rgb.end(), {r, g, b});
        }
    return out;
}

struct TestFrame {
    PixelFormat format;
    int bpp = BytesPerPixel(format);
    int pitch = 800 * bpp + 12;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(pitch) * 600);
    Frame frame(Rect dirty) const { return {bytes.data(), pitch, 800, 600, format, dirty}; }
};

constexpr PixelFormat kFormats[] = {PixelFormat::Rgb565, PixelFormat::Rgb555, PixelFormat::Rgb888,
                                    PixelFormat::Argb8888};

TEST(SdlPresentPaths, BothShowTheFramesPixelsInEveryFormat) {
    for (PixelFormat f : kFormats) {
        SCOPED_TRACE(PixelFormatCodeOf(f));
        std::mt19937 rng(77);
        TestFrame t{f};
        for (auto& b : t.bytes) b = static_cast<uint8_t>(rng());
        Shown first[2], second[2];
        for (PresentPath path : {PresentPath::Renderer, PresentPath::Surface}) {
            SCOPED_TRACE(PresentPathName(path));
            TestFrame frame = t;
            Options options;
            options.present = path;
            options.pixel_format = f;
            auto b = MakeSdl(options);
            ASSERT_TRUE(b);
            ASSERT_TRUE(b->display->create("lumo", 800, 600));
            ASSERT_EQ(static_cast<sdl::SdlDisplay&>(*b->display).path(), path);
            b->display->show();
            b->display->present(frame.frame({0, 0, 800, 600}));
            first[path == PresentPath::Surface] = WindowPixels(*b->display);
            // A small change, its dirty rectangle larger than what it changed.
            for (int y = 300; y < 310; ++y)
                for (int x = 401; x < 433; ++x)
                    frame.bytes[static_cast<size_t>(y * frame.pitch + x * frame.bpp)] ^= 0x5A;
            b->display->present(frame.frame({0, 200, 800, 400}));
            second[path == PresentPath::Surface] = WindowPixels(*b->display);
            b->display->destroy();
        }
        EXPECT_TRUE(first[0].rgb == first[1].rgb);
        EXPECT_TRUE(second[0].rgb == second[1].rgb);
        // And they are the frame's own colours, pixel for pixel. (The 16-bit formats are widened
        // by SDL's conversion in both paths, which fills the low bits with zeros.)
        ASSERT_EQ(first[1].width, 800);
        ASSERT_EQ(first[1].height, 600);
        if (f == PixelFormat::Rgb565 || f == PixelFormat::Rgb555) continue;
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                uint8_t rgb[3];
                ReadRgb(f, t.bytes.data() + y * t.pitch + x * t.bpp, rgb[0], rgb[1], rgb[2]);
                wrong += !std::equal(rgb, rgb + 3, first[1].rgb.begin() + (y * 800 + x) * 3);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SdlPresentPaths, AStillFrameSendsNothingAndAnUncoveredWindowGetsAllOfIt) {
    for (PresentPath path : {PresentPath::Renderer, PresentPath::Surface}) {
        SCOPED_TRACE(PresentPathName(path));
        Options options;
        options.present = path;
        auto b = MakeSdl(options);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->display->create("lumo", 800, 600));
        b->display->show();
        TestFrame t{PixelFormat::Argb8888};
        std::fill(t.bytes.begin(), t.bytes.end(), uint8_t{0x80});
        b->display->present(t.frame({0, 0, 800, 600}));
        // Scribbled over behind the display's back: what the window shows now is only what was
        // sent to it from here on.
        SDL_Surface* s = SDL_GetWindowSurface(static_cast<sdl::SdlDisplay&>(*b->display).window());
        ASSERT_TRUE(s);
        auto scribble = [s] { std::memset(s->pixels, 0x11, static_cast<size_t>(s->pitch) * s->h); };
        auto at = [&](int x, int y) {
            Uint8 r = 0, g = 0, bl = 0;
            Uint32 v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            SDL_GetRGB(v, s->format, &r, &g, &bl);
            return r;
        };
        scribble();
        b->display->present(t.frame({0, 0, 800, 600}));  // drawn again, the same
        EXPECT_EQ(at(400, 300), 0x11);
        // One changed pixel: a window surface takes that much, the renderer draws the picture.
        t.bytes[static_cast<size_t>(300 * t.pitch + 400 * 4 + 2)] = 0xC0;
        b->display->present(t.frame({0, 0, 800, 600}));
        EXPECT_EQ(at(400, 300), 0xC0);
        EXPECT_EQ(at(10, 10), path == PresentPath::Surface ? 0x11 : 0x80);
        // The window uncovered: the next present draws all of it, though nothing changed.
        scribble();
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        e.window.windowID = SDL_GetWindowID(static_cast<sdl::SdlDisplay&>(*b->display).window());
        SDL_PushEvent(&e);
        EventQueue q;
        b->events->pump(q);
        b->display->present(t.frame({}));
        EXPECT_EQ(at(10, 10), 0x80);
        EXPECT_EQ(at(400, 300), 0xC0);
        b->display->destroy();
    }
}

TEST(SdlPresentPaths, TheWindowSurfaceScalesAsTheLayoutSays) {
    // Integer: each pixel a 2 x 2 block of the frame's, centred, black bars around.
    // Smooth: a frame of one colour stays that colour over the whole fitted rectangle.
    struct Case {
        ScaleMode mode;
        int width, height;
        Rect picture;  // where the layout puts it: worked out from the sizes by hand
    };
    for (const Case c : {Case{ScaleMode::Integer, 1700, 1250, {50, 25, 1650, 1225}},
                         Case{ScaleMode::Smooth, 1500, 1000, {83, 0, 1416, 1000}}}) {
        SCOPED_TRACE(ScaleModeName(c.mode));
        std::filesystem::remove(WindowMemoryFile());  // the size is the test's, not a last run's
        Options options;
        options.present = PresentPath::Surface;
        options.scale = c.mode;
        auto b = MakeSdl(options);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->display->create("lumo", 800, 600));
        b->display->set_client_size(c.width, c.height);
        std::mt19937 rng(5);
        TestFrame t{PixelFormat::Argb8888};
        for (size_t i = 0; i < t.bytes.size(); i += 4) {
            const uint32_t v = c.mode == ScaleMode::Integer ? static_cast<uint32_t>(rng()) & 0xFFFFFF : 0x336699;
            std::memcpy(&t.bytes[i], &v, 4);
        }
        b->display->present(t.frame({0, 0, 800, 600}));
        const Shown shown = WindowPixels(*b->display);
        b->display->destroy();
        ASSERT_EQ(shown.width, c.width);
        ASSERT_EQ(shown.height, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* got = shown.rgb.data() + (y * c.width + x) * 3;
                uint8_t want[3] = {0, 0, 0};
                if (x >= c.picture.left && x < c.picture.right && y >= c.picture.top && y < c.picture.bottom) {
                    const int fx = c.mode == ScaleMode::Integer ? (x - c.picture.left) / 2 : 0;
                    const int fy = c.mode == ScaleMode::Integer ? (y - c.picture.top) / 2 : 0;
                    ReadRgb(PixelFormat::Argb8888, t.bytes.data() + fy * t.pitch + fx * 4, want[0], want[1], want[2]);
                }
                wrong += !std::equal(want, want + 3, got);
            }
        EXPECT_EQ(wrong, 0);
    }
    std::filesystem::remove(WindowMemoryFile());
}

}  // namespace
