// The shared part of the weather effects.
#include "game/effects/weather_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/crt_rand.h"

namespace game {
namespace {

struct DegreeTable {
    double sin[360], cos[360];
    DegreeTable() {
        for (int i = 0; i < 360; ++i) {
            sin[i] = std::sin(i * 3.14 / 180.0);
            cos[i] = std::cos(i * 3.14 / 180.0);
        }
    }
};
const DegreeTable& Degrees() {
    static const DegreeTable table;
    return table;
}

}  // namespace

// Angles are kept within one turn: the script may give any int, and particles add their own turn.
static int NormalDegrees(int degrees) { return ((degrees % 360) + 360) % 360; }

Vec2 WeatherEffect::Polar(int degrees, double r) {
    const int a = NormalDegrees(degrees);
    return {r * Degrees().sin[a], r * Degrees().cos[a]};
}

int WeatherEffect::RandomDepth() {
    const int r = platform::CrtRand() % 100;
    if (r <= 4) return platform::CrtRand() % 10 + 90;
    if (r < 40) return platform::CrtRand() % 40 + 30;
    return platform::CrtRand() % 30;
}

WeatherEffect::WeatherEffect(const char* class_name, const std::string& task_name, int count, int angle, int spread,
                             double speed)
    : CGameTask(class_name, task_name), m_count(count), m_angle(NormalDegrees(angle)), m_spread(spread),
      m_speed(speed) {
    UpdateVectors();
}

void WeatherEffect::UpdateVectors() {
    m_dir = Polar(m_angle, 1);
    m_side = Polar(m_angle + 90, 1);
    const Vec2 back = Polar(m_angle, -600);
    m_origin = {back.x - 600 * m_side.x, back.y - 600 * m_side.y};
}

void WeatherEffect::SetCount(int count) { m_count = std::clamp(count, 0, kMaxParticles); }

void WeatherEffect::SetAngle(int degrees) {
    // Particles keep their own turn past the base angle, so they all follow it at once.
    m_angle = NormalDegrees(degrees);
    UpdateVectors();
}

void WeatherEffect::SetSpread(int spread) { m_spread = std::clamp(spread, 1, 360); }

void WeatherEffect::Stop() {
    if (IsRunning()) Finish();
}

void WeatherEffect::BeginCommon(engine::CDirectDrawSurface* target, int count, int angle, double speed, int spread) {
    m_target = target;
    SetCount(count);
    SetSpread(spread);
    m_speed = speed;
    m_angle = NormalDegrees(angle);
    UpdateVectors();
    ClearParticles();
}

void WeatherEffect::Link() {
    // A script may stop and start an effect within one frame: the stop's kill flag would make
    // the sweep drop the effect just started, so it is taken back.
    SetKill(false);
    Start(engine::kPrioritySystem);
}

Vec2 WeatherEffect::SpawnPoint() const {
    const int d = platform::CrtRand() % 1400;
    return {m_origin.x + d * m_side.x + 400, m_origin.y + d * m_side.y + 300};
}

bool WeatherEffect::OffScreen(const Vec2& p) { return p.x < -800 || p.y < -800 || p.x > 1600 || p.y > 1400; }

bool WeatherEffect::PastGround(double y, double z) const {
    return y > m_ground && (y - m_ground) * m_speed_size / (600 - m_ground) > z;
}

}  // namespace game
