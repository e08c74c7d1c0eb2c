// The interpreter's sound commands: each splits its tag into a channel number, keywords kept
// as written (the channels compare them without case) and resolved numbers, and makes one
// call on the script channels. Also the channels' part in a game's life and the voice names
// the backlog keeps for the page being read.
#include <cstring>
#include <optional>

#include "base/log.h"
#include "game/script/game_main.h"

namespace game {
namespace {

}  // namespace

SoundChannelHooks CGameMain::MakeSoundHooks() {
    // The hooks look at the interpreter's own hooks when they are called, so the channels
    // can be made before the application hands over its services.
    SoundChannelHooks h;
    h.read = [this](const char* name, int slot, std::vector<uint8_t>& out) {
        return m_hooks.read && m_hooks.read(name, slot, out);
    };
    h.options = [this] { return SoundOptions::FromOptionBlock(m_options.values.data(), m_panic); };
    // The voices started while a page shows belong to that page in the backlog.
    h.set_voice_name = [this](int slot, const char* file) {
        if (file) m_backlog.SetVoiceName(slot, file);
    };
    h.get_voice_name = [this](int slot) { return m_backlog.GetVoiceName(slot); };
    return h;
}

const char* CGameMain::GetVoiceName(int slot) const {
    m_backlog.GetVoiceName(slot, m_voice_name, sizeof m_voice_name);
    return m_voice_name;
}

void CGameMain::SetPanicMode(bool on) {
    m_panic = on;
    m_sound.ApplyOptionVolumes();
}

engine::CDirectDrawSurface* CGameMain::BackBuffer() const {
    engine::CDirectDrawSurface* back = m_hooks.back_buffer ? m_hooks.back_buffer() : nullptr;
    return back && back->HasSurface() ? back : nullptr;
}

// --- a game's life -------------------------------------------------------------------------

void CGameMain::ResetSoundAndWeather() {
    m_sound.StartNewGame();
    m_backlog.Reset();
    // A game that begins while the weather of another still falls starts with a clear sky:
    // its settings were just put back to their defaults, all of them off.
    m_rain_effect.Stop();
    m_snow_effect.Stop();
    m_leaf_effect.Stop();
}

void CGameMain::StartGameSound() { m_sound.ApplyOptionVolumes(); }

void CGameMain::EndSoundAndWeather() {
    m_sound.StopScriptChannels();
    m_rain_effect.Stop();
    m_snow_effect.Stop();
    m_leaf_effect.Stop();
    // A transition that outlives its game must not bring the interpreter back into the task
    // list: its completion is dropped before it is taken out.
    if (TransitionTask* running = m_transitions.Running()) {
        running->SetCompletion({});
        running->SetOwnerObject(nullptr);
        running->Finish();
    }
}

// --- commands ------------------------------------------------------------------------------

StepCode CGameMain::CmdSoundInit(const char* tag, int) {
    Arg channel;
    CScriptParser::GetTagArg(tag, 0, channel);
    m_sound.SoundInit(channel, ResolveNumber(m_variables, channel));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundLoad(const char* tag, int) {
    Arg file;
    CScriptParser::GetTagArg(tag, 1, file);
    m_sound.SoundLoad(Number(tag, 0), file);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundPlay(const char* tag, int) {
    Arg file, fade;
    CScriptParser::GetTagArg(tag, 1, file);
    CScriptParser::GetTagArg(tag, 2, fade);
    m_sound.SoundPlay(Number(tag, 0), file, fade, Number(tag, 3));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundRun(const char* tag, int) {
    Arg action, fade;
    CScriptParser::GetTagArg(tag, 1, action);
    CScriptParser::GetTagArg(tag, 2, fade);
    m_sound.SoundRun(Number(tag, 0), action, fade, Number(tag, 3));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundLoop(const char* tag, int) {
    Arg mode;
    CScriptParser::GetTagArg(tag, 1, mode);
    m_sound.SoundLoop(Number(tag, 0), mode);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundDir(const char* tag, int) {
    Arg direction;
    CScriptParser::GetTagArg(tag, 1, direction);
    m_sound.SoundDir(Number(tag, 0), direction);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundMute(const char* tag, int) {
    Arg mode;
    CScriptParser::GetTagArg(tag, 1, mode);
    m_sound.SoundMute(Number(tag, 0), mode);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundVolume(const char* tag, int) {
    // An empty third argument sets the volume at once; any other value is a time, even 0.
    Arg ms;
    CScriptParser::GetTagArg(tag, 2, ms);
    std::optional<int> over;
    if (ms[0]) over = ResolveNumber(m_variables, ms);
    m_sound.SoundVolume(Number(tag, 0), Number(tag, 1), over);
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundLoopPos(const char* tag, int) {
    m_sound.SoundLoopPos(Number(tag, 0), Number(tag, 1));
    return StepCode::GoOn;
}

StepCode CGameMain::CmdSoundFade(const char* tag, int) {
    Arg direction;
    CScriptParser::GetTagArg(tag, 1, direction);
    m_sound.SoundFade(Number(tag, 0), direction, Number(tag, 2));
    return StepCode::GoOn;
}

}  // namespace game
