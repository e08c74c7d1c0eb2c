// The real backend's window and its two paths to the screen.
#include "engine/platform/sdl/sdl_display.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/log.h"
#include "engine/platform/cp932.h"

namespace platform::sdl {
namespace {

// SDL names its packed formats by the bits of a word and its 24-bit ones by byte order, so two
// names look swapped against ours. Textures, staging copies and conversions all take their source
// format from here; a wrong pair would exchange red and blue.
Uint32 SdlFormatOf(PixelFormat f) {
    switch (f) {
    case PixelFormat::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelFormat::Rgb555: return SDL_PIXELFORMAT_RGB555;
    case PixelFormat::Rgb888: return SDL_PIXELFORMAT_BGR24;     // bytes blue, green, red
    case PixelFormat::Argb8888: return SDL_PIXELFORMAT_RGB888;  // 0x00RRGGBB, top byte ignored
    }
    return SDL_PIXELFORMAT_RGB888;
}

// Compares prescale and filter too, because a mode change can leave the rectangle alone. An 800 x
// 600 frame in a 2000 x 1500 drawable fills it in both sharp and smooth mode, but with prescale 2
// in the first and 1 in the second, so it must be drawn again.
bool SameLayout(const ScaleLayout& a, const ScaleLayout& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.prescale == b.prescale &&
           a.filter == b.filter;
}

// A graphics device the kernel knows: a DRM node, or NVIDIA's own. Without one every OpenGL
// context is drawn in software, so the renderer is not worth its start (a tenth of a second and
// some 80 MB for llvmpipe) just to learn that.
bool GraphicsDevicePresent() {
    std::error_code ec;
    // With ec, a missing /dev/dri gives an empty range rather than an exception, and the NVIDIA
    // node is still tried. The names are matched by prefix: renderD128 and card0 count, a
    // subfolder such as by-path does not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", ec);
}

// The device behind an OpenGL renderer, which is current on this thread once it exists.
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up through SDL, so the program need not link to OpenGL itself. If the function or its
    // answer is missing the name is empty, which IsSoftwareRenderer does not match: an unknown
    // device counts as hardware.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01) : nullptr;  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Copies rectangle r of the frame into `to` at (x, y), converted to its format.
void CopyInto(const Frame& frame, const Rect& r, SDL_Surface* to, int x, int y) {
    // SDL_ConvertPixels sees only addresses and pitches and clips nothing, so the caller must pass
    // a rectangle that lies inside the frame and fits into `to` at (x, y). A surface that needs
    // locking must be locked already.
    if (r.empty()) return;
    const uint8_t* from = frame.pixels + static_cast<ptrdiff_t>(r.top) * frame.pitch +
                          static_cast<ptrdiff_t>(r.left) * BytesPerPixel(frame.format);
    auto* at = static_cast<uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch +
               static_cast<ptrdiff_t>(x) * to->format->BytesPerPixel;
    SDL_ConvertPixels(r.right - r.left, r.bottom - r.top, SdlFormatOf(frame.format), from, frame.pitch,
                      to->format->format, at, to->pitch);
}

}  // namespace

bool SdlDisplay::create(std::string_view title, int w, int h) {
    m_memory_file = WindowMemoryFile();
    m_memory = LoadWindowMemory(m_memory_file);
    // A mode given in the options wins over the one remembered from the last run; with neither,
    // the window keeps the game's own size and cannot be resized.
    m_scale = m_options.scale ? m_options.scale : m_memory.scale;
    const std::string utf8 = Cp932ToUtf8(title);
    m_window = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        LOG_ERROR("sdl", "cannot create the window: %s", SDL_GetError());
        return false;
    }
    // The game's own size, which later window resizes do not touch: viewport maps the pointer with
    // it, and set_scale_mode goes back to it when scaling is switched off.
    m_width = w, m_height = h;
    if (!ChoosePath()) {
        destroy();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kMinWindowSide, kMinWindowSide);
    if (m_scale) {
        SDL_SetWindowResizable(m_window, SDL_TRUE);
        LOG_INFO("sdl", "scaling: %s, the window can be resized", ScaleModeName(*m_scale));
    }
    return true;
}

