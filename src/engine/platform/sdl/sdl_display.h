// The real backend's window: the game's picture scaled into it, and presented only where it
// changed. Frames go through SDL's renderer on a hardware graphics device and into the window
// surface by rectangles on a software one (the choice can be forced); either way the window
// shows the same pixels, and a frame that changed nothing sends nothing.
#pragma once
#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/backend.h"
#include "engine/platform/present_path.h"
#include "engine/platform/shown_frame.h"
#include "engine/platform/window_memory.h"

namespace platform::sdl {

class SdlDisplay final : public Display {
public:
    explicit SdlDisplay(const Options& options) : m_options(options) {}
    ~SdlDisplay() override { destroy(); }

    bool create(std::string_view title, int w, int h) override;
    void destroy() override;
    bool exists() const override { return m_window != nullptr; }
    void set_title(std::string_view title) override;
    void set_client_size(int w, int h) override;
    void center() override;
    void show() override;
    bool set_fullscreen(bool on) override;
    bool is_fullscreen() const override { return m_fullscreen; }
    void minimize() override;
    void warp_cursor(int x, int y) override;
    void present(const Frame& frame) override;
    PixelFormat desktop_format() const override { return m_options.pixel_format; }
    int desktop_format_code() const override { return m_options.pixel_format_code; }
    void screen_size(int& w, int& h) const override;
    std::string driver_name() const override;
    bool set_scale_mode(std::optional<ScaleMode> mode) override;
    std::optional<ScaleMode> scale_mode() const override { return m_scale; }

    /// The sizes the picture is shown at now.
    Viewport viewport() const;
    SDL_Window* window() const { return m_window; }
    /// The path frames take (Renderer or Surface once the window exists).
    PresentPath path() const { return m_path; }
    /// The window lost what it showed (uncovered, resized): the next present draws all of it.
    void invalidate() { m_repaint = true; }
    /// The renderer lost what its textures held (a device reset): they are made again and take
    /// the whole frame at the next present.
    void lose_textures() { m_textures_lost = true, m_repaint = true; }
    /// Frames presented so far; the log's frame numbers read it, from any thread that logs.
    uint32_t presented() const { return m_presented.load(std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_presented{0};
    // Decides the path (the option, else LUMO_PRESENT, else the device) and makes the renderer
    // when it is the one; false when neither way can draw into the window.
    bool ChoosePath();
    bool MakeRenderer();
    void DropRenderer();
    void PresentByRenderer(const Frame& frame, const Rect& changed);
    void PresentToSurface(const Frame& frame, Rect changed, bool repaint);
    // The target of sharp scaling's first step in the renderer, made again when its size changes;
    // null (and smooth scaling, said once) where the renderer cannot draw into textures.
    SDL_Texture* Prescaled(int w, int h);
    // The surface path's frame in the window's format, and its sharp step, for scaled layouts.
    SDL_Surface* Staging(SDL_Surface*& keep, int w, int h, Uint32 format);

    const Options& m_options;
    SDL_Window* m_window = nullptr;
    PresentPath m_path = PresentPath::Auto;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    SDL_Texture* m_prescaled = nullptr;
    SDL_Surface* m_staging = nullptr;
    SDL_Surface* m_staging_sharp = nullptr;
    SDL_Surface* m_window_surface = nullptr;  // as last drawn into; SDL makes it again after a resize
    ShownFrame m_shown;
    ScaleLayout m_layout;  // of the last present
    bool m_repaint = true;
    bool m_textures_lost = false;
    bool m_picture_logged = false;
    bool m_linear_refused = false;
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

}  // namespace platform::sdl
