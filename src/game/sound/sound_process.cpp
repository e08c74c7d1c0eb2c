// The game's sound channel: loading, playing, the volume factors, fades and the timed
// volume change.
#include "game/sound/sound_process.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/input/clock.h"
#include "engine/sound/sound_manager.h"
#include "game/resources/archive_slots.h"

namespace game {
namespace {

constexpr int kSilent = -10000;
constexpr int kPanLimit = 10000;
// "CSoundProcess::【♪】": the task's name while a fade runs, followed by the file name.
constexpr char kFadingTaskName[] = "CSoundProcess::\x81\x79\x81\xF4\x81\x7A";

int ClampVolume(int v) { return std::clamp(v, kSilent, 0); }
int Percent(int v) { return v * 100 / 10000 + 100; }

// Elapsed x 100 / duration in unsigned arithmetic, 0 for a zero duration; 64-bit so that
// fades of more than 11 hours cannot overflow.
int ProgressPercent(uint32_t elapsed, uint32_t duration) {
    if (duration == 0) return 0;
    return static_cast<int>(uint64_t{elapsed} * 100 / duration);
}

}  // namespace

int CombineVolume(int master, int kind, int fade, int script) {
    int x = Percent(master) * (kind + 10000) / 100;
    x = x * Percent(fade) / 100;
    x = x * Percent(script) / 100;
    return x - 10000;
}

CSoundProcess::CSoundProcess() : CGameTask("CSoundProcess", "CSoundProcess") {
    SetCallback(1, &CSoundProcess::UpdateCallback);
}

CSoundProcess::~CSoundProcess() = default;

int CSoundProcess::LoadSound(const char* cp932_name, int flags) {
    std::vector<uint8_t> image;
    if (!cp932_name || !m_read || !m_read(cp932_name, kSlotSound, image)) return 1;
    m_buffer.Pause();
    m_buffer.Release();
    const int created =
        engine::CSoundManager::CreateBuffer(&m_buffer, image.data(), static_cast<uint32_t>(image.size()), flags);
    image.clear();
    image.shrink_to_fit();
    std::strncpy(m_file_name, cp932_name, kFileNameSize - 1);
    m_file_name[kFileNameSize - 1] = 0;
    m_fade_volume = m_fade_start_volume = 0;
    m_fade_in = m_fade_out = 0;
    ApplyVolume();
    // A new buffer starts centred; the channel's pan holds for every sound it plays, so a
    // sound loaded after SoundDir is heard where the script put it (and where a loaded save
    // puts it).
    if (m_pan != 0 && HasSound()) m_buffer.GetDirectSoundBuffer()->set_pan(m_pan);
    return created == 0 && HasSound() ? 1 : 0;
}

int CSoundProcess::Start(int loop) {
    if (!HasSound()) return 0;
    // The fade volume may have been set without being applied (a fade about to begin, or a
    // fade ended by a pause); the sound is heard at the channel's current volume from its
    // first sample.
    ApplyVolume();
    if (m_loop_pos_mode) {
        m_buffer.Play(0);
        m_buffer.SetLoopPosition(static_cast<uint32_t>(m_loop_pos));
    } else {
        m_buffer.Play(loop);
    }
    m_playing = 1;
    m_loop = loop;
    m_buffer.SetMute(m_master_mute || m_kind_mute ? 1 : 0);
    return 1;
}

int CSoundProcess::Pause() {
    if (!HasSound()) return 0;
    m_buffer.Pause();
    m_playing = 0;
    m_fade_volume = 0;
    return 1;
}

int CSoundProcess::TogglePause() {
    if (!HasSound()) return 0;
    if (m_buffer.IsPaused()) {
        ApplyVolume();  // as in Start: a fade volume cleared meanwhile is heard at once
        m_buffer.Play(m_buffer.GetLoopFlag());
        m_playing = 1;
    } else {
        m_buffer.Pause();
        m_playing = 0;
    }
    return 1;
}

void CSoundProcess::StopAndRelease() {
    if (HasSound()) Pause();
    m_buffer.Release();
}

void CSoundProcess::Reset() {
    SetMasterMute(0);
    SetKindMute(0);
    m_master_volume = m_kind_volume = m_script_volume = 0;
    m_fade_volume = m_fade_start_volume = 0;
    m_fade_in = m_fade_out = m_stop_after = 0;
    // A volume change left half-done would otherwise resume, with its old start time, the
    // next time a fade brings the task back into the list.
    m_change_running = 0;
    SetPan(0);
    m_playing = 0;
    m_loop_pos_mode = m_loop_pos = 0;
    m_loop = 0;
    m_file_name[0] = 0;
}

void CSoundProcess::ResetAndRelease() {
    Reset();
    StopAndRelease();
    FinishIfLinked();
}

int CSoundProcess::SetMasterVolume(int volume) {
    m_master_volume = ClampVolume(volume);
    ApplyVolume();
    return 1;
}

int CSoundProcess::SetKindVolume(int volume) {
    m_kind_volume = ClampVolume(volume);
    ApplyVolume();
    return 1;
}

int CSoundProcess::SetScriptVolume(int volume) {
    m_script_volume = ClampVolume(volume);
    ApplyVolume();
    return 1;
}

void CSoundProcess::SetFadeVolume(int volume) {
    m_fade_volume = m_fade_start_volume = ClampVolume(volume);
    m_fade_in = m_fade_out = 0;
}

void CSoundProcess::SetMasterMute(int mute) {
    m_master_mute = mute;
    if (HasSound()) m_buffer.SetMute(m_master_mute || m_kind_mute ? 1 : 0);
}

void CSoundProcess::SetKindMute(int mute) {
    m_kind_mute = mute;
    if (HasSound()) m_buffer.SetMute(m_master_mute || m_kind_mute ? 1 : 0);
}

void CSoundProcess::SetPan(int pan) {
    m_pan = std::clamp(pan, -kPanLimit, kPanLimit);
    if (HasSound()) m_buffer.GetDirectSoundBuffer()->set_pan(m_pan);
}

void CSoundProcess::SetLoopPositionMode(int mode, int position_ms) {
    m_loop_pos_mode = mode;
    m_loop_pos = position_ms;
    // A sound already playing follows the new setting at its end, as it would after being
    // saved and loaded again.
    if (HasSound()) m_buffer.SetLoopPosition(mode ? static_cast<uint32_t>(position_ms) : 0);
}

int CSoundProcess::IsPlaying() { return m_buffer.IsPlaying(); }
int CSoundProcess::IsPaused() const { return m_buffer.IsPaused(); }
int CSoundProcess::IsLooping() const { return m_loop_pos_mode ? 1 : m_buffer.GetLoopFlag(); }

void CSoundProcess::FadeIn(uint32_t ms, int from_silence) {
    if (from_silence) m_fade_volume = kSilent;
    m_fade_start_volume = m_fade_volume;
    m_fade_start_time = engine::Now();
    m_fade_duration = ms;
    m_fade_in = 1;
    m_fade_out = 0;
    JoinTaskList();
}

void CSoundProcess::FadeOut(uint32_t ms, int from_full) {
    if (from_full) m_fade_volume = 0;
    m_fade_start_volume = m_fade_volume;
    m_fade_start_time = engine::Now();
    m_fade_duration = ms;
    m_fade_out = 1;
    m_fade_in = 0;
    m_stop_after = 0;
    JoinTaskList();
}

void CSoundProcess::FadeOutAndStop(uint32_t ms) {
    FadeOut(ms, 1);
    m_stop_after = 1;
}

void CSoundProcess::ChangeScriptVolume(uint32_t ms, int target) {
    m_change_start = m_script_volume;
    m_change_target = target;
    m_change_start_time = engine::Now();
    m_change_duration = ms;
    m_change_running = 1;
    JoinTaskList();
}

void CSoundProcess::MarkFadedOut() {
    m_fade_volume = kSilent;
    m_fade_out = 1;
    m_fade_in = 0;
    m_fade_duration = 0;
    ApplyVolume();
    JoinTaskList();
}

int CSoundProcess::ComputeVolume() const {
    return CombineVolume(m_master_volume, m_kind_volume, m_fade_volume, m_script_volume);
}

void CSoundProcess::ApplyVolume() {
    if (HasSound()) m_buffer.SetVolume(ComputeVolume());
}

int CSoundProcess::Update() {
    if (!HasSound()) return 0;
    const uint32_t now = engine::Now();
    const uint32_t elapsed = now - m_fade_start_time;
    const int percent = ProgressPercent(elapsed, m_fade_duration);
    if (m_fade_in) {
        if (elapsed < m_fade_duration) {
            m_fade_volume = m_fade_start_volume - percent * m_fade_start_volume / 100;
        } else {
            m_fade_in = 0;
            m_fade_volume = 0;
            FinishIfLinked();
        }
        ApplyVolume();
    }
    if (m_fade_out) {
        if (elapsed < m_fade_duration) {
            m_fade_volume = m_fade_start_volume - percent * (m_fade_start_volume + 10000) / 100;
        } else {
            m_fade_out = 0;
            m_fade_volume = kSilent;
            FinishIfLinked();
            if (m_stop_after) {
                Pause();
                return 1;
            }
        }
        ApplyVolume();
    }
    if (m_change_running) {
        const uint32_t change_elapsed = now - m_change_start_time;
        if (change_elapsed < m_change_duration) {
            const int p = ProgressPercent(change_elapsed, m_change_duration);
            SetScriptVolume(m_change_start + p * (m_change_target - m_change_start) / 100);
        } else {
            m_change_running = 0;
            SetScriptVolume(m_change_target);
            FinishIfLinked();
        }
    }
    return 1;
}

void CSoundProcess::JoinTaskList() {
    SetTaskName(std::string(kFadingTaskName) + m_file_name);
    const TaskContext& context = GetTaskContext();
    if (!context.tasks) return;
    if (!context.tasks->IsLinked(this)) {
        CGameTask::Start(engine::kPriorityMessage);
    } else if (IsKilled()) {
        // Finished earlier in this pass and not yet swept: without this the new fade would
        // be dropped with the task at the sweep and never run.
        SetKill(false);
        CGameTask::Start(engine::kPriorityMessage);
    }
}

void CSoundProcess::FinishIfLinked() {
    const TaskContext& context = GetTaskContext();
    if (context.tasks && context.tasks->IsLinked(this)) Finish();
}

}  // namespace game
