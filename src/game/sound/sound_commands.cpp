// The scenario's sound commands: the script channels' part of each, which keeps the
// channel's record in step with what it did so that a save replays it, and the handler that
// reads the command's tag.
#include "game/sound/sound_commands.h"

#include <cstring>

namespace game {
namespace {

// The compared length includes the keyword's terminator, so only the whole word matches: "ON" is
// compared over three characters and "ONE" fails at the third. A null argument matches no keyword,
// which sends it to each command's default branch.
bool Is(const char* arg, const char* keyword) { return arg && EqualsNoCaseN(arg, keyword, std::strlen(keyword) + 1); }

// Streams suit the long music of channels 0 and 1; effects and voices are decoded whole.
int LoadFlagsFor(int channel) { return channel <= 1 ? CSoundProcess::kStreaming : CSoundProcess::kStatic; }

}  // namespace

void SoundChannels::StoreVoiceName(int channel, const char* cp932_file) {
    // Only the voice channels that have a setting of their own report a name. The hook gets the
    // setting's index, not the channel number: channel kFirstVoice + 2 reports as 2.
    if (channel >= kFirstVoice && channel < kFirstVoice + kVoiceSettingCount && m_hooks.set_voice_name)
        m_hooks.set_voice_name(channel - kFirstVoice, cp932_file);
}

void SoundChannels::SoundInit(const char* channel_arg, int channel) {
    if (Is(channel_arg, "ALL")) {
        // Both bounds are needed: m_in_use may be below the number of script channels, and
        // channels past kScriptChannels are not the script's to clear.
        for (int n = 0; n < m_in_use && n < kScriptChannels; ++n) {
            m_script[static_cast<size_t>(n)].StopAndRelease();
            m_records[static_cast<size_t>(n)].Clear();
        }
        return;
    }
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    c->StopAndRelease();
    m_records[static_cast<size_t>(channel)].Clear();
}

void SoundChannels::SoundLoad(int channel, const char* cp932_file) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c || !cp932_file) return;
    // Loading streams on every channel, unlike SoundPlay, which picks the mode by channel number.
    // Nothing starts here, so the record's playing flag is left alone.
    c->LoadStream(cp932_file);
    ApplyOptionVolumes();
    m_records[static_cast<size_t>(channel)].SetName(cp932_file);
    StoreVoiceName(channel, cp932_file);
}

void SoundChannels::SoundPlay(int channel, const char* cp932_file, const char* fade, int fade_ms) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c || !cp932_file) return;
    SoundChannelRecord& r = m_records[static_cast<size_t>(channel)];
    // ResetAndRelease zeroes the loop flag, and StartStored below plays with whatever flag is
    // stored. Carrying it across the reset lets a SoundLoop given before SoundPlay take effect.
    const int loop = c->GetLoopFlag();
    c->ResetAndRelease();
    c->SetLoopFlag(loop);
    c->LoadSound(cp932_file, LoadFlagsFor(channel));
    ApplyOptionVolumes();
    r.SetName(cp932_file);
    // The fade has to be set up after LoadSound, which clears both fades, and before StartStored,
    // which applies the fade volume. That way the first sample is already at -10000 instead of
    // sounding briefly at full volume.
    if (Is(fade, "ON")) {
        c->FadeIn(static_cast<uint32_t>(fade_ms), 1);
    } else {
        c->SetFadeVolume(0);
    }
    // The sound starts afresh: an earlier pause or fade-out no longer holds, and a save must
    // not bring it back paused or silent.
    r.faded_out = 0;
    r.paused = 0;
    r.playing = 1;
    c->StartStored();
    StoreVoiceName(channel, cp932_file);
}

void SoundChannels::SoundRun(int channel, const char* action, const char* fade, int fade_ms) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    SoundChannelRecord& r = m_records[static_cast<size_t>(channel)];
    const bool with_fade = Is(fade, "ON");
    // Without a fade, a fade still running is dropped and its volume returns to 0. SetFadeVolume
    // only stores this; the Start or TogglePause below makes it audible. An unknown action gets
    // this far and does nothing more.
    if (!with_fade) {
        c->SetFadeVolume(0);
        r.faded_out = 0;
    }
    if (Is(action, "Play")) {
        if (with_fade) {
            c->FadeIn(static_cast<uint32_t>(fade_ms), 1);
            r.faded_out = 0;
        }
        // A paused sound resumes where it stopped, with the buffer's last loop flag. Both branches
        // apply the volume before playing, so a fade-in prepared above begins silent.
        if (c->IsPaused()) {
            c->TogglePause();
        } else {
            c->Start(with_fade ? r.loop : c->GetLoopFlag());
        }
        r.playing = 1;
        r.paused = 0;
    } else if (Is(action, "Pause")) {
        // The pause state is read before the toggle because the record must describe the state
        // after it. "Pause" on a paused channel therefore resumes it and records playing 1, paused
        // 0.
        if (c->IsPaused()) {  // it will resume
            r.playing = 1;
            r.paused = 0;
        } else {
            r.playing = 0;
            r.paused = 1;
        }
        c->TogglePause();
    } else if (Is(action, "Stop")) {
        if (with_fade) {
            // The sound stays loaded and is paused by Update when the fade ends. The record takes
            // the final state at once, though the sound can still be heard for fade_ms.
            c->FadeOutAndStop(static_cast<uint32_t>(fade_ms));
            r.faded_out = 1;
        } else {
            // The pause comes first because the reset lifts the mutes on the live buffer. This
            // stop also releases the buffer, so a later "Play" has no sound to start until a file
            // is loaded.
            c->Pause();
            c->ResetAndRelease();
        }
        r.playing = 0;
        r.paused = 0;
    }
}

