// One sound channel of the game: a sound buffer with four volume factors that multiply, a
// mute made of two switches, pan, a loop mode with an optional loop position, timed fades
// and a timed change of the script volume. The task part is in the task list only while a
// fade or a volume change runs; otherwise the channel is an object the game calls directly.
#pragma once
#include <cstdint>

#include "engine/sound/sound_buffer.h"
#include "game/resources/definition_table.h"
#include "game/task/game_task.h"

namespace game {

class CSoundProcess : public CGameTask {
public:
    /// Creation flags of LoadSound.
    static constexpr int kStatic = 1, kStreaming = 2;
    static constexpr int kFileNameSize = 260;

    CSoundProcess();
    ~CSoundProcess() override;

    /// Where sounds are read from (slot 2, the sound archive). Without one nothing can be loaded.
    void SetResourceReader(ResourceReadFn read) { m_read = std::move(read); }

    /// Reads `cp932_name` and makes it the channel's sound, static (kStatic) or streaming
    /// (kStreaming). An unreadable file changes nothing and answers 1. Otherwise the old sound
    /// goes, the name is kept, the fades stop and the fade volume is 0; 1 when the buffer was
    /// created, 0 when creation failed (logged by the buffer; the channel is then empty).
    int LoadSound(const char* cp932_name, int flags);
    int LoadStream(const char* cp932_name) { return LoadSound(cp932_name, kStreaming); }

    /// Plays from the start (or resumes), looping when `loop` is non-zero. In loop-position
    /// mode the buffer plays without looping and goes on at the loop position at its end.
    /// The loop flag becomes `loop`. 0 without a sound.
    int Start(int loop);
    int StartStored() { return Start(m_loop); }
    /// Pauses the buffer (position kept); clears the playing flag and the fade volume.
    int Pause();
    /// Resumes a paused buffer with its last loop flag, or pauses a playing one.
    int TogglePause();
    /// Pause, then the buffer is released. The settings stay.
    void StopAndRelease();
    /// Every setting back to its initial value (mutes, volumes, pan applied at once).
    void Reset();
    /// Reset, StopAndRelease, and out of the task list.
    void ResetAndRelease();

    /// Hundredths of a decibel, clamped to -10000..0, stored and applied. Always 1.
    int SetMasterVolume(int volume);
    int SetKindVolume(int volume);
    int SetScriptVolume(int volume);
    /// Clamped to -10000..0 and taken as the fade volume and the fade start; stops both fades.
    /// Not applied until the next volume change, start or fade step.
    void SetFadeVolume(int volume);
    /// The buffer is muted while either switch is set.
    void SetMasterMute(int mute);
    void SetKindMute(int mute);
    /// -10000 (left) .. 10000 (right), clamped.
    void SetPan(int pan);
    void SetLoopFlag(int loop) { m_loop = loop; }
    int GetLoopFlag() const { return m_loop; }
    /// mode 1: the next start plays once and goes on at `position_ms` at its end; mode 0: off.
    /// A loaded sound takes the new position at once.
    void SetLoopPositionMode(int mode, int position_ms);

    /// The buffer's playing bit; 0 without a sound.
    int IsPlaying();
    int IsPaused() const;
    /// 1 in loop-position mode, else the buffer's last loop flag.
    int IsLooping() const;
    bool HasSound() const { return m_buffer.GetDirectSoundBuffer() != nullptr; }

    /// Fades the fade volume to 0 over `ms` (from -10000 when `from_silence`).
    void FadeIn(uint32_t ms, int from_silence);
    /// Fades the fade volume to -10000 over `ms` (from 0 when `from_full`).
    void FadeOut(uint32_t ms, int from_full);
    /// FadeOut from full volume, then Pause.
    void FadeOutAndStop(uint32_t ms);
    /// Moves the script volume linearly from its current value to `target` over `ms`.
    void ChangeScriptVolume(uint32_t ms, int target);

    /// The combined volume of the four factors (see the free function below).
    int ComputeVolume() const;
    /// Sets the buffer's volume to ComputeVolume().
    void ApplyVolume();

    /// One step of the running fades and volume change (the task's pass-1 callback).
    /// \returns 1 when the channel holds a sound, 0 otherwise (nothing happens then).
    int Update();

    /// Used when a save is loaded: the fade-out ended while the game was away, so the fade
    /// volume is -10000 and the next update ends the fade-out.
    void MarkFadedOut();

    // State, for the game's services, the save code and the sound viewer.
    const char* GetFileName() const { return m_file_name; }
    int GetMasterVolume() const { return m_master_volume; }
    int GetKindVolume() const { return m_kind_volume; }
    int GetScriptVolume() const { return m_script_volume; }
    int GetFadeVolume() const { return m_fade_volume; }
    int GetMasterMute() const { return m_master_mute; }
    int GetKindMute() const { return m_kind_mute; }
    int GetPan() const { return m_pan; }
    int GetPlayingFlag() const { return m_playing; }
    int GetLoopPositionMode() const { return m_loop_pos_mode; }
    int GetLoopPosition() const { return m_loop_pos; }
    bool IsFading() const { return m_fade_in || m_fade_out; }
    bool IsChangingVolume() const { return m_change_running != 0; }
    engine::CSoundBuffer& GetBuffer() { return m_buffer; }

private:
    void JoinTaskList();
    void FinishIfLinked();
    void UpdateCallback() { Update(); }

    ResourceReadFn m_read;
    engine::CSoundBuffer m_buffer;
    char m_file_name[kFileNameSize] = {};
    int m_master_volume = 0;
    int m_kind_volume = 0;
    int m_master_mute = 0;
    int m_kind_mute = 0;
    int m_pan = 0;
    int m_script_volume = 0;
    int m_playing = 0;
    int m_loop_pos_mode = 0;
    int m_loop_pos = 0;
    int m_loop = 0;
    uint32_t m_fade_start_time = 0;
    uint32_t m_fade_duration = 0;
    int m_fade_in = 0;
    int m_fade_out = 0;
    int m_stop_after = 0;
    int m_fade_volume = 0;
    int m_fade_start_volume = 0;
    int m_change_start = 0;
    int m_change_target = 0;
    int m_change_running = 0;
    uint32_t m_change_start_time = 0;
    uint32_t m_change_duration = 0;
};

/// The combined volume of a channel, hundredths of a decibel (-10000..0). Each factor v
/// becomes the percentage p(v) = v x 100 / 10000 + 100; then x = p(master) x (kind + 10000) / 100,
/// x = x x p(fade) / 100, x = x x p(script) / 100, and the result is x - 10000 (every
/// division truncates). Linear in hundredths of a decibel: the kind alone at -5000 gives -5000.
int CombineVolume(int master, int kind, int fade, int script);

}  // namespace game
