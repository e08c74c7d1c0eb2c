// The channel sets and their services: option volumes, system sounds, voices, restoring
// a saved channel.
#include "game/sound/sound_channels.h"

#include "game/resources/save_archive.h"

namespace game {

SoundChannels::SoundChannels(SoundChannelHooks hooks) : m_hooks(std::move(hooks)) {
    // The readers come from m_hooks because the parameter has already been moved from.
    for (auto& c : m_script) c.SetResourceReader(m_hooks.read);
    for (auto& c : m_system) c.SetResourceReader(m_hooks.read);
}

SoundKind SoundChannels::KindOf(int channel) {
    if (channel == 0 || channel == 1) return SoundKind::Bgm;
    if (channel == 2 || channel == 3) return SoundKind::Se;
    return SoundKind::Voice;
}

void SoundChannels::StartNewGame() {
    m_in_use = kScriptChannels;
    for (auto& r : m_records) r.Clear();
    // Clear has just set loop to 0 in every record, so the two music records must be changed after
    // it.
    m_records[0].loop = 1;
    m_records[1].loop = 1;
    // The channels start as their records say: music loops unless the script says otherwise,
    // and a game saved at once restores what was heard.
    m_script[0].SetLoopFlag(1);
    m_script[1].SetLoopFlag(1);
}

void SoundChannels::StopScriptChannels() {
    for (auto& c : m_script) c.ResetAndRelease();
}

void SoundChannels::StopSystemChannels() {
    for (auto& c : m_system) c.ResetAndRelease();
}

CSoundProcess* SoundChannels::ScriptChannel(int channel) {
    return channel >= 0 && channel < kScriptChannels ? &m_script[static_cast<size_t>(channel)] : nullptr;
}

CSoundProcess* SoundChannels::SystemChannel(int channel) {
    return channel >= 0 && channel < kSystemChannels ? &m_system[static_cast<size_t>(channel)] : nullptr;
}

void SoundChannels::ApplyOptions(CSoundProcess& c, int number, bool script, const SoundOptions& o) {
    c.SetMasterMute(o.master_mute);
    c.SetMasterVolume(LevelToMasterVolume(o.master_level));
    switch (KindOf(number)) {
    case SoundKind::Bgm:
        c.SetKindVolume(LevelToKindVolume(o.bgm_level));
        c.SetKindMute(o.bgm_mute);
        break;
    case SoundKind::Se:
        c.SetKindVolume(LevelToKindVolume(o.se_level));
        c.SetKindMute(o.se_mute);
        break;
    case SoundKind::Voice: {
        // Channels 4 to 8 use voice settings 0 to 4, so channel 6 takes setting 2. Channel 9 would
        // give 5, which is out of range, and falls back to setting 0.
        const int setting = number - kFirstVoice < kVoiceSettingCount ? number - kFirstVoice : kChannel9VoiceSetting;
        c.SetKindVolume(LevelToKindVolume(o.voice_level[setting]));
        c.SetKindMute(o.voice_mute[setting]);
        break;
    }
    }
    // Must follow the switch, which sets the kind mute from the options and would otherwise undo
    // the panic mute.
    if (o.panic) c.SetKindMute(1);
    // Computed last, so that it includes the volumes and mutes just set. Each pass over the system
    // channels calls the hook for channel 0 and then for channel 1, whose value is the last one
    // received.
    if (!script && number <= 1 && m_hooks.movie_volume) m_hooks.movie_volume(c.ComputeVolume());
}

void SoundChannels::ApplyOptionVolumes() {
    // The settings are fetched once, so all channels of a pass work from the same values.
    const SoundOptions o = m_hooks.options ? m_hooks.options() : SoundOptions{};
    for (int n = 0; n < m_in_use && n < kScriptChannels; ++n)
        ApplyOptions(m_script[static_cast<size_t>(n)], n, true, o);
    for (int n = 0; n < kSystemChannels; ++n) ApplyOptions(m_system[static_cast<size_t>(n)], n, false, o);
}

int SoundChannels::PlaySystemSound(int channel, const char* cp932_file, int loop, uint32_t fade_ms) {
    CSoundProcess* c = SystemChannel(channel);
    if (!c) return 0;
    c->LoadStream(cp932_file);
    // The volumes go in between loading and starting, so the sound is already at the option levels
    // when it begins. The call covers the other channels as well.
    ApplyOptionVolumes();
    // Set up before Start, so the sound does not begin at full volume.
    if (fade_ms) c->FadeIn(fade_ms, 1);
    c->Start(loop);
    return 1;
}

int SoundChannels::StopSystemSound(int channel, uint32_t fade_ms) {
    CSoundProcess* c = SystemChannel(channel);
    if (!c) return 0;
    if (fade_ms) {
        c->FadeOutAndStop(fade_ms);
    } else {
        c->Pause();
        c->ResetAndRelease();
    }
    return 1;
}

int SoundChannels::TogglePauseSystemSound(int channel) {
    CSoundProcess* c = SystemChannel(channel);
    return c ? c->TogglePause() : 0;
}

int SoundChannels::IsSystemSoundPlaying(int channel) {
    CSoundProcess* c = SystemChannel(channel);
    return c ? c->IsPlaying() : 0;
}

int SoundChannels::IsSystemSoundPaused(int channel) {
    CSoundProcess* c = SystemChannel(channel);
    return c ? c->IsPaused() : 0;
}

int64_t SoundChannels::GetSystemSoundTime(int channel) {
    CSoundProcess* c = SystemChannel(channel);
    if (!c || !(c->IsPlaying() || c->IsPaused())) return 0;
    // The play time is in seconds, so 2.5 becomes 2500; fractions of a millisecond are cut off.
    return static_cast<int64_t>(c->GetBuffer().GetPlayTime() * 1000);
}

void SoundChannels::PlayClickSound() {
    CSoundProcess& c = m_system[kClickChannel];
    c.LoadStream(kClickSound);
    ApplyOptionVolumes();
    c.Start(0);
}

int SoundChannels::IsVoicePlaying() {
    for (int n = kFirstVoice; n < kScriptChannels; ++n) {
        CSoundProcess& c = m_script[static_cast<size_t>(n)];
        // A looping sound does not end by itself, so counting it would keep the answer at 1 for as
        // long as it runs.
        if (c.IsPlaying() && !c.IsLooping()) return 1;
    }
    return 0;
}

void SoundChannels::StopVoices() {
    // Includes channel 9, which ReplayVoices does not use.
    for (int n = kFirstVoice; n < kScriptChannels; ++n) m_script[static_cast<size_t>(n)].StopAndRelease();
}

void SoundChannels::ReplayVoices() {
    if (!m_hooks.get_voice_name) return;
    for (int slot = 0; slot < kVoiceSettingCount; ++slot) {
        const std::string name = m_hooks.get_voice_name(slot);
        // An empty slot leaves its channel as it is; a sound already there is not stopped here.
        if (name.empty()) continue;
        // Slot 0 plays on channel 4 and slot 4 on channel 8.
        CSoundProcess& c = m_script[static_cast<size_t>(kFirstVoice + slot)];
        c.LoadStream(name.c_str());
        // Every load takes the option volumes, so a voice muted in the options stays muted.
        ApplyOptionVolumes();
        c.StartStored();
    }
}

void SoundChannels::RestoreSoundChannel(const SoundChannelRecord& record, int channel) {
    CSoundProcess* c = ScriptChannel(channel);
    if (!c) return;
    SoundChannelRecord& kept = m_records[static_cast<size_t>(channel)];
    // The record is kept before any early return, so a later Save writes this state even for a
    // channel with nothing loaded or a sound that is not played again.
    kept = record;
    kept.name[SoundChannelRecord::kNameSize - 1] = 0;
    // Comes before the name check, so the sound of the running game is paused even when the record
    // names no file.
    c->Pause();
    if (!kept.name[0]) return;
    c->LoadStream(kept.name);
    ApplyOptionVolumes();
    c->SetLoopFlag(kept.loop);
    c->SetKindMute(kept.mute);
    c->SetScriptVolume(kept.volume);
    c->SetPan(kept.pan);
    // Sounds that do not loop (effects, voices) had ended or would make no sense half-way:
    // they are loaded but not played again.
    if (kept.loop != 1) return;
    // A position of 0 turns the mode off; 15000 turns it on with the loop position at 15 seconds.
    c->SetLoopPositionMode(kept.loop_position != 0 ? 1 : 0, kept.loop_position);
    if (kept.playing == 1) c->StartStored();
    // Follows the start because it is a toggle: a record with both playing and paused set is
    // started first and then paused.
    if (kept.paused == 1) c->TogglePause();
    if (kept.faded_out == 1) c->MarkFadedOut();
}

void SoundChannels::Save(SoundChannelsRecord& out) const { out.channels.assign(m_records.begin(), m_records.end()); }

void SoundChannels::Restore(const SoundChannelsRecord& in) {
    // A save with fewer records leaves the remaining channels untouched. Records beyond the tenth
    // are ignored, since ScriptChannel returns null for their numbers.
    for (std::size_t i = 0; i < in.channels.size(); ++i) RestoreSoundChannel(in.channels[i], static_cast<int>(i));
    ApplyOptionVolumes();
}

void SoundChannelsRecord::Serialise(SaveArchive& archive) {
    archive.Records(channels, SoundChannels::kScriptChannels, SoundChannelRecord::kSize);
}

}  // namespace game
