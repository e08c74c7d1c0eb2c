// The real backend on SDL2.
#include "engine/platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/log.h"
#include "engine/platform/cp932.h"
#include "engine/platform/headless/headless_audio_device.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/platform/sdl/sdl_gamepad.h"
#include "engine/platform/sdl/sdl_keys.h"
#include "engine/platform/system_clock.h"
#include "engine/platform/window_memory.h"

namespace platform::sdl {
namespace {

Uint32 SdlFormatOf(PixelFormat f) {
    switch (f) {
    case PixelFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Rgb555: return SDL_PIXELFORMAT_RGB555;
    case PixelFormat::Rgb888: return SDL_PIXELFORMAT_BGR24;     // bytes blue, green, red
    case PixelFormat::Argb8888: return SDL_PIXELFORMAT_RGB888;  // 0x00RRGGBB, top byte ignored
    }
    return SDL_PIXELFORMAT_RGB888;
}

// Set by the event pump when the renderer lost what its textures held (a device reset, a mode
// switch of some drivers); the display then makes its texture again and sends the whole frame.
std::atomic<bool> g_textures_lost{false};

class SdlDisplay final : public Display {
public:
    explicit SdlDisplay(const Options& options) : m_options(options) {}
    ~SdlDisplay() override { destroy(); }

    bool create(std::string_view title, int w, int h) override {
        m_memory_file = WindowMemoryFile();
        m_memory = LoadWindowMemory(m_memory_file);
        m_scale = m_options.scale ? m_options.scale : m_memory.scale;
        const std::string utf8 = Cp932ToUtf8(title);
        m_window = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            LOG_ERROR("sdl", "cannot create the window: %s", SDL_GetError());
            return false;
        }
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer) {
            LOG_ERROR("sdl", "cannot create a renderer: %s", SDL_GetError());
            destroy();
            return false;
        }
        m_width = w, m_height = h;
        SDL_SetWindowMinimumSize(m_window, kMinWindowSide, kMinWindowSide);
        if (m_scale) {
            SDL_SetWindowResizable(m_window, SDL_TRUE);
            LOG_INFO("sdl", "scaling: %s, the window can be resized", ScaleModeName(*m_scale));
        }
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        return true;
    }

    void destroy() override {
        // The size is the player's, not the game's: it is kept outside the game's folder, and
        // only once the player has scaled the window at all.
        if (m_window && (m_scale || m_memory.scale)) {
            WindowMemory keep;
            keep.scale = m_scale;
            keep.width = m_windowed_w, keep.height = m_windowed_h;
            SaveWindowMemory(m_memory_file, keep);
        }
        if (m_prescaled) SDL_DestroyTexture(m_prescaled);
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        m_prescaled = nullptr, m_texture = nullptr, m_renderer = nullptr, m_window = nullptr;
    }
    bool exists() const override { return m_window != nullptr; }

