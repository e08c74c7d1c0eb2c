// The ways to a real window, by name, and the software devices known by theirs.
#include "engine/platform/present_path.h"

namespace platform {

std::optional<PresentPath> ParsePresentPath(std::string_view text) {
    if (text == "auto") return PresentPath::Auto;
    if (text == "renderer") return PresentPath::Renderer;
    if (text == "surface") return PresentPath::Surface;
    return std::nullopt;
}

const char* PresentPathName(PresentPath path) {
    switch (path) {
    case PresentPath::Auto: return "auto";
    case PresentPath::Renderer: return "renderer";
    case PresentPath::Surface: return "surface";
    }
    return "auto";
}

bool IsSoftwareRenderer(std::string_view gl_renderer) {
    // Mesa's rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", the old "Software
    // Rasterizer" of swrast) and Google's SwiftShader.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (gl_renderer.find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace platform
