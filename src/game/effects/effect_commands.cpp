// The screen update and weather commands of the scripts.
#include "game/effects/effect_commands.h"

#include "base/log.h"
#include "game/effects/transition_set.h"
#include "game/resources/definition_table.h"

namespace game {
namespace {

bool IsNow(const TagView& tag) { return tag.Is(1, "Now"); }

// A setting reaches the running effect at once with the others (a stopped one takes them when
// it starts).
StepCode Tune(WeatherSetting& setting, WeatherEffect& effect, int32_t WeatherSetting::*field, const TagView& tag) {
    setting.*field = tag.Number(0);
    effect.SetCount(setting.power);
    effect.SetSpeed(setting.speed);
    effect.SetAngle(setting.angle);
    effect.SetSpread(setting.randomness);
    return StepCode::GoOn;
}

// The screen a switched effect falls over: null when it was switched off (it stops) or when
// there is no screen.
engine::CDirectDrawSurface* ScreenFor(const WeatherSetting& setting, WeatherEffect& effect, const char* what,
                                      const EffectCommandHost& host) {
    if (!setting.on) {
        effect.Stop();
        return nullptr;
    }
    engine::CDirectDrawSurface* back = host.BackBuffer();
    if (!back) LOG_WARN("script", "no screen for the %s", what);
    return back;
}

// The leaves start with the set as it stands now.
StepCode FallLeaves(const EffectCommandContext& c, const TagView& tag) {
    engine::CDirectDrawSurface* back = ScreenFor(c.leaves, c.leaf_effect, "leaves", c.host);
    if (!back) return StepCode::GoOn;
    const LeafSet set = ToLeafSet(c.leaf_set);
    const WeatherSetting& s = c.leaves;
    // Leaves whose pictures all fail to load must not go on falling with the kinds of an
    // earlier start, which are gone now.
    if (!c.leaf_effect.Begin(back, set, s.power, s.angle, s.speed, s.randomness, IsNow(tag))) c.leaf_effect.Stop();
    return StepCode::GoOn;
}

}  // namespace

// --- Update --------------------------------------------------------------------------------

StepCode CmdUpdate(const EffectCommandContext& c, const TagView& tag) {
    if (!c.host.ComposeNewScene()) return StepCode::StopFrame;
    // Skipping and the cut-effects setting show the new scene at once. A transition also
    // needs the interpreter in the task list: its completion puts it back there.
    if (c.host.IsInstant() || !c.host.MayHandOver()) return StepCode::StopFrame;

    UpdateRequest request;
    request.type = tag.Text(0);
    const int time = tag.Number(1);
    request.time = time > 0 ? static_cast<uint32_t>(time) : 0;
    request.file = tag.Text(2);
    request.direction = tag.Text(3);
    request.frames = tag.Number(3);
    request.cell_width = tag.Number(4);
    request.cell_height = tag.Number(5);
    c.host.RunTransition(request);
    return StepCode::StopFrame;
}

// --- weather switches ----------------------------------------------------------------------

StepCode CmdEasyRain(const EffectCommandContext& c, const TagView& tag) {
    c.rain.on = tag.IsOn(0) ? 1 : 0;
    engine::CDirectDrawSurface* back = ScreenFor(c.rain, c.rain_effect, "rain", c.host);
    if (!back) return StepCode::GoOn;
    // The script's rain always streaks at 30 % strength.
    const WeatherSetting& s = c.rain;
    c.rain_effect.Begin(back, s.power, s.angle, s.speed, s.randomness, 30, IsNow(tag));
    return StepCode::GoOn;
}

StepCode CmdEasySnow(const EffectCommandContext& c, const TagView& tag) {
    c.snow.on = tag.IsOn(0) ? 1 : 0;
    engine::CDirectDrawSurface* back = ScreenFor(c.snow, c.snow_effect, "snow", c.host);
    if (!back) return StepCode::GoOn;
    const WeatherSetting& s = c.snow;
    c.snow_effect.Begin(back, s.power, s.angle, s.speed, s.randomness, IsNow(tag));
    return StepCode::GoOn;
}

StepCode CmdEasyLeaf(const EffectCommandContext& c, const TagView& tag) {
    c.leaves.on = tag.IsOn(0) ? 1 : 0;
    if (c.leaves.on) {
        // The plain leaf command always falls with the game's own three leaves.
        static constexpr LeafEntry kLeaves[3] = {
            {1, "chaha00.bmp", 80, 64, 6, 4},
            {1, "chaha01.bmp", 80, 80, 8, 5},
            {1, "chaha02.bmp", 112, 48, 8, 6},
        };
        for (int i = 0; i < kLeafEntries; ++i) c.leaf_set[i] = i < 3 ? kLeaves[i] : LeafEntry{};
    }
    return FallLeaves(c, tag);
}

StepCode CmdEasyLeafCustom(const EffectCommandContext& c, const TagView& tag) {
    c.leaves.on = tag.IsOn(0) ? 1 : 0;
    return FallLeaves(c, tag);
}

// --- weather settings ----------------------------------------------------------------------

StepCode CmdEasyRainPow(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.rain, c.rain_effect, &WeatherSetting::power, tag);
}
StepCode CmdEasyRainSpeed(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.rain, c.rain_effect, &WeatherSetting::speed, tag);
}
StepCode CmdEasyRainAngle(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.rain, c.rain_effect, &WeatherSetting::angle, tag);
}
StepCode CmdEasyRainRand(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.rain, c.rain_effect, &WeatherSetting::randomness, tag);
}
StepCode CmdEasySnowPow(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.snow, c.snow_effect, &WeatherSetting::power, tag);
}
StepCode CmdEasySnowSpeed(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.snow, c.snow_effect, &WeatherSetting::speed, tag);
}
StepCode CmdEasySnowAngle(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.snow, c.snow_effect, &WeatherSetting::angle, tag);
}
StepCode CmdEasySnowRand(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.snow, c.snow_effect, &WeatherSetting::randomness, tag);
}
StepCode CmdEasyLeafPow(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.leaves, c.leaf_effect, &WeatherSetting::power, tag);
}
StepCode CmdEasyLeafSpeed(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.leaves, c.leaf_effect, &WeatherSetting::speed, tag);
}
StepCode CmdEasyLeafAngle(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.leaves, c.leaf_effect, &WeatherSetting::angle, tag);
}
StepCode CmdEasyLeafRand(const EffectCommandContext& c, const TagView& tag) {
    return Tune(c.leaves, c.leaf_effect, &WeatherSetting::randomness, tag);
}

// --- the leaf set --------------------------------------------------------------------------

StepCode CmdEasyLeafInit(const EffectCommandContext& c, const TagView&) {
    for (LeafEntry& e : c.leaf_set) e.used = 0;
    return StepCode::GoOn;
}

StepCode CmdEasyLeafSet(const EffectCommandContext& c, const TagView& tag) {
    const int index = tag.Number(0);
    if (index < 0 || index >= kLeafEntries) return StepCode::GoOn;
    LeafEntry& e = c.leaf_set[index];
    CopyTextField(e.file, sizeof e.file, tag.Arg(1));
    e.a = tag.Number(2);
    e.b = tag.Number(3);
    e.c = tag.Number(4);
    e.d = tag.Number(5);
    e.used = 1;
    return StepCode::GoOn;
}

}  // namespace game