    void set_title(std::string_view title) override {
        if (m_window) SDL_SetWindowTitle(m_window, Cp932ToUtf8(title).c_str());
    }
    void set_client_size(int w, int h) override {
        if (!m_window) return;
        // A scaled window comes back at the size the player left it.
        if (m_scale && m_memory.width > 0) w = m_memory.width, h = m_memory.height;
        SDL_SetWindowSize(m_window, w, h);
    }
    void center() override {
        if (m_window) SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    void show() override {
        if (!m_window) return;
        SDL_ShowWindow(m_window);
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        LOG_INFO("sdl", "window shown, client area %d x %d", w, h);
    }
    bool set_fullscreen(bool on) override {
        if (!m_window) return false;
        if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            LOG_WARN("sdl", "cannot switch full screen %s: %s", on ? "on" : "off", SDL_GetError());
            return false;
        }
        m_fullscreen = on;
        return true;
    }
    bool is_fullscreen() const override { return m_fullscreen; }
    void minimize() override {
        if (m_window) SDL_MinimizeWindow(m_window);
    }
    void warp_cursor(int x, int y) override {
        if (!m_window) return;
        int wx = x, wy = y;
        FrameToWindow(viewport(), x, y, wx, wy);
        SDL_WarpMouseInWindow(m_window, wx, wy);
    }
    PixelFormat desktop_format() const override { return m_options.pixel_format; }
    int desktop_format_code() const override { return m_options.pixel_format_code; }
    void screen_size(int& w, int& h) const override {
        SDL_DisplayMode mode;
        const int index = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
            w = mode.w, h = mode.h;
        } else {
            w = 800, h = 600;
        }
    }
    std::string driver_name() const override {
        const char* d = SDL_GetCurrentVideoDriver();
        return d ? d : "none";
    }

    bool set_scale_mode(std::optional<ScaleMode> mode) override {
        if (!m_window) return false;
        m_scale = mode;
        SDL_SetWindowResizable(m_window, mode ? SDL_TRUE : SDL_FALSE);
        // Without a mode the window is the game's own size again.
        if (!mode && !m_fullscreen) SDL_SetWindowSize(m_window, m_width, m_height);
        LOG_INFO("sdl", "scaling: %s", mode ? ScaleModeName(*mode) : "off, the window at the game's own size");
        return true;
    }
    std::optional<ScaleMode> scale_mode() const override { return m_scale; }

    /// The sizes the picture is shown at now.
    Viewport viewport() const {
        Viewport v;
        v.frame_width = m_width, v.frame_height = m_height;
        // Without a mode the picture is smoothed to fit: the game's window is its own size, and
        // full screen is what it always was.
        v.mode = m_scale.value_or(ScaleMode::Smooth);
        if (m_window) SDL_GetWindowSize(m_window, &v.window_width, &v.window_height);
        if (m_renderer && SDL_GetRendererOutputSize(m_renderer, &v.drawable_width, &v.drawable_height) != 0)
            v.drawable_width = v.window_width, v.drawable_height = v.window_height;
        return v;
    }

    void present(const Frame& frame) override {
        if (!m_renderer) return;
        if (g_textures_lost.exchange(false) && m_texture) {
            SDL_DestroyTexture(m_texture);
            m_texture = nullptr;
        }
        if (!m_texture || frame.format != m_texture_format || frame.width != m_tex_w || frame.height != m_tex_h) {
            if (m_texture) SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, SdlFormatOf(frame.format), SDL_TEXTUREACCESS_STREAMING,
                                          frame.width, frame.height);
            if (!m_texture) {
                LOG_ERROR("sdl", "cannot create the frame texture: %s", SDL_GetError());
                return;
            }
            m_texture_format = frame.format, m_tex_w = frame.width, m_tex_h = frame.height;
            // A new texture holds nothing yet: take the whole frame once.
            SDL_UpdateTexture(m_texture, nullptr, frame.pixels, frame.pitch);
        } else if (!frame.dirty.empty()) {
            const Rect& d = frame.dirty;
            SDL_Rect r{d.left, d.top, d.right - d.left, d.bottom - d.top};
            const uint8_t* start =
                frame.pixels + static_cast<ptrdiff_t>(d.top) * frame.pitch + d.left * BytesPerPixel(frame.format);
            SDL_UpdateTexture(m_texture, &r, start, frame.pitch);
        }
        Viewport v = viewport();
        v.frame_width = frame.width, v.frame_height = frame.height;
        if (!m_fullscreen) m_windowed_w = v.window_width, m_windowed_h = v.window_height;
        const ScaleLayout l = LayoutFrame(v);
        const SDL_Rect to{l.x, l.y, l.width, l.height};
        SDL_RenderClear(m_renderer);
        SDL_Texture* prescaled =
            l.prescale > 1 ? Prescaled(frame.width * l.prescale, frame.height * l.prescale) : nullptr;
        if (prescaled) {
            // Sharp: whole blocks first, then only the last fraction is smoothed.
            SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(m_renderer, prescaled);
            SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
            SDL_SetRenderTarget(m_renderer, nullptr);
            SDL_RenderCopy(m_renderer, prescaled, nullptr, &to);
        } else {
            const bool nearest = l.filter == Filter::Nearest && l.prescale == 1;
            SDL_SetTextureScaleMode(m_texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_RenderCopy(m_renderer, m_texture, nullptr, &to);
        }
        SDL_RenderPresent(m_renderer);
    }

    SDL_Window* window() const { return m_window; }

private:
    // The target of sharp scaling's first step, made again when its size changes; null (and
    // smooth scaling, said once) where the renderer cannot draw into textures.
    SDL_Texture* Prescaled(int w, int h) {
        if (m_prescaled && m_pre_w == w && m_pre_h == h) return m_prescaled;
        if (m_prescaled) SDL_DestroyTexture(m_prescaled);
        m_prescaled = nullptr;
        if (!SDL_RenderTargetSupported(m_renderer)) {
            if (!m_prescale_refused) LOG_WARN("sdl", "the renderer cannot draw into textures: sharp scaling is smooth");
            m_prescale_refused = true;
            return nullptr;
        }
        m_prescaled = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!m_prescaled) {
            if (!m_prescale_refused) LOG_WARN("sdl", "cannot make the sharp scaling's texture: %s", SDL_GetError());
            m_prescale_refused = true;
            return nullptr;
        }
        SDL_SetTextureScaleMode(m_prescaled, SDL_ScaleModeLinear);
        m_pre_w = w, m_pre_h = h;
        return m_prescaled;
    }

    const Options& m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_Texture* m_prescaled = nullptr;
    PixelFormat m_texture_format = PixelFormat::Argb8888;
    int m_tex_w = 0, m_tex_h = 0;
    int m_pre_w = 0, m_pre_h = 0;
    bool m_prescale_refused = false;
    int m_width = 0, m_height = 0;
    bool m_fullscreen = false;
    std::optional<ScaleMode> m_scale;
    std::filesystem::path m_memory_file;
    WindowMemory m_memory;
    int m_windowed_w = 0, m_windowed_h = 0;  // the window's size when it last showed a frame
};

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
    explicit SdlEvents(const SdlDisplay& display) : m_display(display) {}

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
                case SDL_WINDOWEVENT_EXPOSED: q.post(WM_PAINT, 0, 0); break;
                default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                g_textures_lost = true;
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

    const SdlDisplay& m_display;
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

std::unique_ptr<Backend> CreateSdlBackend(const Options& options, std::string& error) {
    const bool driver_chosen = !Empty(std::getenv("SDL_VIDEO_DRIVER"));
    if (!driver_chosen && Empty(std::getenv("DISPLAY")) && Empty(std::getenv("WAYLAND_DISPLAY"))) {
        error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); to run without a window use --headless";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
    const SdlDisplay* display_ref = display.get();
    backend->dialogs = std::make_unique<SdlDialogs>(*display);
    backend->display = std::move(display);
    backend->events = std::make_unique<SdlEvents>(*display_ref);
    // No sound server (as on a build machine): the game runs on, silent; the device said why.
    backend->audio = OpenSdlAudioDevice();
    if (!backend->audio) backend->audio = MakeSilentAudioDevice(*backend->clock);
    return backend;
}

}  // namespace platform::sdl
