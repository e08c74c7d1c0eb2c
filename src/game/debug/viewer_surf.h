// The surface viewer: the image objects of the scene with the size of their pictures, the
// game's named work surfaces, and every surface the display device made.
#pragma once
#include <string>
#include <vector>

#include "engine/graphics/direct_draw_surface.h"
#include "game/scene/object_surface.h"
#include "game/scene/scene.h"

namespace game {

class CViewerSurf {
public:
    static constexpr int kMaxObjects = 100;
    static constexpr int kMaxSurfaces = 100;
    static constexpr int kMaxNameSize = 259;

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    void ClearViewerObjects() { m_objects.clear(); }
    /// Lists an object (not owned). \returns 1, or 0 when 100 objects are listed already.
    int AddViewerObject(const CObjectSurface* object);
    void ClearViewerSurfaces() { m_surfaces.clear(); }
    /// Lists a named surface (not owned; the name is CP932, cut to 259 bytes). \returns 1, or 0
    /// when 100 surfaces are listed already.
    int AddViewerSurface(const engine::CDirectDrawSurface* surface, const std::string& name);
    /// The objects of the scene as its tables list them: every image slot, then every zoom
    /// view, after the earlier ones were cleared.
    void CollectObjects(const Scene& scene);

    /// "幅:%d 高さ:%d" with the surface's size, followed by " ※幅を8の倍数にして下さい" when the
    /// width is not a multiple of 8; "サーフェイスがありません" without a surface (CP932).
    static std::string InfoText(const engine::CDirectDrawSurface* surface);

    /// The heading and the pixel format code, "[%02d] オブジェクト" for each object (from 1)
    /// with its main picture's info and file, each named surface with its info, then every
    /// surface of the registry in the order they were made, by its name, its file or "-"
    /// (CP932).
    std::vector<std::string> Lines() const;

private:
    struct Named {
        const engine::CDirectDrawSurface* surface;
        std::string name;
    };
    bool m_shown = false;
    std::vector<const CObjectSurface*> m_objects;
    std::vector<Named> m_surfaces;
};

}  // namespace game