void SoundChannels::SoundLoop(int channel, const char* mode) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    const int loop = Is(mode, "OFF") ? 0 : 1;
    // This only stores the flag for the next Start; a buffer already playing keeps the loop mode
    // it was started with.
    c->SetLoopFlag(loop);
    m_records[static_cast<size_t>(channel)].loop = loop;
}

void SoundChannels::SoundDir(int channel, const char* direction) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    const int pan = Is(direction, "Left") ? -10000 : Is(direction, "Right") ? 10000 : 0;
    c->SetPan(pan);
    m_records[static_cast<size_t>(channel)].pan = pan;
}

void SoundChannels::SoundMute(int channel, const char* mode) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    // Anything but "ON", a missing argument included, clears the kind mute. The master mute is a
    // separate switch and still silences the channel while set.
    const int mute = Is(mode, "ON") ? 1 : 0;
    c->SetKindMute(mute);
    m_records[static_cast<size_t>(channel)].mute = mute;
}

void SoundChannels::SoundVolume(int channel, int volume, std::optional<int> ms) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    if (!ms) {
        c->SetScriptVolume(volume);
    } else if (c->HasSound()) {
        c->ChangeScriptVolume(static_cast<uint32_t>(*ms), volume);
    }
    // The record takes the target at once, not the volume reached so far in a timed change.
    m_records[static_cast<size_t>(channel)].volume = volume;
}

void SoundChannels::SoundLoopPos(int channel, int ms) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    // Zero switches the mode off, so it cannot be used to ask for a loop position at the very
    // start. While the mode is on, Start ignores the loop flag for the buffer.
    c->SetLoopPositionMode(ms != 0 ? 1 : 0, ms);
    m_records[static_cast<size_t>(channel)].loop_position = ms;
}

void SoundChannels::SoundFade(int channel, const char* direction, int ms) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    if (Is(direction, "In")) {
        // The last argument 0 makes the fade start from the current fade volume, so a fade-out can
        // be reversed midway without a jump. From -5000 over 1000 ms, it stands at -2500 after 500
        // ms.
        c->FadeIn(static_cast<uint32_t>(ms), 0);
        m_records[static_cast<size_t>(channel)].faded_out = 0;
    } else {
        // This fade does not stop the sound, which plays on in silence; the record's playing flag
        // therefore stays as it is.
        c->FadeOut(static_cast<uint32_t>(ms), 0);
        m_records[static_cast<size_t>(channel)].faded_out = 1;
    }
}

// --- the handlers ---------------------------------------------------------------------------

StepCode CmdSoundInit(SoundChannels& sound, const TagView& tag) {
    // The first argument is passed both as text and as a number; with "ALL" the number is not
    // used.
    sound.SoundInit(tag.Arg(0), tag.Number(0));
    return StepCode::GoOn;
}

StepCode CmdSoundLoad(SoundChannels& sound, const TagView& tag) {
    sound.SoundLoad(tag.Number(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdSoundPlay(SoundChannels& sound, const TagView& tag) {
    sound.SoundPlay(tag.Number(0), tag.Arg(1), tag.Arg(2), tag.Number(3));
    return StepCode::GoOn;
}

StepCode CmdSoundRun(SoundChannels& sound, const TagView& tag) {
    sound.SoundRun(tag.Number(0), tag.Arg(1), tag.Arg(2), tag.Number(3));
    return StepCode::GoOn;
}

StepCode CmdSoundLoop(SoundChannels& sound, const TagView& tag) {
    sound.SoundLoop(tag.Number(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdSoundDir(SoundChannels& sound, const TagView& tag) {
    sound.SoundDir(tag.Number(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdSoundMute(SoundChannels& sound, const TagView& tag) {
    sound.SoundMute(tag.Number(0), tag.Arg(1));
    return StepCode::GoOn;
}

StepCode CmdSoundVolume(SoundChannels& sound, const TagView& tag) {
    std::optional<int> over;
    if (!tag.Text(2).empty()) over = tag.Number(2);
    sound.SoundVolume(tag.Number(0), tag.Number(1), over);
    return StepCode::GoOn;
}

StepCode CmdSoundLoopPos(SoundChannels& sound, const TagView& tag) {
    sound.SoundLoopPos(tag.Number(0), tag.Number(1));
    return StepCode::GoOn;
}

StepCode CmdSoundFade(SoundChannels& sound, const TagView& tag) {
    sound.SoundFade(tag.Number(0), tag.Arg(1), tag.Number(2));
    return StepCode::GoOn;
}

}  // namespace game
