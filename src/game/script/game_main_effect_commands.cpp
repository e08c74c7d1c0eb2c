// The interpreter's screen update and weather commands. Update composes the new scene beside
// the old one and hands the screen to a transition until it calls back; the weather commands
// keep their settings in the interpreter (a save holds them) and switch and tune the three
// effects that fall over the back buffer.
#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "game/script/game_main.h"

namespace game {
namespace {

bool IsNow(const char* tag) { return CScriptParser::EqualsNoCase(ArgText(tag, 1).c_str(), "Now"); }

// The interpreter's leaf set in the effect's form (both keep the layout a save file holds).
LeafSet ToLeafSet(const LeafEntry (&entries)[CGameMain::kLeafEntries]) {
    LeafSet set;
    for (int i = 0; i < CGameMain::kLeafEntries; ++i) {
        LeafTypeEntry& out = set[static_cast<std::size_t>(i)];
        out.used = entries[i].used;
        std::memcpy(out.file, entries[i].file, sizeof out.file);
        out.width = entries[i].a;
        out.height = entries[i].b;
        out.frames = entries[i].c;
        out.duration = entries[i].d;
    }
    return set;
}

}  // namespace

// --- Update --------------------------------------------------------------------------------

StepCode CGameMain::CmdUpdate(const char* tag, int) {
    // Movements end where they were going, so that the new picture is their end state.
    m_scene.FinishAll();
    engine::CDirectDrawSurface* old_picture = m_source_surface.get();
    engine::CDirectDrawSurface* new_picture = m_scene_surface.get();
    if (!old_picture || !new_picture) {
        // No screen to draw on: the scene is composed whenever one appears.
        m_redraw_needed = true;
        return StepCode::StopFrame;
    }
    // The scene surface still holds the picture of the last composition, which is the one on
    // the screen: it becomes the old picture before the layers are drawn anew.
    old_picture->Blt(0, 0, old_picture->GetWidth(), old_picture->GetHeight(), new_picture, 0, 0, 0);
    m_scene.Render(*new_picture);
    m_redraw_needed = false;
    // Skipping and the cut-effects setting show the new scene at once. A transition also
    // needs the interpreter in the task list: its completion puts it back there.
    if (IsInstant() || !IsRunning()) return StepCode::StopFrame;

    UpdateRequest request;
    request.type = ArgText(tag, 0);
    const int time = Number(tag, 1);
    request.time = time > 0 ? static_cast<uint32_t>(time) : 0;
    request.file = ArgText(tag, 2);
    request.direction = ArgText(tag, 3);
    request.frames = Number(tag, 3);
    request.cell_width = Number(tag, 4);
    request.cell_height = Number(tag, 5);

    m_transitions.SetDestination(BackBuffer());
    m_handing_over = true;
    m_resumed_in_hand_over = false;
    const int started = m_transitions.StartUpdate(request, old_picture, new_picture, this, &CGameMain::Resume);
    m_handing_over = false;
    // Nothing started (an unknown kind, a mask that does not load): the new scene shows in
    // the next frame and the script goes on after it.
    if (started && !m_resumed_in_hand_over && IsRunning()) Finish();
    return StepCode::StopFrame;
}

// --- weather -------------------------------------------------------------------------------

StepCode CGameMain::CmdEasyRain(const char* tag, int arg_count) {
    CmdWeatherSwitch(tag, arg_count);
    if (!m_rain.on) {
        m_rain_effect.Stop();
        return StepCode::GoOn;
    }
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!back) {
        LOG_WARN("script", "no screen for the rain");
        return StepCode::GoOn;
    }
    // The script's rain always streaks at 30 % strength.
    m_rain_effect.Begin(back, m_rain.power, m_rain.angle, m_rain.speed, m_rain.randomness, 30, IsNow(tag));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdEasySnow(const char* tag, int arg_count) {
    CmdWeatherSwitch(tag, arg_count);
    if (!m_snow.on) {
        m_snow_effect.Stop();
        return StepCode::GoOn;
    }
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!back) {
        LOG_WARN("script", "no screen for the snow");
        return StepCode::GoOn;
    }
    m_snow_effect.Begin(back, m_snow.power, m_snow.angle, m_snow.speed, m_snow.randomness, IsNow(tag));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdEasyLeaf(const char* tag, int arg_count) {
    // EasyLeaf puts the game's three leaves into the set first (CmdWeatherSwitch does);
    // EasyLeafCustom falls with the set as the script left it.
    CmdWeatherSwitch(tag, arg_count);
    if (!m_leaves.on) {
        m_leaf_effect.Stop();
        return StepCode::GoOn;
    }
    engine::CDirectDrawSurface* back = BackBuffer();
    if (!back) {
        LOG_WARN("script", "no screen for the leaves");
        return StepCode::GoOn;
    }
    const LeafSet set = ToLeafSet(m_leaf_set);
    // Leaves whose pictures all fail to load must not go on falling with the kinds of an
    // earlier start, which are gone now.
    if (!m_leaf_effect.Begin(back, set, m_leaves.power, m_leaves.angle, m_leaves.speed, m_leaves.randomness, IsNow(tag)))
        m_leaf_effect.Stop();
    return StepCode::GoOn;
}

StepCode CGameMain::CmdEasySetting(const char* tag, int arg_count) {
    CmdWeatherSetting(tag, arg_count);
    // The stored values reach the running effect at once (a stopped one takes them when it
    // starts). The command's name begins with its effect's: EasyRainPow, EasySnowAngle, ...
    Arg name;
    CScriptParser::GetTagName(tag, name);
    struct Target {
        const char* prefix;
        const WeatherSetting& setting;
        WeatherEffect& effect;
    };
    const Target targets[] = {
        {"EasyRain", m_rain, m_rain_effect}, {"EasySnow", m_snow, m_snow_effect}, {"EasyLeaf", m_leaves, m_leaf_effect}};
    for (const Target& t : targets) {
        char prefix[9] = {};
        std::memcpy(prefix, name, std::min<std::size_t>(std::strlen(name), 8));
        if (!CScriptParser::EqualsNoCase(prefix, t.prefix)) continue;
        t.effect.SetCount(t.setting.power);
        t.effect.SetSpeed(t.setting.speed);
        t.effect.SetAngle(t.setting.angle);
        t.effect.SetSpread(t.setting.randomness);
    }
    return StepCode::GoOn;
}

// --- saves ---
void CGameMain::RestartWeather() {
    engine::CDirectDrawSurface* back = BackBuffer();
    if (m_rain.on && back)
        m_rain_effect.Begin(back, m_rain.power, m_rain.angle, m_rain.speed, m_rain.randomness, 30, true);
    else
        m_rain_effect.Stop();
    if (m_snow.on && back)
        m_snow_effect.Begin(back, m_snow.power, m_snow.angle, m_snow.speed, m_snow.randomness, true);
    else
        m_snow_effect.Stop();
    if (!m_leaves.on || !back) {
        m_leaf_effect.Stop();
        return;
    }
    // The standard kinds first, then the stored set's used entries from slot 0 on.
    LeafSet set{};
    PutStandardLeafTypes(set);
    const LeafSet stored = ToLeafSet(m_leaf_set);
    std::size_t slot = 0;
    for (const LeafTypeEntry& e : stored)
        if (e.used && slot < set.size()) set[slot++] = e;
    if (!m_leaf_effect.Begin(back, set, m_leaves.power, m_leaves.angle, m_leaves.speed, m_leaves.randomness, true))
        m_leaf_effect.Stop();
}

}  // namespace game
