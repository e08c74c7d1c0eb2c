// The ten transitions of the game, one instance of each, and the update command's choice
// among them: the script names a kind and a duration (and for some kinds a mask or pattern
// file and further values), and the set loads what the kind needs and starts it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/graphics/alpha_plane.h"
#include "engine/graphics/direct_draw_surface.h"
#include "game/effects/update_blind.h"
#include "game/effects/update_circle.h"
#include "game/effects/update_cross.h"
#include "game/effects/update_image_blind.h"
#include "game/effects/update_image_cross.h"
#include "game/effects/update_image_cross_direction.h"
#include "game/effects/update_mask_cross.h"
#include "game/effects/update_noise.h"
#include "game/effects/update_pattern.h"
#include "game/effects/update_water.h"

namespace game {

/// The arguments of one update command after the kind and the duration, as the script gave
/// them (numbers already resolved).
struct UpdateRequest {
    std::string type;       ///< "Cross", "MaskCross", "MaskCrossR", "Waip", "Circle", "Blind", "Water",
                            ///< "NoiseC", "ImageCross", "ImageBlind", "Pattern" (CP932, any case)
    uint32_t time = 0;      ///< duration in ms ("Water" always takes 3000)
    std::string file;       ///< mask or pattern picture (third argument); "Blind": "Y" or empty
    std::string direction;  ///< "ImageCross": "left", "top", "right", "bottom" or empty
    int frames = 0;         ///< "Pattern": a (the transition plays a + 1 frames)
    int cell_width = 0;     ///< "Pattern": b
    int cell_height = 0;    ///< "Pattern": c
};

class TransitionSet {
public:
    /// "Water" ignores the script's duration.
    static constexpr uint32_t kWaterDuration = 3000;

    TransitionSet();
    ~TransitionSet();
    TransitionSet(const TransitionSet&) = delete;
    TransitionSet& operator=(const TransitionSet&) = delete;

    /// The surface every transition writes (the back buffer; not owned).
    void SetDestination(engine::CDirectDrawSurface* destination) { m_destination = destination; }

    /// Starts the transition the request names, from the old picture `from` to the new scene
    /// `to`, on the destination; `completion` runs once when it ends. Returns 1 when one
    /// started (the caller then leaves the task list until the completion), 0 when nothing
    /// started: an unknown kind, a mask that does not load, a pattern of no frames, a
    /// direction that is none of the four, or pictures that do not fit the screen.
    int StartUpdate(const UpdateRequest& request, engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to,
                    std::function<void()> completion);
    /// The same with the owner's member function as the completion.
    template <class Owner>
    int StartUpdate(const UpdateRequest& request, engine::CDirectDrawSurface* from, engine::CDirectDrawSurface* to,
                    Owner* owner, void (Owner::*completion)()) {
        return StartUpdate(request, from, to, [owner, completion] { (owner->*completion)(); });
    }

    /// The running transition, or null.
    TransitionTask* Running();

    CUpdateCross& Cross() { return m_cross; }
    CUpdateCircle& Circle() { return m_circle; }
    CUpdateBlind& Blind() { return m_blind; }
    CUpdateMaskCross& MaskCross() { return m_mask_cross; }
    CUpdateImageBlind& ImageBlind() { return m_image_blind; }
    CUpdateImageCross& ImageCross() { return m_image_cross; }
    CUpdateImageCross_Direction& ImageCrossDirection() { return m_image_cross_direction; }
    CUpdateNoise& Noise() { return m_noise; }
    CUpdatePattern& Pattern() { return m_pattern; }
    CUpdateWater& Water() { return m_water; }

private:
    /// Loads a mask picture from the image slot into the screen-size mask plane. A mask of
    /// another size is placed at the top left of a white (last to change) screen plane.
    bool LoadMask(const std::string& file);
    /// The screen-size work surface of the blind, the noise and the water, in the
    /// destination's format; made on first use.
    engine::CDirectDrawSurface* Work();
    /// Frees the mask, the pattern strip and the work surface once a transition has ended.
    void ReleaseWorkPictures();

    engine::CDirectDrawSurface* m_destination = nullptr;
    engine::CAlphaPlane m_mask;
    engine::CDirectDrawSurface m_strip;
    engine::CDirectDrawSurface m_work;

    CUpdateBlind m_blind;
    CUpdateCross m_cross;
    CUpdateMaskCross m_mask_cross;
    CUpdateCircle m_circle;
    CUpdateNoise m_noise;
    CUpdatePattern m_pattern;
    CUpdateWater m_water;
    CUpdateImageBlind m_image_blind;
    CUpdateImageCross m_image_cross;
    CUpdateImageCross_Direction m_image_cross_direction;
};

}  // namespace game
