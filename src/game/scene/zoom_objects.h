// Zoom views: picture-in-picture windows that show an enlarged or reduced rectangle of the
// composed scene at a destination rectangle, with movements of both rectangles and a fade.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/scene/image_objects.h"
#include "game/scene/move_manager.h"
#include "game/scene/object_surface.h"
#include "game/scene/scene_args.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

struct ZoomRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class SaveArchive;

/// A zoom view as a save holds it (328 bytes).
struct ZoomRecord {
    static constexpr std::size_t kSize = 328;

    EffectDescriptor effects;
    int32_t reserved_flag = 0, visible = 0, active = 1;
    ZoomRect dst, src;

    void Serialise(SaveArchive& archive);
};

struct ZoomObject {
    ZoomObject();
    ~ZoomObject();

    int active = 1;
    int visible = 0;
    ZoomRect dst{580, 430, 200, 150};  ///< where the view appears
    ZoomRect src{0, 0, 800, 600};      ///< the rectangle of the scene it shows
    int opacity = 0;
    EffectDescriptor effects;  ///< kept for save data; no command changes it
    int reserved_flag = 0;     ///< kept for save data; no command changes it
    /// Main image: an 800 x 600 picture with an opaque alpha plane that the view is drawn into,
    /// made by Picture() when the view first draws (a table of views that never shows costs no
    /// pictures: every reset and every load makes one).
    std::unique_ptr<CObjectSurface> surface;
    MoveRecord src_pos, dst_pos, src_size, dst_size;
    FadeRecord fade;  ///< drives opacity

    /// The main image, made at the first call (when that fails, the view draws nothing).
    engine::CDirectDrawSurface& Picture();

    /// The view as a save holds it.
    void Save(ZoomRecord& out) const;
    /// Takes a loaded save's view; its flags count as 0 or 1.
    void Restore(const ZoomRecord& in);

private:
    bool m_picture_tried = false;
};

class ZoomObjects {
public:
    /// The most views a table may have: each holds a full-screen picture.
    static constexpr int kMaxCount = 16;

    /// `animating` is the scene's animating flag, set whenever a movement starts.
    explicit ZoomObjects(bool& animating);
    ~ZoomObjects();

    // --- the commands (1 when the view exists, else 0) -------------------------------------
    /// ZoomCreate: `count` fresh views, each active, invisible, showing the whole scene at
    /// (580, 430, 200, 150). A count below 0 or above kMaxCount is logged and cut.
    void Create(int count);
    /// ZoomInit i: active, invisible, rectangles and opacity 0.
    int Init(int i);
    /// ZoomInit ALL.
    void InitAll();
    /// ZoomVisible.
    int SetVisible(int i, bool on);
    /// ZoomDst / ZoomSrc.
    int SetDst(int i, int x, int y, int w, int h);
    int SetSrc(int i, int x, int y, int w, int h);
    /// ZoomMove: the pair from its current values to (x, y); instantly: set.
    int Move(int i, int frames, ZoomPair pair, int x, int y, Ease ease_x, Ease ease_y, Instant instant);
    /// ZoomFade: in (0 to 255, visible) or out (255 to 0, invisible: the last picture keeps
    /// fading out); instantly only the visibility.
    int Fade(int i, int frames, bool in, Instant instant);

    // --- per frame ------------------------------------------------------------------------
    /// For every view: while active and visible the source rectangle of `scene` is stretched
    /// into the view's picture at the destination size; while it is visible or fading the
    /// picture is drawn onto `target` at the destination (at the fade's opacity while one
    /// runs); then its movements step: destination position, source position, destination
    /// size, source size, opacity. `scene` may be `target`.
    void Draw(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target);
    /// The drawing part of Draw alone: the views as they stand, nothing moves on (the picture
    /// of a save).
    void DrawViews(engine::CDirectDrawSurface& scene, engine::CDirectDrawSurface& target);

    int Count() const { return static_cast<int>(m_views.size()); }
    ZoomObject* At(int i);
    const ZoomObject* At(int i) const;

private:
    bool& m_animating;
    std::vector<std::unique_ptr<ZoomObject>> m_views;
};

}  // namespace game
