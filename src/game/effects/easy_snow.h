// Snow: flakes of three pictures added onto the screen, each scaled by its depth and falling
// faster the nearer it is.
#pragma once
#include <vector>

#include "game/effects/weather_effect.h"

namespace game {

class CEasySnow final : public WeatherEffect {
public:
    struct Flake {
        bool active = false;
        Vec2 pos;
        double z = 0;      // depth: larger is nearer
        double dz = 0;     // depth change per frame
        double speed = 0;  // extra speed, renewed every frame
        int image = 0;     // 0..2
        int turn = 0;      // 0..spread - 1 degrees past the base angle
        int delay = 0;
    };

    /// Named "CEasySnow::【簡易雪クラス】"; 1000 flakes at angle 0, spread 5, speed 0, size 20 %.
    CEasySnow();

    /// Loads the three flake pictures ("雪.bmp", "雪2.bmp", "雪3.bmp" from the image slot, in
    /// the target's format), clears the flakes and starts snowing onto `target` with these
    /// values: `speed_size` 50, `size` 20 (percent of the depth a flake is wide) and `dz` 0
    /// are what the script gives. A picture that does not load leaves its flakes undrawn.
    void Begin(engine::CDirectDrawSurface* target, int count, int angle, double speed, int spread, bool now,
               int speed_size = 50, int size = 20, double dz = 0.0);

    /// The flake's width in pixels for a depth at the current size.
    int FlakeSize(double z) const { return static_cast<int>(z * m_size / 100) + 1; }

    const std::vector<Flake>& GetFlakes() const { return m_flakes; }
    std::vector<Flake>& GetFlakes() { return m_flakes; }
    engine::CDirectDrawSurface& GetImage(int i) { return m_images[i]; }

private:
    void Step();
    void Spawn(Flake& f);
    void ClearParticles() override;

    int m_size = 20;
    double m_dz = 0;
    engine::CDirectDrawSurface m_images[3];
    std::vector<Flake> m_flakes;
};

}  // namespace game
