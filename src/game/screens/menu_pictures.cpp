// Loading and making the menu screens' pictures.
#include "game/screens/menu_pictures.h"

#include "engine/graphics/image_source.h"

namespace game {

// Prepares the menu screens' surfaces in system memory. Both functions first release what the
// surface held, so calling one again replaces the picture, and both turn the surface's non-zero
// error result into false.
bool LoadMenuPicture(engine::CDirectDrawSurface& s, const char* file, engine::PixelFormatCode code) {
    s.Release();
    if (s.LoadImage(file, engine::kDdsCapsSystemMemory, code, engine::kImageSlot) != 0) {
        s.Release();
        return false;
    }
    if (!s.GetHasAlpha()) {
        s.GetAlphaPlane().Fill(255);
        s.SetHasAlpha(1);
    }
    return true;
}

bool CreateMenuSurface(engine::CDirectDrawSurface& s, int w, int h, engine::PixelFormatCode code) {
    s.Release();
    if (s.Create(w, h, engine::kDdsCapsSystemMemory, code) != 0) return false;
    s.SetHasAlpha(1);
    return true;
}

}  // namespace game
