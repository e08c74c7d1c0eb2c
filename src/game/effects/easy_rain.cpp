// Rain.
#include "game/effects/easy_rain.h"

#include <algorithm>

#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"

namespace game {

// Runs the rain over the target surface. Begin takes the settings and either scatters the drops or
// gives each a random wait; Step then moves each active drop and draws its streak in the same
// pass. A drop that leaves the screen turns inactive and gets new random values in the next step.
CEasyRain::CEasyRain()
    : WeatherEffect("CEasyRain", platform::Utf8ToCp932("CEasyRain::【簡易雨クラス】"), kMaxParticles, 0, 5, 0.0),
      m_drops(kMaxParticles) {
    SetCallback(1, &CEasyRain::Step);
}

void CEasyRain::ClearParticles() { std::fill(m_drops.begin(), m_drops.end(), Drop{}); }

void CEasyRain::Spawn(Drop& d) {
    d.pos = SpawnPoint();
    d.length = platform::CrtRand() % 90 + 10;
    // The integer division comes first: length 99 gives 49 * 3 = 147.
    d.bonus = d.length / 2 * 3;
    d.turn = platform::CrtRand() % m_spread;
    d.strength = m_strength * d.length / 100;
    d.active = true;
}

void CEasyRain::Begin(engine::CDirectDrawSurface* target, int count, int angle, double speed, int spread, int strength,
                      bool now) {
    BeginCommon(target, count, angle, speed, spread);
    // Set before the loop because Spawn works out each drop's strength from it.
    m_strength = std::clamp(strength, 1, 100);
    for (int i = 0; i < m_count; ++i) {
        Drop& d = m_drops[static_cast<size_t>(i)];
        if (now) {
            Spawn(d);
            const int along = platform::CrtRand() % 1000;
            d.pos.x += along * m_dir.x;
            d.pos.y += along * m_dir.y;
        } else {
            d.delay = platform::CrtRand() % 800;
        }
    }
    Link();
}

void CEasyRain::Step() {
    if (!m_target || !m_target->HasSurface()) return;
    for (int i = 0; i < m_count; ++i) {
        Drop& d = m_drops[static_cast<size_t>(i)];
        if (d.delay > 0) {
            --d.delay;
            continue;
        }
        if (!d.active) {
            Spawn(d);
            continue;
        }
        const Vec2 dir = Polar(m_angle + d.turn, 1);
        const double v = m_speed + d.bonus;
        d.pos.x += v * dir.x;
        d.pos.y += v * dir.y;
        if (OffScreen(d.pos)) {
            d.active = false;
            continue;
        }
        // The product peaks at middle lengths. At strength 30 it reaches at most 14 (length 70: 70
        // * 21 / 100), so the floor of 15 decides; strength 100 reaches 49.
        const int strength = std::max(15, (140 - d.length) * d.strength / 100);
        m_target->DrawLine(static_cast<int>(d.pos.x), static_cast<int>(d.pos.y),
                           static_cast<int>(d.pos.x + 2 * d.length * dir.x),
                           static_cast<int>(d.pos.y + 2 * d.length * dir.y), strength);
    }
    m_target->AddDirtyRect(0, 0, m_target->GetWidth(), m_target->GetHeight());
}

}  // namespace game
