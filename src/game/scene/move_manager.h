// Movement records of the scene objects and the rules that step them: 2-D moves with linear,
// ease-in and ease-out interpolation, 1-D linear fades, random and sine shakes. The records
// live in the objects they drive; once per frame the scene steps each active one.
#pragma once
#include <cstdint>
#include <string>

#include "engine/task/task.h"

namespace game {

/// Easing of one coordinate of a 2-D move.
enum class Ease : int {
    Linear = 0,  ///< s + c x t / n
    In = 1,      ///< "+": slow start
    Out = 2,     ///< "-": slow end
};

/// A 2-D movement (also used with only its first coordinate, for the zoom rate).
struct MoveRecord {
    int start_x = 0, start_y = 0;
    int target_x = 0, target_y = 0;
    int frame = 0;   ///< frame counter t
    int frames = 0;  ///< frame count n
    int active = 0;
    Ease ease_x = Ease::Linear, ease_y = Ease::Linear;
};

/// A 1-D linear movement (opacity).
struct FadeRecord {
    int start = 0, target = 0;
    int frame = 0;
    int frames = 0;
    int active = 0;
};

/// Kind 0 jumps randomly within the amplitude on every other frame; kind 1 follows a sine.
struct ShakeRecord {
    int amplitude_x = 0, amplitude_y = 0;
    int final_x = 0, final_y = 0;  ///< the offsets left when the shake ends (always 0)
    double phase_x = 0, phase_y = 0;
    double phase_speed_x = 0, phase_speed_y = 0;  ///< radians per frame
    int frame = 0;
    int frames = 0;
    int active = 0;
    int kind = 0;
};

class CMoveManager : public engine::CTask {
public:
    /// Task "CMoveManager::【移動管理クラス】"; its callbacks do nothing (the scene steps the
    /// records itself).
    CMoveManager();
    static const char* ClassName() { return "CMoveManager"; }

    /// Value at frame t of n from s to e. Linear is integer arithmetic truncating towards zero;
    /// the eased forms are computed in floating point and truncated. Needs n > 0.
    static int Interpolate(int s, int e, int t, int n, Ease ease);

    /// One step of a move: while t < n the interpolated pair, then the target (and the record
    /// ends). A move over n frames gives n + 1 values, the start first and the target last.
    /// \returns 1 with x, y written, or 0 (untouched) when the record is not active.
    static int StepMove(MoveRecord& move, int& x, int& y);
    /// The same for a fade (linear). \returns 1 with value written, or 0.
    static int StepFade(FadeRecord& fade, int& value);
    /// One step of a shake. x, y hold the current offsets on entry: a random shake keeps a
    /// coordinate whose amplitude is not positive. The random kind draws from the C library
    /// generator (platform::CrtRand), two values per shaken coordinate on odd frames.
    /// \returns 1 with x, y written, or 0 when the record is not active.
    static int StepShake(ShakeRecord& shake, int& x, int& y);

    /// Starts a record: counter 0, active.
    static void Start(MoveRecord& move, int sx, int sy, int ex, int ey, int frames, Ease ease_x, Ease ease_y);
    static void Start(FadeRecord& fade, int start, int target, int frames);
    /// kind 0 random; kind 1 sine with phases from 0 advancing by the given speeds.
    static void StartShake(ShakeRecord& shake, int kind, int ax, int ay, int frames, double speed_x = 0,
                           double speed_y = 0);
};

/// "+" is ease-in, "-" ease-out, anything else linear.
Ease EaseFromArg(const std::string& arg);
/// The length of a wait on an animation of `frames` frames at the nominal 30 per second.
inline int AnimationWaitMs(int frames) { return static_cast<int>(int64_t{frames} * 1000 / 30); }

}  // namespace game
