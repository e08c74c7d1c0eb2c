// The interpolation and shake rules of the scene's movement records.
#include "game/scene/move_manager.h"

#include <cmath>
#include <limits>

#include "engine/platform/crt_rand.h"

namespace game {
namespace {

// "CMoveManager::【移動管理クラス】" in CP932.
constexpr char kTaskName[] = "CMoveManager::\x81\x79\x88\xda\x93\xae\x8a\xc7\x97\x9d\x83\x4e\x83\x89\x83\x58\x81\x7a";

// One coordinate of a random shake: a magnitude in (0, amplitude], then a sign that is
// negative when the second value is even.
int RandomOffset(int amplitude) {
    // The remainder lies in 0 to amplitude - 1, so an amplitude of 5 yields 5 down to 1 and never
    // 0. The amplitude must be positive, as the modulo would otherwise divide by zero; StepShake
    // checks this.
    const int magnitude = amplitude - platform::CrtRand() % amplitude;
    return platform::CrtRand() % 2 == 0 ? -magnitude : magnitude;
}

// Truncates towards zero; the eased forms can land a rounding error outside the int range
// when start and target lie at its ends.
int Truncate(double v) {
    // The negated comparisons also catch NaN, which ends up at the minimum. Casting a value
    // outside the int range would be undefined behaviour.
    if (!(v > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(v < 2147483648.0)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace

CMoveManager::CMoveManager() : CTask(kTaskName) {}

// The difference is taken in 64 bits because e - s can exceed an int. From 0 to 100 over 4 frames,
// t = 1, 2, 3 gives 25, 50, 75 linear, 6, 25, 56 for In and 43, 75, 93 for Out.
int CMoveManager::Interpolate(int s, int e, int t, int n, Ease ease) {
    const int64_t c = int64_t{e} - s;
    switch (ease) {
    case Ease::In: {
        const double k = static_cast<double>(c) / (static_cast<double>(n) * n);
        return Truncate(s + k * t * t);
    }
    case Ease::Out: {
        const double k = static_cast<double>(c) / (static_cast<double>(n) * n);
        const double d = static_cast<double>(t) - n;
        return Truncate(s + (static_cast<double>(c) - k * d * d));
    }
    case Ease::Linear: break;
    }
    // Multiplies before dividing to keep the precision. Only the travelled part is truncated: from
    // 10 to 0 over 3 frames, t = 1 gives 10 - 3 = 7.
    return static_cast<int>(s + c * t / n);
}

int CMoveManager::StepMove(MoveRecord& m, int& x, int& y) {
    if (!m.active) return 0;
    // Interpolate divides by the frame count, and this test shields it: a count of 0 or less goes
    // straight to the target on the first step.
    if (m.frame < m.frames) {
        x = Interpolate(m.start_x, m.target_x, m.frame, m.frames, m.ease_x);
        y = Interpolate(m.start_y, m.target_y, m.frame, m.frames, m.ease_y);
    } else {
        x = m.target_x;
        // The target is assigned and not computed, so rounding cannot leave the object short of
        // it.
        y = m.target_y;
        m.active = 0;
    }
    ++m.frame;
    return 1;
}

int CMoveManager::StepFade(FadeRecord& f, int& value) {
    if (!f.active) return 0;
    if (f.frame < f.frames) {
        value = Interpolate(f.start, f.target, f.frame, f.frames, Ease::Linear);
    } else {
        value = f.target;
        f.active = 0;
    }
    ++f.frame;
    return 1;
}

int CMoveManager::StepShake(ShakeRecord& s, int& x, int& y) {
    if (!s.active) return 0;
    if (s.frame >= s.frames) {
        x = s.final_x;
        y = s.final_y;
        s.active = 0;
    } else if (s.kind == 0) {
        // Even frames return to the rest position, so the picture jumps out and back; the first
        // step, frame 0, shows no displacement.
        if (s.frame % 2 == 0) {
            x = 0;
            y = 0;
        } else {
            if (s.amplitude_x > 0) x = RandomOffset(s.amplitude_x);
            if (s.amplitude_y > 0) y = RandomOffset(s.amplitude_y);
        }
    } else {
        // The phase advances after use, so the motion begins at 0. With amplitude 10 and 0.5
        // radians per frame the offsets run 0, 4, 8, 9.
        x = static_cast<int>(std::sin(s.phase_x) * s.amplitude_x);
        y = static_cast<int>(std::sin(s.phase_y) * s.amplitude_y);
        s.phase_x += s.phase_speed_x;
        s.phase_y += s.phase_speed_y;
    }
    ++s.frame;
    return 1;
}

// Overwrites each field of the record, so it may be called on one that is still running.
void CMoveManager::Start(MoveRecord& m, int sx, int sy, int ex, int ey, int frames, Ease ease_x, Ease ease_y) {
    m.start_x = sx;
    m.start_y = sy;
    m.target_x = ex;
    m.target_y = ey;
    m.frames = frames;
    m.frame = 0;
    m.ease_x = ease_x;
    m.ease_y = ease_y;
    m.active = 1;
}

void CMoveManager::Start(FadeRecord& f, int start, int target, int frames) {
    f.start = start;
    f.target = target;
    f.frames = frames;
    f.frame = 0;
    f.active = 1;
}

// Phases restart at 0, so a repeated shake does not continue the previous swing.
void CMoveManager::StartShake(ShakeRecord& s, int kind, int ax, int ay, int frames, double speed_x, double speed_y) {
    s.kind = kind;
    s.amplitude_x = ax;
    s.amplitude_y = ay;
    s.final_x = 0;
    s.final_y = 0;
    s.phase_x = 0;
    s.phase_y = 0;
    s.phase_speed_x = speed_x;
    s.phase_speed_y = speed_y;
    s.frames = frames;
    s.frame = 0;
    s.active = 1;
}

Ease EaseFromArg(const std::string& arg) {
    if (arg == "+") return Ease::In;
    if (arg == "-") return Ease::Out;
    return Ease::Linear;
}

}  // namespace game