// The option comes first, then LUMO_PRESENT, then auto. Auto keeps the renderer only on a hardware
// device and otherwise turns to the surface; a window without a surface ends at the renderer after
// all, even a software one. `why` only carries the reason into the log.
bool SdlDisplay::ChoosePath() {
    PresentPath wanted = m_options.present.value_or(PresentPath::Auto);
    if (!m_options.present) {
        const char* env = std::getenv("LUMO_PRESENT");
        if (env && *env) {
            if (auto p = ParsePresentPath(env)) wanted = *p;
            else LOG_WARN("sdl", "LUMO_PRESENT=%s is none of auto, renderer and surface: auto", env);
        }
    }
    std::string why = "asked for";
    if (wanted == PresentPath::Auto) {
        if (!GraphicsDevicePresent()) {
            why = "no graphics device found";
        } else if (MakeRenderer()) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(m_renderer, &info);
            // The six letters also match SDL's "opengles" drivers. For other drivers there is no
            // GL string to ask for, so the name stays empty and the accelerated flag alone
            // decides.
            const std::string device = std::strncmp(info.name, "opengl", 6) == 0 ? GlRendererName() : "";
            if (!(info.flags & SDL_RENDERER_ACCELERATED)) {
                why = "SDL's renderer draws in software";
            } else if (IsSoftwareRenderer(device)) {
                why = "software device: " + device;
            } else {
                m_path = PresentPath::Renderer;
                LOG_INFO("sdl", "frames go through SDL's renderer (%s%s%s)", info.name, device.empty() ? "" : ": ",
                         device.c_str());
                return true;
            }
            // SDL does not allow a window's surface to be used together with a renderer on the
            // same window, so the trial renderer must be gone before SDL_GetWindowSurface is
            // called below.
            DropRenderer();
        }
        wanted = PresentPath::Surface;
    }
    if (wanted == PresentPath::Surface) {
        if (SDL_GetWindowSurface(m_window)) {
            m_path = PresentPath::Surface;
            LOG_INFO("sdl", "frames go to the window surface by rectangles (%s)", why.c_str());
            return true;
        }
        // Some video drivers (Wayland in SDL 2.26) have no window surface of their own.
        LOG_WARN("sdl", "the window has no surface to draw into (%s): frames go through SDL's renderer",
                 SDL_GetError());
    }
    if (!m_renderer && !MakeRenderer()) return false;
    m_path = PresentPath::Renderer;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    LOG_INFO("sdl", "frames go through SDL's renderer (%s)", info.name);
    return true;
}

bool SdlDisplay::MakeRenderer() {
    // Tried from best to plainest: accelerated with render targets, which sharp scaling needs for
    // its intermediate texture, then accelerated without them, then software. After a failure
    // m_renderer is null, which the callers and PresentByRenderer test.
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        LOG_ERROR("sdl", "cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    // The draw colour stays set on the renderer, so each later SDL_RenderClear paints the bars
    // black without setting it again.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    return true;
}

void SdlDisplay::DropRenderer() {
    // Textures go before their renderer: SDL_DestroyRenderer frees the textures that are left, and
    // destroying them afterwards would touch freed memory. The pointers are cleared, so calling
    // this twice does no harm and the next present makes new textures.
    if (m_prescaled) SDL_DestroyTexture(m_prescaled);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_prescaled = nullptr, m_texture = nullptr, m_renderer = nullptr;
}

void SdlDisplay::destroy() {
    // The size is the player's, not the game's: it is kept outside the game's folder, and
    // only once the player has scaled the window at all.
    if (m_window && (m_scale || m_memory.scale)) {
        // The size kept is the last one present saw outside full screen, not the window's current
        // size, so quitting from full screen does not store the screen's size.
        WindowMemory keep;
        keep.scale = m_scale;
        keep.width = m_windowed_w, keep.height = m_windowed_h;
        SaveWindowMemory(m_memory_file, keep);
    }
    DropRenderer();
    for (SDL_Surface** s : {&m_staging, &m_staging_sharp}) {
        if (*s) SDL_FreeSurface(*s);
        *s = nullptr;
    }
    // The window goes after the renderer that draws into it. Its surface belongs to SDL and goes
    // with it, so that pointer is only cleared, unlike the staging surfaces, which are owned here.
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr, m_window_surface = nullptr;
    m_shown.forget();
    m_repaint = true;
}

void SdlDisplay::set_title(std::string_view title) {
    if (m_window) SDL_SetWindowTitle(m_window, Cp932ToUtf8(title).c_str());
}

void SdlDisplay::set_client_size(int w, int h) {
    if (!m_window) return;
    // A scaled window comes back at the size the player left it.
    if (m_scale && m_memory.width > 0) w = m_memory.width, h = m_memory.height;
    // Only the window changes size: m_width and m_height stay, so the picture is scaled into the
    // new size. A remembered width of 0 means there is no stored size, and the caller's w and h
    // are used.
    SDL_SetWindowSize(m_window, w, h);
}

void SdlDisplay::center() {
    if (m_window) SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlDisplay::show() {
    if (!m_window) return;
    SDL_ShowWindow(m_window);
    m_repaint = true;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    LOG_INFO("sdl", "window shown, client area %d x %d", w, h);
}

bool SdlDisplay::set_fullscreen(bool on) {
    if (!m_window) return false;
    // The desktop variant keeps the screen's resolution and stretches the window over it, so
    // LayoutFrame scales the picture and adds the bars. m_fullscreen changes only after success,
    // since present relies on it to tell which window sizes to remember.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LOG_WARN("sdl", "cannot switch full screen %s: %s", on ? "on" : "off", SDL_GetError());
        return false;
    }
    m_fullscreen = on;
    m_repaint = true;
    return true;
}

void SdlDisplay::minimize() {
    if (m_window) SDL_MinimizeWindow(m_window);
}

void SdlDisplay::warp_cursor(int x, int y) {
    if (!m_window) return;
    int wx = x, wy = y;
    // x and y are frame pixels, SDL wants window points. With an 800 x 600 frame in a 1600 x 1200
    // window, frame x 100 has its centre at 201 and goes to point 200, which WindowToFrame maps
    // back to 100.
    FrameToWindow(viewport(), x, y, wx, wy);
    SDL_WarpMouseInWindow(m_window, wx, wy);
}

void SdlDisplay::screen_size(int& w, int& h) const {
    SDL_DisplayMode mode;
    // Asks for the screen the window is on; without a window, or when SDL cannot tell (a negative
    // index), the first one. If that query fails too, the answer is 800 x 600, so w and h are
    // always set.
    const int index = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
        w = mode.w, h = mode.h;
    } else {
        w = 800, h = 600;
    }
}

