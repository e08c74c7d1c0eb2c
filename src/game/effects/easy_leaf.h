// Falling leaves: up to five kinds of leaf, each an animated strip of frames, drawn rotated and
// scaled by depth, the far ones first so that near leaves cover them.
#pragma once
#include <array>
#include <vector>

#include "game/effects/weather_effect.h"

namespace game {

/// One slot of the leaf set the script keeps: a strip picture and its cell width, cell height,
/// frame count and frame duration (in frames). The layout is the one saved with the game.
struct LeafTypeEntry {
    int32_t used = 0;
    char file[32] = {};
    int32_t width = 0, height = 0, frames = 0, duration = 0;
};
using LeafSet = std::array<LeafTypeEntry, 5>;

/// Fills slot k (0..4; others change nothing) and marks it used. The file name is cut to 31
/// bytes.
void SetLeafType(LeafSet& set, int k, const std::string& file, int width, int height, int frames, int duration);
/// Marks all five slots free.
void ClearLeafSet(LeafSet& set);
/// Writes the three standard leaves into slots 0-2: "chaha00.bmp" (80 x 64, 6 frames of 4),
/// "chaha01.bmp" (80 x 80, 8 of 5), "chaha02.bmp" (112 x 48, 8 of 6). Slots 3 and 4 keep
/// what was set there.
void PutStandardLeafTypes(LeafSet& set);

class CEasyLeaf final : public WeatherEffect {
public:
    struct Leaf {
        bool active = false;
        Vec2 pos;
        double z = 0, dz = 0;
        double speed = 0;  // extra speed: z x 0.1 + 1
        int type = 0;
        int turn = 0;         // 0..spread - 1 degrees past the base angle
        double rotation = 0;  // 0..1023, 1024 a full turn
        double spin = 0;      // rotation per frame
        int frame = 0, tick = 0, frame_duration = 1;
        int delay = 0;
        bool fresh = false;  // spawned during this frame's moves: not drawn until the next
    };

    /// Named "CEasyLeaf::【簡易葉クラス】"; 300 leaves at angle 10, spread 10, speed 5.0.
    CEasyLeaf();

    /// Loads the picture of every used slot of `set` in slot order (the kinds are those that
    /// loaded), clears the leaves and starts them onto `target` with these values;
    /// `speed_size` 50, `size` 80, `dz` 0 and `spin` 0.2 are what the script gives. When no
    /// kind loads, nothing starts. Returns 1 when started.
    int Begin(engine::CDirectDrawSurface* target, const LeafSet& set, int count, int angle, double speed, int spread,
              bool now, int speed_size = 50, int size = 80, double dz = 0.0, double spin = 0.2);

    /// The plain "EasyLeaf ON": writes the three standard leaves into slots 0-2 of `set` (the
    /// script's leaf set), then Begin with it.
    int BeginStandard(engine::CDirectDrawSurface* target, LeafSet& set, int count, int angle, double speed, int spread,
                      bool now) {
        PutStandardLeafTypes(set);
        return Begin(target, set, count, angle, speed, spread, now);
    }

    int GetKindCount() const { return m_kinds; }
    int LeafSize(double z) const { return static_cast<int>(z * m_size / 100) + 1; }
    const std::vector<Leaf>& GetLeaves() const { return m_leaves; }
    std::vector<Leaf>& GetLeaves() { return m_leaves; }

private:
    struct Kind {
        engine::CDirectDrawSurface image;
        int width = 0, height = 0, frames = 1, duration = 0;
    };

    void Step();
    void Spawn(Leaf& l);
    /// Counts down, spawns or moves one leaf.
    void Move(Leaf& l);
    void Draw(const Leaf& l);
    void ClearParticles() override;

    int m_size = 80;
    double m_dz = 0;
    double m_spin = 0.2;
    int m_kinds = 0;
    std::array<Kind, 5> m_kind;
    std::vector<Leaf> m_leaves;
};

}  // namespace game
