// The scene's table of image objects: slot 0 is the background, the others hold characters
// and any other pictures. Each image command of the script is one call here; an index outside
// the table addresses nothing and the call returns 0.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scene/image_object.h"
#include "game/scene/scene_args.h"

namespace engine {
class CDirectDrawSurface;
}

namespace game {

class Letterbox;

/// Commands executed instantly (while skipping, or with instant effects on) take their end
/// state at once.
enum class Instant { No, Yes };

class ImageObjects {
public:
    /// The most slots a table may have; ImageCreate asks for more only from a broken script.
    static constexpr int kMaxCount = 1024;
    static constexpr int kScreenWidth = 800, kScreenHeight = 600;

    /// `animating` is the scene's animating flag, set whenever a movement starts.
    explicit ImageObjects(bool& animating);
    ~ImageObjects();

    // --- the commands (all but Create return 1 when the slot exists, else 0) ----------------
    /// ImageCreate: replaces the table with `count` fresh slots, priority = index (a count
    /// below 0 or above kMaxCount is logged and cut).
    void Create(int count);
    /// ImageInit i.
    int Init(int i);
    /// ImageInit ALL: every slot, and each priority back to its index.
    void InitAll();
    /// BgInit: slot 0. ChrInit: slots 1 to n - 1.
    void BgInit();
    void ChrInit();
    /// ImageLoad / ImageLoadInit: reset and load the file, apply the effects, visible; then the
    /// placement (none leaves the object at 0, 0 with its priority). The CG-seen marking is
    /// the caller's.
    int Load(int i, const std::string& file, const Placement& place);
    /// Image: as Load, then the abbreviation entry's parts image (when `parts_file` is not
    /// empty) at (parts_x, parts_y) with the effects applied again, then the placement.
    int LoadWithParts(int i, const std::string& file, const std::string& parts_file, int parts_x, int parts_y,
                      const Placement& place);
    /// ImagePos: the keyword forms put the main image on the bottom edge, x = 200, 400 or 600
    /// minus half its width and y = 600 minus its height.
    int SetPos(int i, const Placement& place);
    /// ImageVisible.
    int SetVisible(int i, bool on);
    /// ImageRGBA: "OFF" zeroes all four bytes; "-" keeps a component; then the effects apply.
    int SetRGBA(int i, const ColorArgs& color);
    /// ImageReverse, ImageNegaposi, ImageMono: the flag, then the effects apply.
    int SetReverse(int i, bool on);
    int SetNegaposi(int i, bool on);
    int SetMono(int i, bool on);
    /// ImageParts / ImagePartsDel, then the effects apply.
    int SetParts(int i, const std::string& file, int x, int y);
    int ClearParts(int i);
    /// ImageRate: zoom in percent.
    int SetRate(int i, int rate);
    /// ImagePry: swaps priorities with the slot that holds `priority`; nothing for an empty
    /// value ("-"), the slot's own priority or one outside 0 to n - 1.
    int SetPriority(int i, std::optional<int> priority);
    /// ImageScroll: on with the speeds (pixels per frame), or off (speeds 0, offsets kept).
    int SetScroll(int i, bool on, double speed_x, double speed_y);
    /// ImageLoadEye: the blink animation at offset (x, y) from the object; an empty offset
    /// ("-") takes the object's own x or y as the offset.
    int LoadEye(int i, const std::string& file, std::optional<int> x, std::optional<int> y);
    /// ImageLoadEye i, OFF.
    int FreeEye(int i);
    /// ImageMove: from the current position to (x, y) over `frames`; instantly: placed there.
    int Move(int i, int frames, int x, int y, Ease ease_x, Ease ease_y, Instant instant);
    /// ImageMoveRate: from the current rate to `rate`; instantly: set.
    int MoveRate(int i, int frames, int rate, Ease ease, Instant instant);
    /// ImageFade: in (alpha 0 to 255, visible) or out (255 to 0, invisible); instantly only
    /// the visibility.
    int Fade(int i, int frames, bool in, Instant instant);
    /// ImageShake: random shake within the amplitudes; not started instantly.
    int Shake(int i, int frames, int amplitude_x, int amplitude_y, Instant instant);
    /// ImageShake2: sine shake; the phases advance by speed x 0.1 radians per frame.
    int Shake2(int i, int frames, int amplitude_x, int amplitude_y, int speed_x, int speed_y, Instant instant);

    // --- per frame ------------------------------------------------------------------------
    /// One frame of every slot's movements, in slot order. \returns true if any was active.
    bool StepMovements();
    /// Every running movement jumps to its end. \returns true if any was running.
    bool FinishAll();
    /// Draws the slots in draw order, and the letterbox right after the first one (above the
    /// background, below everything else). \returns true when any slot drew a picture.
    bool Draw(engine::CDirectDrawSurface& target, Letterbox& letterbox);
    /// The blink animations of every slot, in slot order.
    void DrawEyes(engine::CDirectDrawSurface& target);
    bool AnyScrolling() const;

    // --- the table ------------------------------------------------------------------------
    int Count() const { return static_cast<int>(m_slots.size()); }
    /// The slot, or null outside the table.
    ImageObject* At(int i);
    const ImageObject* At(int i) const;
    /// Entry p is the index of the slot drawn p-th (priority p).
    const std::vector<int>& DrawOrder() const { return m_order; }
    /// Rebuilds the draw order from the priorities (by priority, ties by index, so restored
    /// priorities that are not all different still give a complete order).
    void RebuildDrawOrder();

private:
    void Place(int i, const Placement& place);

    bool& m_animating;
    std::vector<std::unique_ptr<ImageObject>> m_slots;
    std::vector<int> m_order;
};

}  // namespace game