std::string SdlDisplay::driver_name() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

bool SdlDisplay::set_scale_mode(std::optional<ScaleMode> mode) {
    if (!m_window) return false;
    m_scale = mode;
    m_repaint = true;
    SDL_SetWindowResizable(m_window, mode ? SDL_TRUE : SDL_FALSE);
    // Without a mode the window is the game's own size again.
    if (!mode && !m_fullscreen) SDL_SetWindowSize(m_window, m_width, m_height);
    LOG_INFO("sdl", "scaling: %s", mode ? ScaleModeName(*mode) : "off, the window at the game's own size");
    return true;
}

Viewport SdlDisplay::viewport() const {
    Viewport v;
    v.frame_width = m_width, v.frame_height = m_height;
    // Without a mode the picture is smoothed to fit: the game's window is its own size, and
    // full screen is what it always was.
    v.mode = m_scale.value_or(ScaleMode::Smooth);
    if (!m_window) return v;
    SDL_GetWindowSize(m_window, &v.window_width, &v.window_height);
    // The drawable is measured in pixels, the window in points: on a high-density display an 800 x
    // 600 window may have 1600 x 1200 pixels. The path in use is asked for its own size; if the
    // renderer cannot tell, one point is taken as one pixel.
    if (m_renderer) {
        if (SDL_GetRendererOutputSize(m_renderer, &v.drawable_width, &v.drawable_height) != 0)
            v.drawable_width = v.window_width, v.drawable_height = v.window_height;
    } else {
        SDL_GetWindowSizeInPixels(m_window, &v.drawable_width, &v.drawable_height);
    }
    return v;
}

void SdlDisplay::present(const Frame& frame) {
    // Counted before any early return, so frames_shown also includes frames that changed nothing
    // or came while there was no window.
    ++m_presented;
    if (!m_window) return;
    const Rect changed = m_shown.take(frame);
    Viewport v = viewport();
    // The layout follows the size of the frame at hand, which need not be the size the window was
    // created with.
    v.frame_width = frame.width, v.frame_height = frame.height;
    if (!m_fullscreen) m_windowed_w = v.window_width, m_windowed_h = v.window_height;
    const ScaleLayout layout = LayoutFrame(v);
    // A resize or a new mode shows up as a different layout; m_repaint covers the cases where the
    // layout is the same but the window's contents are not, such as a window just shown.
    const bool repaint = m_repaint || !SameLayout(layout, m_layout);
    // The window shows this picture already: nothing to copy, draw or swap.
    if (changed.empty() && !repaint) return;
    // Stored before drawing, because both paths read the rectangle, prescale and filter from
    // m_layout.
    m_layout = layout;
    m_repaint = false;
    if (m_path == PresentPath::Surface) PresentToSurface(frame, changed, repaint);
    else PresentByRenderer(frame, changed);
    // The first picture on the screen, for whoever measures how long the start takes.
    if (!m_picture_logged && m_shown.any_colour(changed)) {
        m_picture_logged = true;
        LOG_INFO("sdl", "first picture shown");
    }
}

