// The real backend on SDL2.
#include "engine/platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/platform/sdl/sdl_display.h"
#include "engine/platform/sdl/sdl_gamepad.h"
#include "engine/platform/sdl/sdl_keys.h"
#include "engine/platform/system_clock.h"

namespace platform::sdl {
namespace {

WPARAM MouseKeys() {
    const Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    const SDL_Keymod mod = SDL_GetModState();
    WPARAM w = 0;
    if (b & SDL_BUTTON_LMASK) w |= MK_LBUTTON;
    if (b & SDL_BUTTON_RMASK) w |= MK_RBUTTON;
    if (b & SDL_BUTTON_MMASK) w |= MK_MBUTTON;
    if (mod & KMOD_SHIFT) w |= MK_SHIFT;
    if (mod & KMOD_CTRL) w |= MK_CONTROL;
    return w;
}

class SdlEvents final : public EventSource {
public:
    explicit SdlEvents(SdlDisplay& display) : m_display(display) {}

    void pump(EventQueue& q) override {
        SDL_Event e;
        bool closed = false;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_MOUSEMOTION: q.post(WM_MOUSEMOVE, MouseKeys(), FramePosition(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                uint32_t msg = 0;
                if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                else if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                else if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                if (msg) q.post(msg, MouseKeys(), FramePosition(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEWHEEL: {
                int y = e.wheel.y;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                if (y == 0) break;
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                const int delta = y * WHEEL_DELTA;
                q.post(WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | MouseKeys(),
                       FramePosition(mx, my));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
                    q.post(WM_SYSCOMMAND, SC_CLOSE, 0);
                    break;
                }
                const uint32_t vk = VirtualKeyOf(e.key.keysym.sym);
                if (!vk) break;
                // Bit 30 of lParam: the key was already down (auto-repeat); bits 30 and 31 on release.
                LPARAM lp = 1;
                if (down && e.key.repeat) lp |= LPARAM(1) << 30;
                if (!down) lp = static_cast<LPARAM>(0xC0000001u);
                q.post(down ? WM_KEYDOWN : WM_KEYUP, vk, lp);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed = true;
                    q.post(WM_SYSCOMMAND, SC_CLOSE, 0);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: q.post(WM_ACTIVATEAPP, 1, 0); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: q.post(WM_ACTIVATEAPP, 0, 0); break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The window lost what it showed: the paint draws all of it again, even
                    // though the picture itself did not change.
                    m_display.invalidate();
                    q.post(WM_PAINT, 0, 0);
                    break;
                default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                m_display.lose_textures();
                q.post(WM_DISPLAYCHANGE, 0, 0);
                break;
            case SDL_QUIT:
                // The last window's close box also sends this, after its own close event. Alone it
                // comes from a signal (Ctrl+C, the session ending): the game ends at once, as it did
                // when the system shut down, without asking; its settings are still written.
                if (!closed) q.post_quit(0);
                break;
            default: m_pads.handle(e, q); break;
            }
        }
    }

private:
    // Pointer positions are the picture's pixels in every scaling mode. On the bars around a
    // scaled picture they lie outside it, as positions outside the window did for the game, so
    // a click there hits no button and no choice.
    LPARAM FramePosition(int x, int y) const {
        const FramePoint p = WindowToFrame(m_display.viewport(), x, y);
        return MakeLParam(p.x, p.y);
    }

    SdlDisplay& m_display;
    SdlGamepads m_pads;
};

class SdlDialogs final : public Dialogs {
public:
    explicit SdlDialogs(const SdlDisplay& display) : m_display(display) {}

    int message_box(std::string_view text, std::string_view caption, uint32_t flags) override {
        const std::string t = Cp932ToUtf8(text), c = Cp932ToUtf8(caption);
        SDL_MessageBoxButtonData buttons[3];
        int n = 0;
        const uint32_t kind = flags & 0x0F;
        auto add = [&](int id, const char* label, Uint32 f) { buttons[n++] = {f, id, label}; };
        // Buttons are listed right to left by some drivers; the flags keep Return and Esc right.
        if (kind == MB_YESNO || kind == MB_YESNOCANCEL) {
            add(IDYES, "はい", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
            add(IDNO, "いいえ", kind == MB_YESNO ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
            if (kind == MB_YESNOCANCEL) add(IDCANCEL, "キャンセル", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        } else if (kind == MB_OKCANCEL) {
            add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
            add(IDCANCEL, "キャンセル", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        } else {
            add(IDOK, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        }
        const uint32_t icon = flags & 0xF0;
        SDL_MessageBoxData data{};
        data.flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                     : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
        data.window = m_display.window();
        data.title = c.c_str();
        data.message = t.c_str();
        data.numbuttons = n;
        data.buttons = buttons;
        int answer = 0;
        if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0) {
            answer = DefaultAnswer(flags);
            std::fprintf(stderr, "lumo: message box [%s] %s (no dialog could be shown: %s)\n", c.c_str(), t.c_str(),
                         SDL_GetError());
        }
        return answer;
    }

    bool set_clipboard_text(std::string_view text) override {
        return SDL_SetClipboardText(Cp932ToUtf8(text).c_str()) == 0;
    }

private:
    const SdlDisplay& m_display;
};

class SdlBackend final : public Backend {
public:
    uint32_t frames_shown() const override {
        return display ? static_cast<const SdlDisplay*>(display.get())->presented() : 0;
    }
    ~SdlBackend() override {
        audio.reset();
        dialogs.reset();
        events.reset();
        display.reset();
        timers.reset();
        SDL_Quit();
    }
};

bool Empty(const char* v) { return !v || !*v; }

}  // namespace

void SkipComposeTable() {
    // Parsing the locale's table of compose sequences is a good part of opening the display.
    if (std::getenv("XCOMPOSEFILE") == nullptr) setenv("XCOMPOSEFILE", "/dev/null", 0);
}

std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error) {
    const bool driver_chosen = !Empty(std::getenv("SDL_VIDEO_DRIVER"));
    if (!driver_chosen && Empty(std::getenv("DISPLAY")) && Empty(std::getenv("WAYLAND_DISPLAY"))) {
        error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); to run without a window use --headless";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window surface is the X server's own shared image, never a texture of an OpenGL
    // context that SDL would make for it (on llvmpipe that costs what the surface saves).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError() + "; to run without a window use --headless";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (!driver_chosen && (name == "offscreen" || name == "dummy" || name.empty())) {
        SDL_Quit();
        error = "no display found (SDL could only start its invisible '" + name +
                "' video driver); to run without a window use --headless";
        return nullptr;
    }
    LOG_INFO("sdl", "video driver: %s", name.c_str());
    // Pads are the player's extra: without SDL's game controller support the game runs without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) LOG_WARN("sdl", "no game pads: %s", SDL_GetError());
    auto backend = std::make_unique<SdlBackend>();
    backend->name = "sdl";
    backend->clock = std::make_unique<SystemClock>();
    backend->timers = std::make_unique<TimerThread>(*backend->clock);
    auto display = std::make_unique<SdlDisplay>(options);
    SdlDisplay* display_ref = display.get();
    backend->dialogs = std::make_unique<SdlDialogs>(*display);
    backend->display = std::move(display);
    backend->events = std::make_unique<SdlEvents>(*display_ref);
    // No sound server (as on a build machine): the game runs on, silent; the device said why.
    backend->audio = OpenSdlAudioDevice();
    if (!backend->audio) backend->audio = MakeSilentAudioDevice(*backend->clock);
    return backend;
}

}  // namespace platform::sdl
