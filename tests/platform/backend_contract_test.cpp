// One suite run against both backends: the window, presenting, events and message boxes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/sdl/sdl_backend.h"

// SDL's video and input drivers keep allocations of libraries they load and unload again, which
// the leak checker of a sanitizer build cannot attribute; the checks here are of our own layer.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace platform;

struct HeadlessKind {
    static std::unique_ptr<Backend> Make(const Options& o, std::string& e) {
        return headless::CreateHeadlessBackend(o, e);
    }
};
struct SdlDummyKind {
    static std::unique_ptr<Backend> Make(const Options& o, std::string& e) {
        setenv("SDL_VIDEO_DRIVER", "dummy", 1);   // SDL's dummy driver: no display needed
        return sdl::CreateSdlBackend(o, e);
    }
};

template <class Kind>
class BackendContract : public ::testing::Test {
protected:
    void SetUp() override {
        options.pixel_format = PixelFormat::Rgb565;
        backend = Kind::Make(options, error);
        ASSERT_TRUE(backend) << error;
    }
    Options options;
    std::string error;
    std::unique_ptr<Backend> backend;
};

using Kinds = ::testing::Types<HeadlessKind, SdlDummyKind>;
TYPED_TEST_SUITE(BackendContract, Kinds);

TYPED_TEST(BackendContract, WindowLivesFromCreateToDestroyAndPresents) {
    Display& d = *this->backend->display;
    EXPECT_FALSE(d.exists());
    ASSERT_TRUE(d.create("lumo", 800, 600));
    EXPECT_TRUE(d.exists());
    EXPECT_EQ(d.desktop_format(), PixelFormat::Rgb565);
    d.set_client_size(800, 600);
    d.center();
    d.show();
    std::vector<uint8_t> pixels(800 * 602 * 2, 0x1F);
    d.present({pixels.data(), 1600, 800, 600, PixelFormat::Rgb565, {0, 0, 800, 600}});
    d.present({pixels.data(), 1600, 800, 600, PixelFormat::Rgb565, {}});
    EXPECT_FALSE(d.driver_name().empty());
    d.destroy();
    EXPECT_FALSE(d.exists());
}

TYPED_TEST(BackendContract, UnansweredBoxesGiveTheDefaultAnswer) {
    Dialogs& dialogs = *this->backend->dialogs;
    // The dummy video driver can show no box; both backends then answer as nobody would.
    EXPECT_EQ(dialogs.message_box("q", "c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(dialogs.message_box("i", "c", MB_OK), IDOK);
}

TYPED_TEST(BackendContract, PumpWithNothingPendingPostsNothing) {
    ASSERT_TRUE(this->backend->display->create("lumo", 800, 600));
    EventQueue q;
    this->backend->events->pump(q);
    // SDL may report the window's own appearance; nothing else may arrive unasked.
    while (auto m = q.get()) {
        if (m->message == WM_QUIT) FAIL() << "quit without a request";
        EXPECT_TRUE(m->message == WM_PAINT || m->message == WM_ACTIVATEAPP || m->message == WM_MOUSEMOVE)
            << m->message;
    }
}

TYPED_TEST(BackendContract, TimersFireOnTheBackendClock) {
    Clock& clock = *this->backend->clock;
    Timers& timers = *this->backend->timers;
    std::atomic<int> fired{0};
    ASSERT_NE(timers.set_timer(5, [&] { ++fired; }), 0u);
    const uint32_t id = timers.set_timer(100000, [&] { fired += 100; });
    for (int i = 0; i < 200 && fired == 0; ++i) clock.sleep_ms(5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timers.cancel_timer(id));
}

}  // namespace
