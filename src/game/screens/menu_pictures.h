// Loading and making the menu screens' pictures in the screen's pixel format.
#pragma once
#include "engine/graphics/direct_draw_surface.h"

namespace game {

/// Loads a picture of the image slot; one without an alpha plane is made opaque, so that
/// every alpha blit shows it whole. \returns false (and no surface) when it cannot be loaded.
bool LoadMenuPicture(engine::CDirectDrawSurface& surface, const char* cp932_file, engine::PixelFormatCode code);
/// Makes a black w x h surface with a clear alpha plane. \returns false when it cannot be made.
bool CreateMenuSurface(engine::CDirectDrawSurface& surface, int w, int h, engine::PixelFormatCode code);

}  // namespace game
