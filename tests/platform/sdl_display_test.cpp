// The real backend's scaled window under SDL's dummy driver: pointer events reach the game as
// the picture's pixels (off the picture on the bars), and a scaled window's size and mode come
// back in the next run from the player's own settings file.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/window_memory.h"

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

}  // namespace
