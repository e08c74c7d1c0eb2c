// Level tables and the reading of the option block.
#include "game/sound/sound_options.h"

namespace game {

SoundOptions SoundOptions::FromOptionBlock(const int32_t* block, bool panic) {
    SoundOptions o;
    o.master_mute = block[kSoundOptMasterMute];
    o.master_level = block[kSoundOptMasterLevel];
    o.bgm_mute = block[kSoundOptBgmMute];
    o.bgm_level = block[kSoundOptBgmLevel];
    o.se_mute = block[kSoundOptSeMute];
    o.se_level = block[kSoundOptSeLevel];
    for (int k = 0; k < kVoiceSettingCount; ++k) {
        o.voice_level[k] = block[kSoundOptVoiceLevel0 + k];
        o.voice_mute[k] = block[kSoundOptVoiceMute0 + k];
    }
    o.panic = panic;
    return o;
}

int LevelToKindVolume(int level) {
    // The steps are closer together near full volume, where the ear hears them apart.
    static constexpr int kTable[10] = {-10000, -5000, -4000, -3000, -2000, -1250, -750, -500, -250, 0};
    if (level <= 0) return kTable[0];
    if (level >= 9) return kTable[9];
    return kTable[level];
}

int LevelToMasterVolume(int level) {
    // 64-bit so that an absurd level read from a damaged settings file cannot overflow.
    const int64_t v = (static_cast<int64_t>(level) - 9) * 10000 / 9;
    if (v < -1000000) return -1000000;
    if (v > 1000000) return 1000000;
    return static_cast<int>(v);
}

}  // namespace game
