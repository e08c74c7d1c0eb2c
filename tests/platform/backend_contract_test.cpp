// One suite run against both backends: the window, presenting, events and message boxes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/platform/gamepad.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/sdl/sdl_backend.h"

// SDL's video and input drivers keep allocations of libraries they load and unload again, which
// the leak checker of a sanitizer build cannot attribute; the checks here are of our own layer.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace platform;

constexpr int kFloodMoves = 5000;

// Each kind also sends kFloodMoves pointer moves (to x = 1..kFloodMoves, y = 9) and then a left
// click at (3, 4), all before the next pump, as a player's device would during a slow frame.
struct HeadlessKind {
    static constexpr int kLastMoveX = 3;  // a scripted click moves the pointer to its place first
    static std::unique_ptr<Backend> Make(const Options& o, std::string& e) {
        return headless::CreateHeadlessBackend(o, e);
    }
    static std::unique_ptr<Backend> MakeFlooded(Options o, std::string& e) {
        o.input_file = ::testing::TempDir() + "lumo_flood_input.txt";
        std::ofstream in(o.input_file);
        for (int x = 1; x <= kFloodMoves; ++x) in << "0 move " << x << " 9\n";
        in << "0 click left 3 4\n";
        in.close();
        auto b = Make(o, e);
        if (b) b->display->create("lumo", 800, 600);
        return b;
    }
    // A pad's A pressed and released, then its left stick pushed right and let go.
    static std::vector<Message> PadMessages(Options o, std::string& e) {
        o.input_file = ::testing::TempDir() + "lumo_pad_input.txt";
        std::ofstream(o.input_file) << "0 pad a\n0 stick 100 0\n0 stick 0 0\n";
        auto b = Make(o, e);
        EventQueue q;
        if (b) b->events->pump(q);
        return Drain(q);
    }
    static std::vector<Message> Drain(EventQueue& q) {
        std::vector<Message> got;
        while (auto m = q.get())
            if (m->message == WM_LUMO_PAD) got.push_back(*m);
        return got;
    }
};
struct SdlDummyKind {
    static constexpr int kLastMoveX = kFloodMoves;
    static std::unique_ptr<Backend> Make(const Options& o, std::string& e) {
        setenv("SDL_VIDEO_DRIVER", "dummy", 1);  // SDL's dummy driver: no display needed
        return sdl::CreateSdlBackend(o, e);
    }
    static std::unique_ptr<Backend> MakeFlooded(const Options& o, std::string& e) {
        auto b = Make(o, e);
        if (!b || !b->display->create("lumo", 800, 600)) return b;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own appearance
        SDL_Event ev{};
        for (int x = 1; x <= kFloodMoves; ++x) {
            ev = {};
            ev.type = SDL_MOUSEMOTION;
            ev.motion.x = x;
            ev.motion.y = 9;
            SDL_PushEvent(&ev);
        }
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            ev = {};
            ev.type = type;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.x = 3;
            ev.button.y = 4;
            SDL_PushEvent(&ev);
        }
        return b;
    }
    // The same through SDL's virtual joystick, plugged in after the backend started (as a pad
    // is while the game runs); each change is read by the pump that follows it.
    static std::vector<Message> PadMessages(const Options& o, std::string& e) {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy window has no focus
        auto b = Make(o, e);
        if (!b) return {};
        EventQueue q;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "lumo test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            e = SDL_GetError();
            return {};
        }
        b->events->pump(q);  // the pad arrives and is opened
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        if (!pad) {
            e = "the backend did not open the pad";
            SDL_JoystickDetachVirtual(index);
            return {};
        }
        auto then = [&](auto change) {
            change();
            b->events->pump(q);
        };
        then([&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED); });
        then([&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED); });
        then([&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767); });
        then([&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0); });
        // Pulled out while a button is down: the game is told it went up.
        then([&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED); });
        then([&] { SDL_JoystickDetachVirtual(index); });
        return HeadlessKind::Drain(q);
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
        EXPECT_TRUE(m->message == WM_PAINT || m->message == WM_ACTIVATEAPP || m->message == WM_MOUSEMOVE) << m->message;
    }
}

// The main loop takes one message a frame: after a flood of moves the click must still act at
// once. The moves reach the queue as one, before the button, where the click happened.
TYPED_TEST(BackendContract, AClickAfterAFloodOfMovesActsWithinTwoFrames) {
    this->backend.reset();  // one backend at a time: SDL shuts its events down with the old one
    this->backend = TypeParam::MakeFlooded(this->options, this->error);
    ASSERT_TRUE(this->backend) << this->error;
    EventQueue q;
    this->backend->events->pump(q);
    std::vector<Message> got;
    while (auto m = q.get()) {
        if (m->message == WM_QUIT) break;
        if (m->message == WM_PAINT || m->message == WM_ACTIVATEAPP) continue;
        got.push_back(*m);
    }
    ASSERT_EQ(got.size(), 3u);  // frame 0 the move, frame 1 the press, frame 2 the release
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(LoWord(got[0].lParam), TypeParam::kLastMoveX);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(got[2].message, WM_LBUTTONUP);
    EXPECT_EQ(got[2].lParam, MakeLParam(3, 4));
}

TYPED_TEST(BackendContract, APadsButtonsAndStickArriveAsPadMessages) {
    this->backend.reset();
    std::vector<Message> got = TypeParam::PadMessages(this->options, this->error);
    ASSERT_TRUE(this->error.empty()) << this->error;
    std::vector<std::pair<PadButton, bool>> buttons;
    for (const Message& m : got) buttons.emplace_back(static_cast<PadButton>(m.wParam), m.lParam != 0);
    std::vector<std::pair<PadButton, bool>> want = {
        {PadButton::A, true}, {PadButton::A, false}, {PadButton::Right, true}, {PadButton::Right, false}};
    if (std::is_same_v<TypeParam, SdlDummyKind>) {
        want.emplace_back(PadButton::B, true);
        want.emplace_back(PadButton::B, false);
    }
    EXPECT_EQ(buttons, want);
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
