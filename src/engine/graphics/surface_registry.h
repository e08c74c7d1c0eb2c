// The process-wide list of surfaces made through the display device, and the pixel format
// code that every new surface takes. The display device owns the decisions; this is where
// they are kept, so that surfaces need nothing above the graphics module.
#pragma once
#include <vector>

#include "engine/graphics/pixel_format_code.h"

namespace engine {

class CDirectDrawSurface;

class SurfaceRegistry {
public:
    /// Appends a surface that is not yet listed (no ownership).
    static void Register(CDirectDrawSurface* surface);
    /// Removes it if listed.
    static void Unregister(CDirectDrawSurface* surface);
    static void Clear();
    static bool Contains(const CDirectDrawSurface* surface);
    /// In registration order.
    static const std::vector<CDirectDrawSurface*>& Surfaces();

    /// The format of every surface made by CreateSurface and Load (the screen's format).
    static PixelFormatCode GetPixelFormatCode();
    static void SetPixelFormatCode(PixelFormatCode code);
};

}  // namespace engine
