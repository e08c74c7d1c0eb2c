// The player's sound settings as the channels see them: levels and mutes taken from the
// option block, the tables that turn levels into volumes, and the panic switch.
#pragma once
#include <cstdint>

namespace game {

/// What one channel plays as: two music channels, two effect channels, the rest voices.
enum class SoundKind : int { Bgm = 0, Voice = 1, Se = 2 };

/// Option block indexes the channels read (40 ints, see the interpreter's option block).
inline constexpr int kSoundOptMasterMute = 9;
inline constexpr int kSoundOptBgmMute = 10;
inline constexpr int kSoundOptSeMute = 12;
inline constexpr int kSoundOptMasterLevel = 15;
inline constexpr int kSoundOptBgmLevel = 16;
inline constexpr int kSoundOptSeLevel = 18;
inline constexpr int kSoundOptVoiceLevel0 = 27;  ///< 27-31: levels of voice settings 0-4
inline constexpr int kSoundOptVoiceMute0 = 32;   ///< 32-36: mutes of voice settings 0-4
inline constexpr int kVoiceSettingCount = 5;

/// The settings every channel's volume is made of. Levels run 0-9, mutes are 0 or not.
struct SoundOptions {
    int master_mute = 0;
    int master_level = 9;
    int bgm_mute = 0;
    int bgm_level = 6;
    int se_mute = 0;
    int se_level = 6;
    int voice_level[kVoiceSettingCount] = {8, 8, 8, 8, 8};
    int voice_mute[kVoiceSettingCount] = {0, 0, 0, 0, 0};
    /// While panic mode is on every channel is muted by its kind mute.
    bool panic = false;

    /// Reads the sound entries of the 40-int option block (`block` points at its first int).
    static SoundOptions FromOptionBlock(const int32_t* block, bool panic = false);
};

/// Kind volume of a level, hundredths of a decibel: 0 -10000, 1 -5000, 2 -4000, 3 -3000,
/// 4 -2000, 5 -1250, 6 -750, 7 -500, 8 -250, 9 and above 0. Negative levels count as 0.
int LevelToKindVolume(int level);
/// Master volume of a level: (level - 9) x 10000 / 9, truncated (level 9 is 0, level 0 is
/// -10000). Not clamped: the channel clamps what it is given.
int LevelToMasterVolume(int level);

}  // namespace game
