// Rain: up to 1999 drops drawn as lightened streaks, each falling at the base angle plus a
// small random turn, faster the longer it is.
#pragma once
#include <vector>

#include "game/effects/weather_effect.h"

namespace game {

class CEasyRain final : public WeatherEffect {
public:
    struct Drop {
        bool active = false;
        Vec2 pos;
        int length = 0;    // 10..99 pixels; the streak is twice as long
        int bonus = 0;     // extra speed: length / 2 x 3
        int turn = 0;      // 0..spread - 1 degrees past the base angle
        int strength = 0;  // strength percent x length / 100
        int delay = 0;     // frames to wait before the first spawn
    };

    /// Named "CEasyRain::【簡易雨クラス】"; 1999 drops at angle 0, spread 5, speed 0.
    CEasyRain();

    /// Clears the drops and starts raining onto `target` (the back buffer) with these values;
    /// `strength` is a percent (1..100, the script always gives 30). With `now` the screen is
    /// full at once; otherwise each drop waits up to 800 frames before it first appears.
    void Begin(engine::CDirectDrawSurface* target, int count, int angle, double speed, int spread, int strength,
               bool now);

    const std::vector<Drop>& GetDrops() const { return m_drops; }
    std::vector<Drop>& GetDrops() { return m_drops; }

private:
    void Step();
    void Spawn(Drop& d);
    void ClearParticles() override;

    int m_strength = 30;
    std::vector<Drop> m_drops;
};

}  // namespace game
