// One buffer of the software mixer: its samples, cursor, controls and resampling state.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/audio_buffer.h"

namespace platform {

class Mixer;

class MixerBuffer final : public AudioBuffer {
public:
    MixerBuffer(Mixer& mixer, const WaveFormat& format, uint32_t bytes, uint32_t flags);
    ~MixerBuffer() override;

    const WaveFormat& format() const override { return m_format; }
    uint32_t size() const override { return static_cast<uint32_t>(m_data.size()); }
    AudioResult lock(uint32_t offset, uint32_t bytes, LockedRegion& out, LockWhole whole) override;
    AudioResult unlock(const LockedRegion& region) override;
    AudioResult play(PlayLooping looping) override;
    AudioResult stop() override;
    AudioResult get_status(uint32_t& status) const override;
    AudioResult get_current_position(uint32_t* play, uint32_t* write) const override;
    AudioResult set_current_position(uint32_t offset) override;
    AudioResult set_volume(int32_t volume) override;
    AudioResult get_volume(int32_t& volume) const override;
    AudioResult set_pan(int32_t pan) override;
    AudioResult get_pan(int32_t& pan) const override;
    AudioResult set_frequency(uint32_t hz) override;
    AudioResult get_frequency(uint32_t& hz) const override;
    AudioResult restore() override;

private:
    friend class Mixer;
    /// Adds `frames` output frames into `acc` (stereo int32); called with the mixer locked.
    void mix_into(int32_t* acc, uint32_t frames);
    template <int Bits, int Channels>
    void mix_frames(int32_t* acc, uint32_t frames);
    void update_gains();
    void lose();

    Mixer& m_mixer;
    WaveFormat m_format;
    uint32_t m_flags;
    uint32_t m_frame_count;  // whole sample frames in the buffer
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_staging;  // what a lock hands out; copied in by unlock
    bool m_locked = false;
    uint32_t m_lock_offset = 0, m_lock_bytes = 0;
    bool m_playing = false, m_looping = false, m_lost = false;
    uint64_t m_position = 0;  // frame index << 32 | fraction
    int32_t m_volume = 0, m_pan = 0;
    uint32_t m_frequency = 0;
    int32_t m_gain_left = 65536, m_gain_right = 65536;  // Q16
};

}  // namespace platform
