// How frames reach a real window: through SDL's accelerated renderer (a texture the graphics
// device draws, scaled, into the window), or into the window surface by rectangles, drawn by
// the processor. A software device (llvmpipe, softpipe, an X server without a graphics card
// such as Xvfb) does in the renderer what the surface does, plus a clear, a whole-frame copy
// and a swap each time, so there the surface is chosen; the picture is the same either way.
#pragma once
#include <optional>
#include <string_view>

namespace platform {

enum class PresentPath {
    Auto,      ///< the renderer on a hardware device, the window surface on a software one
    Renderer,  ///< SDL's renderer, whatever the device
    Surface,   ///< the window surface, updated by rectangles
};

/// "auto", "renderer" or "surface"; nothing for any other text.
std::optional<PresentPath> ParsePresentPath(std::string_view text);
const char* PresentPathName(PresentPath path);

/// Whether an OpenGL renderer string (GL_RENDERER) names a device that draws in software.
bool IsSoftwareRenderer(std::string_view gl_renderer);

}  // namespace platform
