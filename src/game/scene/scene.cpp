// Composing the scene.
#include "game/scene/scene.h"

#include "engine/graphics/direct_draw_surface.h"
#include "game/resources/save_archive.h"

namespace game {

// Joins the image table, the zoom views and the letterbox into one picture per frame.
// StepAnimations advances the movements, Render composes the layers with the letterbox, and
// DrawOverlays then puts eyes and zoom views on top. Both tables are constructed with m_animating,
// which is declared before them and so is already initialised. Save and Restore carry layers and
// views by slot index, so a table's size travels with its contents.
Scene::Scene() : m_images(m_animating), m_zooms(m_animating) {}

void Scene::Save(SceneRecord& out) const {
    out.layers.resize(static_cast<std::size_t>(m_images.Count()));
    for (int i = 0; i < m_images.Count(); ++i) m_images.At(i)->Save(out.layers[static_cast<std::size_t>(i)]);
    out.zooms.resize(static_cast<std::size_t>(m_zooms.Count()));
    for (int i = 0; i < m_zooms.Count(); ++i) m_zooms.At(i)->Save(out.zooms[static_cast<std::size_t>(i)]);
}

// The draw order is rebuilt once every layer has its restored state, and before Render, which
// draws in that order. Render draws no zoom views, so those can follow it.
bool Scene::Restore(const SceneRecord& in, engine::CDirectDrawSurface* target) {
    bool scrolls = false;
    m_images.Create(static_cast<int>(in.layers.size()));
    for (int i = 0; i < m_images.Count(); ++i) {
        const LayerRecord& layer = in.layers[static_cast<std::size_t>(i)];
        m_images.At(i)->Restore(layer);
        scrolls |= layer.scroll_on != 0;
    }
    m_images.RebuildDrawOrder();
    if (target) Render(*target);
    m_zooms.Create(static_cast<int>(in.zooms.size()));
    for (int i = 0; i < m_zooms.Count(); ++i) m_zooms.At(i)->Restore(in.zooms[static_cast<std::size_t>(i)]);
    return scrolls;
}

void SceneRecord::Serialise(SaveArchive& archive) {
    archive.Records(layers, ImageObjects::kMaxCount, LayerRecord::kSize);
    archive.Records(zooms, ZoomObjects::kMaxCount, ZoomRecord::kSize);
}

void Scene::Reset() {
    m_images.Create(kDefaultImageCount);
    m_zooms.Create(kDefaultZoomCount);
    m_animating = false;
}

// Movements are stepped first, so the scroll test sees the state after this frame, and the flag is
// recomputed from scratch each time.
bool Scene::StepAnimations() {
    const bool stepped = m_images.StepMovements();
    m_animating = stepped || m_images.AnyScrolling() || m_letterbox.IsShowing();
    return m_animating;
}

bool Scene::Render(engine::CDirectDrawSurface& target, bool fill_when_empty) {
    const bool drew = m_images.Draw(target, m_letterbox);
    // Only Draw's result tells whether a slot drew, so the fill comes afterwards and covers the
    // whole target.
    if (!drew && fill_when_empty) target.Fill(0, 0, 0);
    return drew;
}

void Scene::DrawOverlays(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target) {
    m_images.DrawEyes(target);
    m_zooms.Draw(scene, target);
}

bool Scene::FinishAll() {
    const bool finished = m_images.FinishAll();
    // With nothing finished the flag keeps its value. The letterbox is not consulted here; the
    // next StepAnimations raises the flag again if it is showing.
    if (finished && !m_images.AnyScrolling()) m_animating = false;
    return finished;
}

}  // namespace game
