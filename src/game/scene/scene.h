// The scene of a game in progress: the image table, the zoom views, the letterbox and the
// animating flag, composed once per frame. The interpreter owns one and decides when it is
// composed; each image and zoom command is one call on Images() or Zooms().
#pragma once
#include <vector>

#include "game/scene/image_objects.h"
#include "game/scene/letterbox.h"
#include "game/scene/zoom_objects.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class SaveArchive;

/// The image layers and zoom views as a save holds them: the layer count and the layers, then
/// the view count and the views. The letterbox is not kept.
struct SceneRecord {
    std::vector<LayerRecord> layers;
    std::vector<ZoomRecord> zooms;

    void Serialise(SaveArchive& archive);
};

class Scene {
public:
    static constexpr int kDefaultImageCount = 10;
    static constexpr int kDefaultZoomCount = 5;

    Scene();

    ImageObjects& Images() { return m_images; }
    const ImageObjects& Images() const { return m_images; }
    ZoomObjects& Zooms() { return m_zooms; }
    const ZoomObjects& Zooms() const { return m_zooms; }
    Letterbox& GetLetterbox() { return m_letterbox; }
    const Letterbox& GetLetterbox() const { return m_letterbox; }

    /// The table sizes of a new game: 10 image slots, 5 zoom views.
    void Reset();
    /// Every layer and view, for a save.
    void Save(SceneRecord& out) const;
    /// A loaded save's tables: as many fresh layers as it holds, each restored, in draw order
    /// and rendered into `target` (when not null); then as many fresh views, each restored.
    /// \returns true when a restored layer scrolls.
    bool Restore(const SceneRecord& in, engine::CDirectDrawSurface* target);
    /// RkoScope: letterbox on or off; `instant` jumps the level.
    void SetLetterbox(bool on, bool instant) { m_letterbox.Set(on, instant); }

    /// One frame of every image movement. The scene keeps animating while a record ran this
    /// frame, a picture scrolls, or the letterbox is on or still sliding out.
    /// \returns the animating flag afterwards.
    bool StepAnimations();
    /// Draws the image slots in draw order with the letterbox into `target`. When no slot drew
    /// anything the target is filled black, unless `fill_when_empty` is false (a full-screen
    /// picture such as a movie already covers it). \returns true when a slot drew.
    bool Render(engine::CDirectDrawSurface& target, bool fill_when_empty = true);
    /// What is drawn over the copied scene every frame, before the message window: the blink
    /// animations in slot order, then the zoom views (showing `scene`, which may be `target`).
    void DrawOverlays(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target);

    /// Completes every running image movement at once (before a screen update and when the
    /// player skips). When something was finished and nothing scrolls, the scene no longer
    /// animates. \returns true when something was finished: the caller composes the scene again.
    bool FinishAll();

    /// Set when a movement or a scroll starts; cleared by StepAnimations and FinishAll.
    bool IsAnimating() const { return m_animating; }
    void SetAnimating(bool on) { m_animating = on; }

private:
    bool m_animating = false;
    Letterbox m_letterbox;
    ImageObjects m_images;
    ZoomObjects m_zooms;
};

}  // namespace game
