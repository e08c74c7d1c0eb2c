// The surface viewer.
#include "game/debug/viewer_surf.h"

#include <cstdio>

#include "engine/graphics/surface_registry.h"
#include "engine/platform/cp932.h"

namespace game {

using platform::Utf8ToCp932;

// Keeps two capped lists of borrowed pointers, scene objects and named surfaces, and formats them
// together with the surface registry. CollectObjects refills the first list from a scene, while
// named surfaces stay until they are cleared. Lines reads through the stored object pointers, so
// they must be non-null and still alive at that time; it also uses the named list a second time,
// to label registry entries.
int CViewerSurf::AddViewerObject(const CObjectSurface* object) {
    if (static_cast<int>(m_objects.size()) >= kMaxObjects) return 0;
    m_objects.push_back(object);
    return 1;
}

int CViewerSurf::AddViewerSurface(const engine::CDirectDrawSurface* surface, const std::string& name) {
    if (static_cast<int>(m_surfaces.size()) >= kMaxSurfaces) return 0;
    std::string cut = name.substr(0, kMaxNameSize);
    // A double-byte character is never split: a lead byte left alone at the end goes.
    std::size_t i = 0;
    while (i < cut.size()) i += platform::IsCp932LeadByte(static_cast<uint8_t>(cut[i])) ? 2 : 1;
    // The walk passes the end only when the last byte is a lead byte without its partner. A name
    // of 130 double-byte characters is cut to 259 bytes; the lead byte at index 258 takes i to
    // 260, and dropping it leaves 258 bytes, or 129 whole characters.
    if (i > cut.size()) cut.pop_back();
    m_surfaces.push_back({surface, std::move(cut)});
    return 1;
}

void CViewerSurf::CollectObjects(const Scene& scene) {
    ClearViewerObjects();
    const ImageObjects& images = scene.Images();
    for (int i = 0; i < images.Count(); ++i)
        if (const ImageObject* image = images.At(i)) AddViewerObject(&image->Surface());
    // Zooms share the limit with the images before them, so once 100 images are listed no zoom
    // gets in.
    const ZoomObjects& zooms = scene.Zooms();
    for (int i = 0; i < zooms.Count(); ++i)
        if (const ZoomObject* zoom = zooms.At(i); zoom && zoom->surface) AddViewerObject(zoom->surface.get());
}

std::string CViewerSurf::InfoText(const engine::CDirectDrawSurface* surface) {
    if (!surface || !surface->HasSurface()) return Utf8ToCp932("サーフェイスがありません");
    std::string text = Utf8ToCp932("幅:") + std::to_string(surface->GetWidth()) + " " + Utf8ToCp932("高さ:") +
                       std::to_string(surface->GetHeight());
    // The blitters' block copies want widths in whole groups of 8 pixels.
    if (surface->GetWidth() % 8 != 0) text += Utf8ToCp932(" ※幅を8の倍数にして下さい");
    return text;
}

std::vector<std::string> CViewerSurf::Lines() const {
    std::vector<std::string> lines;
    lines.push_back(Utf8ToCp932("【サーフェイスビュア】"));
    lines.push_back(Utf8ToCp932("ｻｰﾌｪｲｽﾌｫｰﾏｯﾄ:") +
                    std::to_string(static_cast<int>(engine::SurfaceRegistry::GetPixelFormatCode())));
    lines.push_back(Utf8ToCp932("オブジェクト"));
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "[%02d] ", static_cast<int>(i + 1));
        const CObjectSurface& object = *m_objects[i];
        std::string line = number + Utf8ToCp932("オブジェクト ") + InfoText(&object.GetMainImage());
        if (!object.GetImageFile().empty()) line += " " + object.GetImageFile();
        lines.push_back(std::move(line));
    }
    lines.push_back(Utf8ToCp932("登録サーフェイス"));
    for (const Named& named : m_surfaces) lines.push_back(named.name + " " + InfoText(named.surface));
    lines.push_back(Utf8ToCp932("作成済みサーフェイス"));
    const auto& made = engine::SurfaceRegistry::Surfaces();
    for (std::size_t i = 0; i < made.size(); ++i) {
        std::string name = made[i]->GetSourceFileName();
        // Surfaces are matched by pointer, and a match overrides the source file name. The first
        // match ends the search, so a surface added under two names shows the earlier one here.
        for (const Named& named : m_surfaces) {
            if (named.surface != made[i]) continue;
            name = named.name;
            break;
        }
        if (name.empty()) name = "-";
        char number[16];
        std::snprintf(number, sizeof number, "[%03d] ", static_cast<int>(i + 1));
        lines.push_back(number + name + " " + InfoText(made[i]));
    }
    return lines;
}

}  // namespace game