void SdlDisplay::PresentByRenderer(const Frame& frame, const Rect& changed) {
    if (!m_renderer) return;
    // Dropping the texture here, before the test below, makes that test build a new one and upload
    // the whole frame; a partial update would leave the rest of a lost texture undefined.
    if (m_textures_lost && m_texture) {
        SDL_DestroyTexture(m_texture);
        m_texture = nullptr;
    }
    m_textures_lost = false;
    if (!m_texture || frame.format != m_texture_format || frame.width != m_tex_w || frame.height != m_tex_h) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SdlFormatOf(frame.format), SDL_TEXTUREACCESS_STREAMING, frame.width,
                                      frame.height);
        if (!m_texture) {
            LOG_ERROR("sdl", "cannot create the frame texture: %s", SDL_GetError());
            // This frame did not reach the screen, so the record of what is shown must not count
            // it.
            m_shown.forget();
            return;
        }
        m_texture_format = frame.format, m_tex_w = frame.width, m_tex_h = frame.height;
        // A new texture holds nothing yet: take the whole frame once.
        SDL_UpdateTexture(m_texture, nullptr, frame.pixels, frame.pitch);
    } else if (!changed.empty()) {
        const SDL_Rect r{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
        // SDL wants the address of the rectangle's first pixel but the pitch of the full frame.
        // For a 565 frame with pitch 1600, left 10 and top 20 give 20 * 1600 + 10 * 2 = 32020
        // bytes.
        const uint8_t* start = frame.pixels + static_cast<ptrdiff_t>(changed.top) * frame.pitch +
                               changed.left * BytesPerPixel(frame.format);
        SDL_UpdateTexture(m_texture, &r, start, frame.pitch);
    }
    const ScaleLayout& l = m_layout;
    const SDL_Rect to{l.x, l.y, l.width, l.height};
    // After a present the back buffer's contents are undefined, so the bars and the whole picture
    // are drawn again however small the change; `changed` only saves upload.
    SDL_RenderClear(m_renderer);
    // For example, an 800 x 600 frame in a 1920 x 1440 drawable has prescale 2: it becomes 1600 x
    // 1200 in blocks, and only the remaining factor of 1.2 is smoothed.
    SDL_Texture* prescaled = l.prescale > 1 ? Prescaled(frame.width * l.prescale, frame.height * l.prescale) : nullptr;
    if (prescaled) {
        // Sharp: whole blocks first, then only the last fraction is smoothed.
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(m_renderer, prescaled);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        // Back to the window before the second copy; otherwise the enlarged picture would be drawn
        // into its own texture and never reach the screen.
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderCopy(m_renderer, prescaled, nullptr, &to);
    } else {
        // A sharp layout whose intermediate texture could not be made also lands here; its filter
        // is linear, so it is smoothed in one step.
        const bool nearest = l.filter == Filter::Nearest && l.prescale == 1;
        SDL_SetTextureScaleMode(m_texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &to);
    }
    SDL_RenderPresent(m_renderer);
}

