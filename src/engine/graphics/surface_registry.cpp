// The process-wide surface list and the format code for new surfaces.
#include "engine/graphics/surface_registry.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<CDirectDrawSurface*>& List() {
    static std::vector<CDirectDrawSurface*> list;
    return list;
}

// The screen decides the format; until it does, surfaces are made in the default desktop
// format of the platform layer.
PixelFormatCode g_code = PixelFormatCode::Argb8888;

}  // namespace

void SurfaceRegistry::Register(CDirectDrawSurface* surface) {
    if (surface != nullptr && !Contains(surface)) List().push_back(surface);
}

void SurfaceRegistry::Unregister(CDirectDrawSurface* surface) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), surface), list.end());
}

void SurfaceRegistry::Clear() { List().clear(); }

bool SurfaceRegistry::Contains(const CDirectDrawSurface* surface) {
    const auto& list = List();
    return std::find(list.begin(), list.end(), surface) != list.end();
}

const std::vector<CDirectDrawSurface*>& SurfaceRegistry::Surfaces() { return List(); }

PixelFormatCode SurfaceRegistry::GetPixelFormatCode() { return g_code; }

void SurfaceRegistry::SetPixelFormatCode(PixelFormatCode code) { g_code = code; }

}  // namespace engine
