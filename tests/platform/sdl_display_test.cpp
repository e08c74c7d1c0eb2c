// The real backend's scaled window under SDL's dummy driver: pointer events reach the game as
// the picture's pixels (off the picture on the bars), a scaled window's size and mode come back
// in the next run from the player's own settings file, and the scaled picture is what its
// golden shows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/sdl/sdl_backend.h"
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

// The picture as the window shows it in the integer and sharp modes, read back from SDL's
// software renderer under the dummy driver. The frame is small and odd-sized, with single-pixel
// detail (a checkerboard, one-pixel lines) that tells nearest from smooth sampling, and a ramp.
TEST(SdlScaledWindow, TheScaledFrameInTheIntegerAndSharpModesMatchesItsGolden) {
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
    // to the window's width (300 x 225).
    for (const Case& c : {Case{ScaleMode::Integer, 300, 230, "scaled_integer_300x230.png"},
                          Case{ScaleMode::Sharp, 300, 230, "scaled_sharp_300x230.png"}}) {
        SCOPED_TRACE(c.golden);
        Options options;
        options.scale = c.mode;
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

}  // namespace
