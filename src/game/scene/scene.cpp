// Composing the scene.
#include "game/scene/scene.h"

#include "engine/graphics/direct_draw_surface.h"

namespace game {

Scene::Scene() : m_images(m_animating), m_zooms(m_animating) {}

void Scene::Reset() {
    m_images.Create(kDefaultImageCount);
    m_zooms.Create(kDefaultZoomCount);
    m_animating = false;
}

bool Scene::StepAnimations() {
    const bool stepped = m_images.StepMovements();
    m_animating = stepped || m_images.AnyScrolling() || m_letterbox.IsShowing();
    return m_animating;
}

bool Scene::Render(engine::CDirectDrawSurface& target, bool fill_when_empty) {
    const bool drew = m_images.Draw(target, m_letterbox);
    if (!drew && fill_when_empty) target.Fill(0, 0, 0);
    return drew;
}

void Scene::DrawOverlays(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target) {
    m_images.DrawEyes(target);
    m_zooms.Draw(scene, target);
}

bool Scene::FinishAll() {
    const bool finished = m_images.FinishAll();
    if (finished && !m_images.AnyScrolling()) m_animating = false;
    return finished;
}

}  // namespace game
