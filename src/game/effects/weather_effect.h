// What the three weather effects share: particles that fall along a base angle with a random
// spread, spawned along a line far up-wind of the screen and spawned again once they have left
// a wide box around it; depth for the snow and the leaves, with a ground line that near
// particles fall further past. Each effect is a task at the weather priority that moves and
// draws its particles onto the back buffer once per frame.
#pragma once
#include <cstdint>
#include <string>

#include "engine/graphics/direct_draw_surface.h"
#include "game/task/game_task.h"

namespace game {

struct Vec2 {
    double x = 0, y = 0;
};

class WeatherEffect : public CGameTask {
public:
    static constexpr int kMaxParticles = 1999;

    /// The particle count, clamped to 0..1999; new slots are spawned on the next frame.
    void SetCount(int count);
    /// Base speed in pixels per frame.
    void SetSpeed(double speed) { m_speed = speed; }
    /// Base angle in degrees (0 points down the screen, 90 to the right); moves the spawn line
    /// and turns every particle with it.
    void SetAngle(int degrees);
    /// Angle spread: particles fall at the base angle plus 0..spread - 1 degrees; clamped to
    /// 1..360.
    void SetSpread(int spread);
    /// Takes the effect out of the task list (its particles stay as they are until the next
    /// start clears them).
    void Stop();

    int GetCount() const { return m_count; }
    double GetSpeed() const { return m_speed; }
    int GetAngle() const { return m_angle; }
    int GetSpread() const { return m_spread; }
    /// Where particles are spawned from and the directions along and across the fall.
    Vec2 GetOrigin() const { return m_origin; }
    Vec2 GetDirection() const { return m_dir; }
    Vec2 GetSide() const { return m_side; }

    /// (r sin a, r cos a) for a in degrees, reduced into 0..359, from a 360-entry table built
    /// with the factor 3.14 / 180 (so 90 degrees is a hair short of a right angle).
    static Vec2 Polar(int degrees, double r);
    /// A depth drawn as the effects draw it: 5 % near (90..99), 35 % middle (30..69), 60 % far
    /// (0..29). Nearer particles are larger and faster.
    static int RandomDepth();

protected:
    WeatherEffect(const char* class_name, const std::string& task_name, int count, int angle, int spread, double speed);

    /// Sets the common values and clears the particles.
    void BeginCommon(engine::CDirectDrawSurface* target, int count, int angle, double speed, int spread);
    /// Links the task at the weather priority.
    void Link();
    /// A point on the spawn line: rand() % 1400 pixels along the side vector from the origin.
    Vec2 SpawnPoint() const;
    /// Outside the box (-800, -800) to (1600, 1400).
    static bool OffScreen(const Vec2& p);
    /// Below the ground line and past it by more than the depth allows.
    bool PastGround(double y, double z) const;
    virtual void ClearParticles() = 0;

    engine::CDirectDrawSurface* m_target = nullptr;
    int m_count;
    int m_angle;
    int m_spread;
    double m_speed;
    int m_speed_size = 50;  // how far below the ground line a particle falls per depth unit
    double m_ground = 300;
    Vec2 m_dir, m_side, m_origin;

private:
    void UpdateVectors();
};

}  // namespace game
