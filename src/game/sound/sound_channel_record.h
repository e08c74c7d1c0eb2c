// The saved state of one script sound channel: 64 bytes, stored raw in save files after
// the channel count, and replayed when a save is loaded.
#pragma once
#include <cstddef>
#include <cstdint>

namespace game {

class SaveArchive;

struct SoundChannelRecord {
    static constexpr std::size_t kSize = 64;
    static constexpr std::size_t kNameSize = 32;

    char name[kNameSize] = {};  ///< file name, NUL-terminated (CP932); empty: nothing loaded
    int32_t playing = 0;        ///< 1 after a start
    int32_t paused = 0;
    int32_t loop = 0;           ///< 1: the next start loops
    int32_t mute = 0;           ///< the script's mute switch
    int32_t faded_out = 0;      ///< 1 after a fade-out
    int32_t loop_position = 0;  ///< ms; 0 none
    int32_t volume = 0;         ///< script volume, hundredths of a decibel
    int32_t pan = 0;            ///< -10000, 0 or 10000

    /// Every byte zero.
    void Clear() { *this = SoundChannelRecord{}; }
    /// Sets the name (cut to 31 bytes without splitting a two-byte character), the rest of
    /// the 32 bytes zero.
    void SetName(const char* cp932_name);

    /// The 64 bytes as a save file holds them: the name, then eight little-endian int32. A read
    /// name is forced to end within its 32 bytes.
    void Serialise(SaveArchive& archive);
    /// Serialise into or out of a 64-byte buffer.
    void WriteTo(uint8_t out[kSize]) const;
    static SoundChannelRecord ReadFrom(const uint8_t in[kSize]);
};

static_assert(sizeof(SoundChannelRecord) == SoundChannelRecord::kSize);
static_assert(offsetof(SoundChannelRecord, playing) == 32);
static_assert(offsetof(SoundChannelRecord, pan) == 60);

}  // namespace game
