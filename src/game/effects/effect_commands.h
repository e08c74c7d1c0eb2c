// The screen update and weather commands as the interpreter runs them. Update composes the new
// scene beside the old one and hands the screen to a transition; the weather commands keep
// their settings where a save holds them and switch and tune the three effects that fall over
// the back buffer.
#pragma once
#include "game/effects/easy_leaf.h"
#include "game/effects/easy_rain.h"
#include "game/effects/easy_snow.h"
#include "game/effects/effect_command_host.h"
#include "game/effects/weather_setting.h"
#include "game/task/step_code.h"
#include "game/task/tag_view.h"

namespace game {

/// What the update and weather commands reach: the settings a save holds, the three effects
/// and the interpreter.
struct EffectCommandContext {
    WeatherSetting& rain;
    WeatherSetting& snow;
    WeatherSetting& leaves;
    LeafEntry (&leaf_set)[kLeafEntries];
    CEasyRain& rain_effect;
    CEasySnow& snow_effect;
    CEasyLeaf& leaf_effect;
    EffectCommandHost& host;
};

/// Update type, time, file, direction | frames, cell width, cell height. StopFrame.
StepCode CmdUpdate(const EffectCommandContext& c, const TagView& tag);

// The weather switches: "ON" starts the effect with its settings ("Now": the screen full at
// once), anything else stops it. EasyLeaf falls with the game's three leaves, EasyLeafCustom
// with the set as the script left it.
StepCode CmdEasyRain(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasySnow(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyLeaf(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyLeafCustom(const EffectCommandContext& c, const TagView& tag);

// The weather settings: one value each; a running effect takes all its values at once.
StepCode CmdEasyRainPow(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyRainSpeed(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyRainAngle(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyRainRand(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasySnowPow(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasySnowSpeed(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasySnowAngle(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasySnowRand(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyLeafPow(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyLeafSpeed(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyLeafAngle(const EffectCommandContext& c, const TagView& tag);
StepCode CmdEasyLeafRand(const EffectCommandContext& c, const TagView& tag);

// The script's leaf set.
/// EasyLeafInit: every entry unused.
StepCode CmdEasyLeafInit(const EffectCommandContext& c, const TagView& tag);
/// EasyLeafSet index (0-4), file, cell width, cell height, frames, frame duration.
StepCode CmdEasyLeafSet(const EffectCommandContext& c, const TagView& tag);

}  // namespace game