void SdlDisplay::PresentToSurface(const Frame& frame, Rect changed, bool repaint) {
    // Fetched anew for each frame, because a resize invalidates the old surface. If there is none,
    // the switch to the renderer is lasting: m_path changes, the layout is worked out again for
    // the renderer's drawable, and the whole frame is handed over.
    SDL_Surface* s = SDL_GetWindowSurface(m_window);
    if (!s) {
        LOG_WARN("sdl", "the window surface is gone (%s): frames go through SDL's renderer", SDL_GetError());
        m_path = PresentPath::Renderer;
        if (!MakeRenderer()) return;
        m_layout = LayoutFrame(viewport());
        PresentByRenderer(frame, {0, 0, frame.width, frame.height});
        return;
    }
    const ScaleLayout& l = m_layout;
    // After a resize SDL makes the surface anew, empty.
    if (s != m_window_surface) repaint = true;
    m_window_surface = s;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    const Rect whole{0, 0, frame.width, frame.height};
    if (repaint) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));  // the bars, as the renderer clears
        changed = whole;
    }
    // Starts as the whole surface, which a repaint needs because the bars were filled as well;
    // without a repaint it is narrowed below to what was drawn.
    SDL_Rect update{0, 0, s->w, s->h};
    // Decided by size, not by mode. In a 1000 x 700 drawable, integer mode puts an 800 x 600 frame
    // at (100, 50) unscaled, so a change at (10, 20) is copied to (110, 70).
    if (l.width == frame.width && l.height == frame.height) {
        // One to one: the changed pixels go straight to their place.
        CopyInto(frame, changed, s, l.x + changed.left, l.y + changed.top);
        if (!repaint)
            update = {l.x + changed.left, l.y + changed.top, changed.right - changed.left,
                      changed.bottom - changed.top};
    } else if (SDL_Surface* staging = Staging(m_staging, frame.width, frame.height, s->format->format)) {
        // Scaled: the frame is kept whole in the window's format and the picture drawn again,
        // since a smoothed pixel takes from its neighbours.
        CopyInto(frame, repaint ? whole : changed, staging, repaint ? 0 : changed.left, repaint ? 0 : changed.top);
        SDL_Rect to{l.x, l.y, l.width, l.height};
        SDL_Surface* from = staging;
        if (l.prescale > 1) {
            if (SDL_Surface* sharp =
                    Staging(m_staging_sharp, frame.width * l.prescale, frame.height * l.prescale, s->format->format)) {
                // This stretch repeats pixels and needs both surfaces in one format, which is why
                // the staging copies use the window's. If the enlarged surface could not be made,
                // `from` stays the plain copy and the picture is smoothed in one step.
                SDL_SoftStretch(staging, nullptr, sharp, nullptr);
                from = sharp;
            }
        }
        const bool nearest = l.filter == Filter::Nearest && l.prescale == 1;
        // SDL's linear stretch works on 32-bit surfaces only, so a 16-bit window refuses it and
        // the block stretch below takes over. The refusal is logged once, not for each frame.
        if (nearest || SDL_SoftStretchLinear(from, nullptr, s, &to) != 0) {
            if (!nearest && !m_linear_refused) {
                m_linear_refused = true;
                LOG_WARN("sdl", "the window surface cannot be smoothed into (%s): the picture is scaled by blocks",
                         SDL_GetError());
            }
            SDL_SoftStretch(from, nullptr, s, &to);
        }
        if (!repaint) update = to;
    }
    // Unlocked only after the last pixel is written and before the surface is handed to the
    // window.
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_UpdateWindowSurfaceRects(m_window, &update, 1);
}

// `keep` is the member that owns the surface: it is reused while size and format match, and
// otherwise freed and replaced. On failure it is null, which the callers test, and the next frame
// tries again.
SDL_Surface* SdlDisplay::Staging(SDL_Surface*& keep, int w, int h, Uint32 format) {
    if (keep && keep->w == w && keep->h == h && keep->format->format == format) return keep;
    if (keep) SDL_FreeSurface(keep);
    keep = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
    if (!keep) LOG_WARN("sdl", "cannot make a %d x %d surface for the scaled picture: %s", w, h, SDL_GetError());
    return keep;
}

SDL_Texture* SdlDisplay::Prescaled(int w, int h) {
    if (m_prescaled && m_pre_w == w && m_pre_h == h) return m_prescaled;
    if (m_prescaled) SDL_DestroyTexture(m_prescaled);
    // Cleared at once, so that neither failure below leaves a pointer to the destroyed texture for
    // the next call or for DropRenderer.
    m_prescaled = nullptr;
    if (!SDL_RenderTargetSupported(m_renderer)) {
        if (!m_prescale_refused) LOG_WARN("sdl", "the renderer cannot draw into textures: sharp scaling is smooth");
        // Only silences repeated warnings; the attempt itself is made again on later frames.
        m_prescale_refused = true;
        return nullptr;
    }
    m_prescaled = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!m_prescaled) {
        if (!m_prescale_refused) LOG_WARN("sdl", "cannot make the sharp scaling's texture: %s", SDL_GetError());
        m_prescale_refused = true;
        return nullptr;
    }
    // Set once at creation, since this texture is only ever the source of the last, smoothed step;
    // the frame texture's mode is set for each draw because it serves both kinds of step.
    SDL_SetTextureScaleMode(m_prescaled, SDL_ScaleModeLinear);
    m_pre_w = w, m_pre_h = h;
    return m_prescaled;
}

}  // namespace platform::sdl
