// The game's two sets of sound channels: ten script channels that the scenario's sound
// commands address by number, each with the 64-byte record a save file keeps, and nine
// system channels for the screens (title music, click sounds, voice replay, extras). Owned
// by the interpreter; the screens reach the system channels through its services.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/resources/definition_table.h"
#include "game/sound/sound_channel_record.h"
#include "game/sound/sound_options.h"
#include "game/sound/sound_process.h"

namespace game {

/// What the channels ask of the rest of the game. Every member may be left empty.
struct SoundChannelHooks {
    /// Reads a sound file whole (slot 2).
    ResourceReadFn read;
    /// The current sound settings (from the option block, with the panic switch). Empty: the
    /// initial settings.
    std::function<SoundOptions()> options;
    /// Stores a voice file in the current backlog page's voice slot 0-4.
    std::function<void(int slot, const char* cp932_file)> set_voice_name;
    /// The voice file of the current backlog page's slot 0-4 (empty: none).
    std::function<std::string(int slot)> get_voice_name;
    /// Receives the combined volume of the music system channels 0 and 1 (the movie's sound
    /// follows the music settings).
    std::function<void(int volume)> movie_volume;
};

class SaveArchive;

/// The script channels as a save holds them: their count (kScriptChannels when written; a read
/// one may hold fewer), then each channel's 64-byte record.
struct SoundChannelsRecord {
    std::vector<SoundChannelRecord> channels;
    void Serialise(SaveArchive& archive);
};

class SoundChannels {
public:
    static constexpr int kScriptChannels = 10;
    static constexpr int kSystemChannels = 9;
    static constexpr int kFirstVoice = 4;
    /// The system channel of the click sound, and its file.
    static constexpr int kClickChannel = 2;
    static constexpr const char* kClickSound = "select1.ogg";
    /// Script channel 9 is a voice channel without a voice setting of its own: it follows
    /// the level and mute of voice setting 0.
    static constexpr int kChannel9VoiceSetting = 0;

    explicit SoundChannels(SoundChannelHooks hooks = {});
    SoundChannels(const SoundChannels&) = delete;
    SoundChannels& operator=(const SoundChannels&) = delete;

    /// Kind of a channel number (the same for both sets): 0, 1 music; 2, 3 effects; others voice.
    static SoundKind KindOf(int channel);

    /// A new game: ten script channels in use, the records cleared, the music records looping.
    void StartNewGame();
    /// The end of a game: every script channel reset and emptied.
    void StopScriptChannels();
    /// Every system channel reset and emptied.
    void StopSystemChannels();

    /// Null outside 0-9 / 0-8.
    CSoundProcess* ScriptChannel(int channel);
    CSoundProcess* SystemChannel(int channel);
    /// The ten records, in channel order (what a save file stores).
    std::array<SoundChannelRecord, kScriptChannels>& Records() { return m_records; }
    int GetChannelsInUse() const { return m_in_use; }

    // --- services ---
    /// Master, kind and mutes of every script channel in use and every system channel from
    /// the current settings; in panic mode every channel is muted.
    void ApplyOptionVolumes();
    /// LoadStream, the option volumes, a fade-in from silence when `fade_ms` is non-zero, Start.
    /// \returns 0 for a channel outside 0-8, else 1.
    int PlaySystemSound(int channel, const char* cp932_file, int loop, uint32_t fade_ms);
    /// With `fade_ms`: fade out, then pause; without: stop, reset and empty the channel.
    int StopSystemSound(int channel, uint32_t fade_ms);
    int TogglePauseSystemSound(int channel);
    int IsSystemSoundPlaying(int channel);
    int IsSystemSoundPaused(int channel);
    /// ms into the sound while the channel plays or is paused (streams of Ogg Vorbis), else 0.
    int64_t GetSystemSoundTime(int channel);
    /// "select1.ogg" on system channel 2, once.
    void PlayClickSound();
    /// 1 when a script voice channel (4-9) plays a sound that does not loop.
    int IsVoicePlaying();
    /// Stops the script voice channels (4-9): the page advanced. Their settings stay.
    void StopVoices();
    /// Plays again, on script channels 4-8, the voices the current backlog page names.
    void ReplayVoices();
    /// Rebuilds a script channel from a record read from a save file (the record is kept).
    /// Only looping sounds (music) play again; effects and voices are loaded but stay silent.
    void RestoreSoundChannel(const SoundChannelRecord& record, int channel);
    /// The records of every script channel, for a save.
    void Save(SoundChannelsRecord& out) const;
    /// Each record of a loaded save restored on its channel from 0 on, then the option volumes.
    void Restore(const SoundChannelsRecord& in);

    // --- script commands (channel outside 0-9: nothing happens; keywords ignore case) ---
    /// `channel_arg` "ALL": every channel in use; otherwise `channel`.
    void SoundInit(const char* channel_arg, int channel);
    void SoundLoad(int channel, const char* cp932_file);
    /// `fade` "ON": fade in over `fade_ms`.
    void SoundPlay(int channel, const char* cp932_file, const char* fade, int fade_ms);
    /// `action` "Play", "Pause" or "Stop"; `fade` "ON": fade over `fade_ms`.
    void SoundRun(int channel, const char* action, const char* fade, int fade_ms);
    /// "OFF": no loop at the next start; anything else: loop.
    void SoundLoop(int channel, const char* mode);
    /// "Left", "Right", anything else: centre.
    void SoundDir(int channel, const char* direction);
    /// "ON": muted.
    void SoundMute(int channel, const char* mode);
    /// Without `ms` (an empty third argument) the script volume is set at once; with it,
    /// changed to `volume` over that time (only when a sound is loaded).
    void SoundVolume(int channel, int volume, std::optional<int> ms);
    /// Non-zero: loop position in ms; 0: none.
    void SoundLoopPos(int channel, int ms);
    /// `direction` "In": fade in, anything else: fade out, over `ms`, from the current fade volume.
    void SoundFade(int channel, const char* direction, int ms);

private:
    void ApplyOptions(CSoundProcess& channel, int number, bool script, const SoundOptions& o);
    void StoreVoiceName(int channel, const char* cp932_file);

    SoundChannelHooks m_hooks;
    std::array<CSoundProcess, kScriptChannels> m_script;
    std::array<CSoundProcess, kSystemChannels> m_system;
    std::array<SoundChannelRecord, kScriptChannels> m_records{};
    int m_in_use = kScriptChannels;
};

}  // namespace game
