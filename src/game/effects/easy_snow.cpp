// Snow.
#include "game/effects/easy_snow.h"

#include <algorithm>

#include "base/log.h"
#include "engine/graphics/image_source.h"
#include "engine/platform/cp932.h"
#include "engine/platform/crt_rand.h"

namespace game {

// Runs the snow over the target surface. Begin loads the pictures, takes the settings and seeds
// the flakes, at once or behind random waits. Step then draws each active flake and moves it on,
// in array order; since the pictures are added to the screen, no sorting by depth is needed.
CEasySnow::CEasySnow()
    : WeatherEffect("CEasySnow", platform::Utf8ToCp932("CEasySnow::【簡易雪クラス】"), 1000, 0, 5, 0.0),
      m_flakes(kMaxParticles) {
    SetCallback(1, &CEasySnow::Step);
}

void CEasySnow::ClearParticles() { std::fill(m_flakes.begin(), m_flakes.end(), Flake{}); }

void CEasySnow::Spawn(Flake& f) {
    f.pos = SpawnPoint();
    f.z = RandomDepth();
    f.dz = m_dz * 0.2;
    f.image = platform::CrtRand() % 3;
    f.turn = platform::CrtRand() % m_spread;
    f.speed = platform::CrtRand() % 2 + f.z * 0.1 + 1;
    f.active = true;
}

void CEasySnow::Begin(engine::CDirectDrawSurface* target, int count, int angle, double speed, int spread, bool now,
                      int speed_size, int size, double dz) {
    static const std::string kFiles[3] = {platform::Utf8ToCp932("雪.bmp"), platform::Utf8ToCp932("雪2.bmp"),
                                          platform::Utf8ToCp932("雪3.bmp")};
    // The pictures are loaded in the target's pixel format, so this waits for a target with a
    // surface; Step makes the same check before it draws.
    if (target && target->HasSurface()) {
        for (int i = 0; i < 3; ++i) {
            m_images[i].Release();
            if (m_images[i].LoadImage(kFiles[i], engine::kDdsCapsSystemMemory, target->GetPixelFormatCode(),
                                      engine::kImageSlot) != 0)
                LOG_WARN("effects", "snow picture %s does not load", kFiles[i].c_str());
        }
    }
    BeginCommon(target, count, angle, speed, spread);
    m_speed_size = speed_size;
    m_size = size;
    // Spawn reads the drift, so it is set before the loop.
    m_dz = dz;
    for (int i = 0; i < m_count; ++i) {
        Flake& f = m_flakes[static_cast<size_t>(i)];
        if (now) {
            Spawn(f);
            const int along = platform::CrtRand() % 1000;
            f.pos.x += along * m_dir.x;
            f.pos.y += along * m_dir.y;
        } else {
            f.delay = platform::CrtRand() % 800;
        }
    }
    Link();
}

void CEasySnow::Step() {
    if (!m_target || !m_target->HasSurface()) return;
    for (int i = 0; i < m_count; ++i) {
        Flake& f = m_flakes[static_cast<size_t>(i)];
        if (f.delay > 0) {
            --f.delay;
            continue;
        }
        if (!f.active) {
            Spawn(f);
            continue;
        }
        // Depth 50 at size 20 gives 11 pixels, drawn 5 left of and above the position to centre
        // the flake. A negative drift can take the depth below zero, where the size may reach 0
        // and the flake is skipped.
        const int c = FlakeSize(f.z);
        if (c > 0)
            m_target->StretchAddBlt(static_cast<int>(f.pos.x) - c / 2, static_cast<int>(f.pos.y) - c / 2, c, c,
                                    &m_images[f.image], nullptr);
        const Vec2 dir = Polar(m_angle + f.turn, 1);
        const double v = m_speed + f.speed;
        f.pos.x += v * dir.x;
        f.pos.y += v * dir.y;
        f.z += f.dz;
        // The random 0 or 1 is drawn anew each frame, so a flake at depth 50 wavers between 6 and
        // 7.
        f.speed = platform::CrtRand() % 2 + f.z * 0.1 + 1;
        // The delay has run out by now, so the flake respawns in the next step.
        if (OffScreen(f.pos) || PastGround(f.pos.y, f.z)) f.active = false;
    }
    m_target->AddDirtyRect(0, 0, m_target->GetWidth(), m_target->GetHeight());
}

}  // namespace game
