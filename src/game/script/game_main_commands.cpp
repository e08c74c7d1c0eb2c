// The interpreter's commands: variables and flow, the waits, the system commands, and the
// argument handling of the weather and movie commands whose objects stand in other parts of
// the game. The image and zoom commands are in game_main_image_commands.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "game/script/game_main.h"
#include "game/script/variable_commands.h"

namespace game {
namespace {

bool IsOn(const char* tag, int index) {
    Arg a;
    CScriptParser::GetTagArg(tag, index, a);
    return CScriptParser::EqualsNoCase(a, "ON");
}

// Copies text into a fixed field, cut to size - 1 bytes without splitting a character.
void CopyField(char* out, std::size_t size, const char* text) {
    std::size_t n = 0;
    while (text[n] && n + 1 < size) {
        const auto b = static_cast<unsigned char>(text[n]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && (n + 2 >= size || !text[n + 1])) break;
        n += lead ? 2 : 1;
    }
    std::memcpy(out, text, n);
    std::memset(out + n, 0, size - n);
}

}  // namespace

int CGameMain::Number(const char* tag, int index) const {
    Arg a;
    CScriptParser::GetTagArg(tag, index, a);
    return ResolveNumber(m_variables, a);
}

// --- variables and flow ------------------------------------------------------------------

void CGameMain::AfterVariableWrite(VariableWrite write, bool is_mov) {
    // The bar shows the scene title with "DATE", which a string Mov may just have changed.
    if (is_mov && write == VariableWrite::String && m_hooks.refresh_title) m_hooks.refresh_title(m_scene_title);
}

StepCode CGameMain::CmdMov(const char* tag, int) {
    AfterVariableWrite(Mov(m_variables, tag), true);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdAdd(const char* tag, int) {
    Add(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdSub(const char* tag, int) {
    Sub(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdMul(const char* tag, int) {
    Mul(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdDiv(const char* tag, int) {
    Div(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdMod(const char* tag, int) {
    Mod(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdInc(const char* tag, int) {
    Inc(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdDec(const char* tag, int) {
    Dec(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdRnd(const char* tag, int) {
    Rnd(m_variables, tag);
    return StepCode::GoOn;
}
StepCode CGameMain::CmdIf(const char* tag, int) {
    If(m_variables, m_script, tag);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdJump(const char* tag, int) {
    Arg file, label;
    CScriptParser::GetTagArg(tag, 0, file);
    CScriptParser::GetTagArg(tag, 1, label);
    m_script.JumpToFileLabel(file, label);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdJumpR(const char* tag, int) {
    Arg file, label;
    CScriptParser::GetTagArg(tag, 0, file);
    CScriptParser::GetTagArg(tag, 1, label);
    m_script.JumpR(file, label);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdJumpClear(const char*, int) {
    m_script.JumpClear();
    return StepCode::GoOn;
}

StepCode CGameMain::CmdReturn(const char*, int) {
    m_script.Return();
    return StepCode::GoOn;
}

// --- waits -------------------------------------------------------------------------------

StepCode CGameMain::CmdKW(const char*, int) {
    m_key_wait = true;
    m_voice_at_key_wait = VoicePlaying();
    return StepCode::Wait;
}

StepCode CGameMain::CmdTW(const char* tag, int) {
    const int ms = Number(tag, 0);
    SetTimedWait(ms > 0 ? static_cast<uint32_t>(ms) : 0);
    return StepCode::Wait;
}

// --- weather and movies: the interpreter's part -------------------------------------------

StepCode CGameMain::CmdWeatherSwitch(const char* tag, int) {
    char name[CScriptParser::kArgumentSize];
    CScriptParser::GetTagName(tag, name);
    const int on = IsOn(tag, 0) ? 1 : 0;
    if (CScriptParser::EqualsNoCase(name, "EasyRain")) m_rain.on = on;
    else if (CScriptParser::EqualsNoCase(name, "EasySnow")) m_snow.on = on;
    else m_leaves.on = on;
    if (on && CScriptParser::EqualsNoCase(name, "EasyLeaf")) {
        // The plain leaf command always falls with the game's own three leaves.
        static constexpr LeafEntry kLeaves[3] = {
            {1, "chaha00.bmp", 80, 64, 6, 4},
            {1, "chaha01.bmp", 80, 80, 8, 5},
            {1, "chaha02.bmp", 112, 48, 8, 6},
        };
        for (int i = 0; i < kLeafEntries; ++i) m_leaf_set[i] = i < 3 ? kLeaves[i] : LeafEntry{};
    }
    return StepCode::GoOn;
}

StepCode CGameMain::CmdWeatherSetting(const char* tag, int) {
    char name[CScriptParser::kArgumentSize];
    CScriptParser::GetTagName(tag, name);
    // EasyRainPow ... EasyLeafRand: the effect, then the setting.
    const char* effect_names[] = {"EasyRain", "EasySnow", "EasyLeaf"};
    WeatherSetting* effects[] = {&m_rain, &m_snow, &m_leaves};
    for (int e = 0; e < 3; ++e) {
        const std::size_t n = std::strlen(effect_names[e]);
        char prefix[16] = {};
        std::memcpy(prefix, name, std::min(n, std::strlen(name)));
        if (!CScriptParser::EqualsNoCase(prefix, effect_names[e])) continue;
        const char* field = name + n;
        const int value = Number(tag, 0);
        if (CScriptParser::EqualsNoCase(field, "Pow")) effects[e]->power = value;
        else if (CScriptParser::EqualsNoCase(field, "Speed")) effects[e]->speed = value;
        else if (CScriptParser::EqualsNoCase(field, "Angle")) effects[e]->angle = value;
        else if (CScriptParser::EqualsNoCase(field, "Rand")) effects[e]->randomness = value;
        break;
    }
    return StepCode::GoOn;
}

StepCode CGameMain::CmdEasyLeafInit(const char*, int) {
    for (LeafEntry& e : m_leaf_set) e.used = 0;
    return StepCode::GoOn;
}

StepCode CGameMain::CmdEasyLeafSet(const char* tag, int) {
    const int index = Number(tag, 0);
    if (index < 0 || index >= kLeafEntries) return StepCode::GoOn;
    LeafEntry& e = m_leaf_set[index];
    Arg file;
    CScriptParser::GetTagArg(tag, 1, file);
    CopyField(e.file, sizeof e.file, file);
    e.a = Number(tag, 2);
    e.b = Number(tag, 3);
    e.c = Number(tag, 4);
    e.d = Number(tag, 5);
    e.used = 1;
    return StepCode::GoOn;
}

StepCode CGameMain::CmdImageMovieLoad(const char* tag, int) {
    m_movie = {};
    Arg file, loop, extra;
    CScriptParser::GetTagArg(tag, 0, file);
    CScriptParser::GetTagArg(tag, 1, loop);
    CScriptParser::GetTagArg(tag, 2, extra);
    char path[CScriptParser::kArgumentSize + 8];
    std::snprintf(path, sizeof path, "movie\\%s", file);
    CopyField(m_movie.path, sizeof m_movie.path, path);
    CopyField(m_movie.extra, sizeof m_movie.extra, extra);
    m_movie.loop = CScriptParser::EqualsNoCase(loop, "Loop") ? 1 : 0;
    // FIXME(#movie): no movie player is wired yet, so the movie never opens and the script goes on.
    return StepCode::GoOn;
}

StepCode CGameMain::CmdImageMovieStop(const char*, int) {
    if (m_movie_playing) {
        m_movie_playing = false;
        m_movie = {};
    }
    return StepCode::GoOn;
}

StepCode CGameMain::CmdImageMoviePause(const char* tag, int) {
    if (m_movie_playing) m_movie.paused = IsOn(tag, 0) ? 1 : 0;
    return StepCode::GoOn;
}

// --- message windows: the interpreter's part ----------------------------------------------

StepCode CGameMain::CmdWinCurrent(const char* tag, int) {
    const int window = Number(tag, 0);
    if (window >= 0 && window < kWindowCount) m_current_window = window;
    return StepCode::TextSettings;
}

StepCode CGameMain::CmdWinClear(const char* tag, int arg_count) {
    int window = m_current_window;
    if (arg_count > 0) {
        Arg a;
        CScriptParser::GetTagArg(tag, 0, a);
        if (a[0]) window = ResolveNumber(m_variables, a);
    }
    if (window < 0 || window >= kWindowCount) return StepCode::GoOn;
    m_window_text[window] = false;
    if (m_hooks.clear_window) m_hooks.clear_window(window);
    return StepCode::GoOn;
}

// --- scene and system ----------------------------------------------------------------------

StepCode CGameMain::CmdSceneSet(const char* tag, int) {
    Arg title;
    CScriptParser::GetTagArg(tag, 0, title);
    CopyField(m_scene_title, sizeof m_scene_title, title);
    if (m_hooks.refresh_title) m_hooks.refresh_title(m_scene_title);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdTitleReturn(const char*, int) {
    ReturnToTitle();
    return StepCode::StopFrame;
}

StepCode CGameMain::CmdSaveRun(const char*, int) {
    m_save_from_script = 1;
    OpenSaveScreen();
    return StepCode::Choice;
}

}  // namespace game
