// One slot of the scene's image table: the state the script sees (position, visibility,
// priority, effects, running movements) paired with the object surface that holds its pictures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/scene/move_manager.h"
#include "game/scene/object_surface.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class SaveArchive;

/// An image layer as a save holds it (876 bytes). Running movements are not kept: a loaded
/// layer stands where its movements had brought it.
struct LayerRecord {
    static constexpr std::size_t kSize = 876;

    std::string file;    ///< the main image; empty for none
    std::string second;  ///< the surface's second name field: written as `file`, unused when read
    int32_t rate = 100;
    EffectDescriptor effects;
    int32_t has_processed = 0, visible = 0, kind = 0, x = 0, y = 0, priority = 0;
    int32_t scroll_on = 0;
    double offset_x = 0, offset_y = 0, speed_x = 0, speed_y = 0;

    void Serialise(SaveArchive& archive);
};

class ImageObject {
public:
    explicit ImageObject(int priority);
    ~ImageObject();
    ImageObject(const ImageObject&) = delete;
    ImageObject& operator=(const ImageObject&) = delete;

    /// Releases every picture, rate 100, scroll off at offset 0, no file, invisible, kind 0,
    /// at (0, 0), colour bytes and parts cleared, effects re-evaluated. Reverse, mono and
    /// negaposi stay: they survive a reset and apply to later loads. Priority, alpha, shake
    /// offsets and running movements are left as they are.
    void InitObject();
    /// InitObject, then loads `file_name` as the main image (a missing file leaves the
    /// object empty); has processed image 0. \returns 1 when the picture loaded.
    int LoadObjectImage(const std::string& file_name);
    /// Neutral effects drop the processed image; anything else (re)builds it.
    void ApplyEffects();
    /// The layer as a save holds it.
    void Save(LayerRecord& out) const;
    /// Rebuilds a fresh slot from a loaded save: the image loaded again (a missing file leaves
    /// the slot empty), the effects applied, a scroll started again at its speeds.
    void Restore(const LayerRecord& in);

    void SetVisible(bool on) { visible = on ? 1 : 0; }
    void SetPosition(int px, int py) { x = px, y = py; }
    void SetRate(int rate) { m_surface->SetRate(rate); }
    void SetScroll(bool on, double speed_x, double speed_y) { m_surface->SetScroll(on, speed_x, speed_y); }
    void SetParts(const std::string& file, int px, int py);
    void ClearParts();
    /// The colour blend: strength a towards (r, g, b); values are kept as bytes.
    void SetColor(int a, int r, int g, int b);
    /// Sets the blink animation at the offset (ex, ey) from the object. \returns 1 when it runs.
    int LoadEye(const std::string& file, int ex, int ey) { return m_surface->GetEye().Load(file, ex, ey); }
    void FreeEye() { m_surface->GetEye().Free(); }

    /// Draws the object: while a fade runs at the fade's alpha (even when invisible), else
    /// only when visible, opaque; at (x + shake x, y + shake y) and the object's rate; the
    /// processed image when there is one. \returns true when a picture was drawn.
    bool DrawObject(engine::CDirectDrawSurface& target);
    /// Draws the blink animation at the object's position plus shake and eye offset.
    void DrawEye(engine::CDirectDrawSurface& target);

    /// One frame of every movement: move, rate move, shake, fade. \returns true when any
    /// record was active.
    bool StepMovements();
    /// Every running movement jumps to its end. \returns true when any was running.
    bool FinishMovements();
    bool IsMoving() const { return move.active || rate_move.active || shake.active || fade.active; }
    bool IsScrolling() const { return m_surface->GetScroll().on != 0; }

    /// The width and height of the main image (0 without one).
    int ImageWidth() const;
    int ImageHeight() const;

    CObjectSurface& Surface() { return *m_surface; }
    const CObjectSurface& Surface() const { return *m_surface; }

    int visible = 0;
    int has_processed = 0;  ///< 1 when the effects are not neutral and the processed image is valid
    int x = 0, y = 0;
    int shake_x = 0, shake_y = 0;
    int alpha = 0;     ///< opacity while a fade runs
    int priority = 0;  ///< draw rank, unique within the table
    int kind = 0;      ///< 0 = still image, the only kind there is
    EffectDescriptor effects;
    MoveRecord move;       ///< drives x, y
    FadeRecord fade;       ///< drives alpha
    ShakeRecord shake;     ///< drives shake x, shake y
    MoveRecord rate_move;  ///< drives the rate (first coordinate)

private:
    std::unique_ptr<CObjectSurface> m_surface;
};

}  // namespace game
