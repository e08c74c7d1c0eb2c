// One mixer buffer: locking, cursors, controls and the resampling mix loop.
#include "engine/platform/audio/mixer_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/platform/audio/mixer.h"
#include "engine/platform/audio_device.h"

namespace platform {
namespace {

// Amplitude of a level in hundredths of a decibel, in 1/65536: 10^(v/2000); -10000 is silence.
int32_t GainQ16(int32_t hundredths_db) {
    // Without this case -10000 would come out as 0.66 and round to 1, not to silence.
    if (hundredths_db <= kVolumeSilent) return 0;
    // 0 gives 65536, full level, and -2000 gives 6554, a tenth.
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, hundredths_db / 2000.0)));
}

}  // namespace

// The division needs a non-zero block_align, which create_buffer has checked. Bytes beyond the
// last whole frame are stored but not counted as a frame.
MixerBuffer::MixerBuffer(Mixer& mixer, const WaveFormat& format, uint32_t bytes, uint32_t flags)
    : m_mixer(mixer), m_format(format), m_flags(flags), m_frame_count(bytes / format.block_align) {
    // Unsigned 8-bit silence is 0x80, signed 16-bit silence is 0.
    m_data.assign(bytes, format.bits_per_sample == 8 ? 0x80 : 0x00);
}

MixerBuffer::~MixerBuffer() { m_mixer.remove(this); }

// Copies the requested range, which may wrap past the end, into m_staging and hands out pointers
// to that; the mixer sees the changes only when unlock copies them back. One lock can be held at a
// time, and playing goes on meanwhile.
AudioResult MixerBuffer::lock(uint32_t offset, uint32_t bytes, LockedRegion& out, LockWhole whole) {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    // Clearing the region first means every refusal below leaves it empty.
    out = {};
    if (m_lost) return kAudioBufferLost;
    if (m_locked) return kAudioInvalidCall;
    const uint32_t n = size();
    if (whole == LockWhole::Yes) {
        offset = 0;
        bytes = n;
    }
    // With offset below n, the subtraction n - offset further down is at least 1 and cannot wrap.
    if (offset >= n || bytes == 0 || bytes > n) return kAudioInvalidParam;
    // The lock hands out a copy so that the mixer, which may be reading other parts of the
    // buffer on the audio thread at the same time, never sees half-written memory.
    m_staging.resize(bytes);
    // In a 1000-byte buffer, 300 bytes from offset 900 split into 100 at the end and 200 from the
    // start.
    const uint32_t first = std::min(bytes, n - offset);
    std::memcpy(m_staging.data(), m_data.data() + offset, first);
    std::memcpy(m_staging.data() + first, m_data.data(), bytes - first);
    m_locked = true;
    m_lock_offset = offset;
    m_lock_bytes = bytes;
    out.part1 = m_staging.data();
    out.bytes1 = first;
    if (bytes > first) {
        out.part2 = m_staging.data() + first;
        out.bytes2 = bytes - first;
    }
    return kAudioOk;
}

AudioResult MixerBuffer::unlock(const LockedRegion& region) {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    // The staging address identifies the lock. It stays the same until unlock, because only lock
    // resizes m_staging and it refuses while m_locked is set.
    if (!m_locked || region.part1 != m_staging.data()) return kAudioInvalidCall;
    m_locked = false;
    if (m_lost) return kAudioOk;  // lost while locked: the samples are gone anyway
    const uint32_t n = size();
    // This repeats the split made by lock, from the stored offset and length, so the two parts go
    // back to where they came from.
    const uint32_t first = std::min(m_lock_bytes, n - m_lock_offset);
    // The caller may report fewer bytes than it locked, and only those are copied; a larger count
    // is cut to the locked length.
    const uint32_t b1 = std::min(region.bytes1, first);
    std::memcpy(m_data.data() + m_lock_offset, m_staging.data(), b1);
    if (region.part2 == m_staging.data() + first) {
        const uint32_t b2 = std::min(region.bytes2, m_lock_bytes - first);
        std::memcpy(m_data.data(), m_staging.data() + first, b2);
    }
    return kAudioOk;
}

AudioResult MixerBuffer::play(PlayLooping looping) {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    if (m_lost) return kAudioBufferLost;
    // The position is left alone, so playing goes on from where stop or set_current_position left
    // it. On a buffer already playing, the call only changes the looping mode.
    m_playing = true;
    m_looping = looping == PlayLooping::Yes;
    return kAudioOk;
}

AudioResult MixerBuffer::stop() {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    m_playing = false;
    return kAudioOk;
}

AudioResult MixerBuffer::get_status(uint32_t& status) const {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    status = (m_playing ? kBufferStatusPlaying : 0) | (m_playing && m_looping ? kBufferStatusLooping : 0) |
             (m_lost ? kBufferStatusLost : 0);
    return kAudioOk;
}

AudioResult MixerBuffer::get_current_position(uint32_t* play, uint32_t* write) const {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    // The upper half of the position is the frame index: frame 100 of 16-bit stereo is byte 400.
    // The fraction is dropped.
    const uint32_t at = static_cast<uint32_t>(m_position >> 32) * m_format.block_align;
    if (play) *play = at;
    if (write) {
        // While playing, the write cursor leads by 10 ms, as a hardware cursor would: the
        // two are equal only in a stopped buffer, which is how callers tell "not started"
        // from "exactly one round played".
        uint32_t lead = m_format.samples_per_sec / 100 * m_format.block_align;
        // A lead of the whole size would wrap round onto the play cursor, so a short buffer gets
        // one frame less than its size. At 44100 Hz in 16-bit stereo the normal lead is 441 * 4 =
        // 1764 bytes.
        if (lead >= size()) lead = size() - m_format.block_align;
        *write = m_playing ? (at + lead) % size() : at;
    }
    return kAudioOk;
}

AudioResult MixerBuffer::set_current_position(uint32_t offset) {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    if (offset >= size()) return kAudioInvalidParam;
    // Rounds down to the start of a frame and clears the fraction: offset 7 with 4-byte frames
    // selects frame 1.
    m_position = static_cast<uint64_t>(offset / m_format.block_align) << 32;
    return kAudioOk;
}

AudioResult MixerBuffer::set_volume(int32_t volume) {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    if (!(m_flags & kBufferCtrlVolume)) return kAudioControlUnavailable;
    if (volume < kVolumeSilent || volume > 0) return kAudioInvalidParam;
    m_volume = volume;
    update_gains();
    return kAudioOk;
}

// The getters of volume, pan and frequency skip the access hook, as moving the play cursors does
// not change these values.
AudioResult MixerBuffer::get_volume(int32_t& volume) const {
    std::lock_guard guard(m_mixer.m_mutex);
    if (!(m_flags & kBufferCtrlVolume)) return kAudioControlUnavailable;
    volume = m_volume;
    return kAudioOk;
}

AudioResult MixerBuffer::set_pan(int32_t pan) {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    if (!(m_flags & kBufferCtrlPan)) return kAudioControlUnavailable;
    if (pan < kPanLeft || pan > kPanRight) return kAudioInvalidParam;
    m_pan = pan;
    update_gains();
    return kAudioOk;
}

AudioResult MixerBuffer::get_pan(int32_t& pan) const {
    std::lock_guard guard(m_mixer.m_mutex);
    if (!(m_flags & kBufferCtrlPan)) return kAudioControlUnavailable;
    pan = m_pan;
    return kAudioOk;
}

AudioResult MixerBuffer::set_frequency(uint32_t hz) {
    // A device that renders on demand catches up here, so the time already passed is still mixed
    // at the old rate.
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    if (!(m_flags & kBufferCtrlFrequency)) return kAudioControlUnavailable;
    if (hz != kFrequencyOriginal && (hz < kFrequencyMin || hz > kFrequencyMax)) return kAudioInvalidParam;
    m_frequency = hz;
    return kAudioOk;
}

AudioResult MixerBuffer::get_frequency(uint32_t& hz) const {
    std::lock_guard guard(m_mixer.m_mutex);
    if (!(m_flags & kBufferCtrlFrequency)) return kAudioControlUnavailable;
    // A stored 0 stands for the format's own rate, here as in mix_frames.
    hz = m_frequency ? m_frequency : m_format.samples_per_sec;
    return kAudioOk;
}

AudioResult MixerBuffer::restore() {
    m_mixer.before_access();
    std::lock_guard guard(m_mixer.m_mutex);
    // Only the flag is cleared. The samples were overwritten with silence and playing was stopped
    // by lose, so the caller has to fill the buffer and call play again.
    m_lost = false;
    return kAudioOk;
}

// Takes no lock itself, as lose_all calls it with the mixer's mutex held. The position and a lock
// in progress stay as they are, so the holder can still call unlock.
void MixerBuffer::lose() {
    m_lost = true;
    m_playing = false;
    std::fill(m_data.begin(), m_data.end(), m_format.bits_per_sample == 8 ? 0x80 : 0x00);
}

void MixerBuffer::update_gains() {
    // Pan attenuates the far side only: at -2000 the right channel is 20 dB down.
    const int32_t base = GainQ16(m_volume);
    const int32_t left_db = m_pan > 0 ? -m_pan : 0;
    const int32_t right_db = m_pan < 0 ? m_pan : 0;
    // Two Q16 factors multiply to Q32, which needs 64 bits even at full level, and the shift
    // returns to Q16. Volume -2000 with pan 2000 gives 6554 * 6554 >> 16 = 655 on the left and
    // 6554 on the right.
    m_gain_left = static_cast<int32_t>((int64_t{base} * GainQ16(left_db)) >> 16);
    m_gain_right = static_cast<int32_t>((int64_t{base} * GainQ16(right_db)) >> 16);
}

void MixerBuffer::mix_into(int32_t* acc, uint32_t frames) {
    // A stopped or lost buffer adds nothing and its cursor does not move.
    if (!m_playing || m_lost || m_frame_count == 0) return;
    const int bits = m_format.bits_per_sample, channels = m_format.channels;
    // The format is chosen once per call, so the loop for each frame has no tests of width or
    // channel count left in it.
    if (bits == 16 && channels == 2) mix_frames<16, 2>(acc, frames);
    else if (bits == 16) mix_frames<16, 1>(acc, frames);
    else if (channels == 2) mix_frames<8, 2>(acc, frames);
    else mix_frames<8, 1>(acc, frames);
}

template <int Bits, int Channels>
void MixerBuffer::mix_frames(int32_t* acc, uint32_t frames) {
    const uint8_t* data = m_data.data();
    auto sample = [data](uint32_t frame, int channel) -> int32_t {
        // Mono ignores the channel, so both output sides read the same sample.
        const uint32_t index = frame * Channels + (Channels == 2 ? channel : 0);
        if constexpr (Bits == 16) return static_cast<int16_t>(data[index * 2] | (data[index * 2 + 1] << 8));
        else return (static_cast<int32_t>(data[index]) - 128) << 8;
    };
    const uint32_t rate = m_frequency ? m_frequency : m_format.samples_per_sec;
    // The step is the source frames per output frame in 32.32 fixed point. Half the device rate
    // gives 0x80000000, so every second output frame falls midway between two source frames.
    const uint64_t step = (static_cast<uint64_t>(rate) << 32) / kDeviceRate;
    const uint64_t end = static_cast<uint64_t>(m_frame_count) << 32;
    const int32_t gl = m_gain_left, gr = m_gain_right;
    for (uint32_t n = 0; n < frames; ++n) {
        const uint32_t i = static_cast<uint32_t>(m_position >> 32);
        const uint32_t frac = static_cast<uint32_t>(m_position);
        int32_t l = sample(i, 0), r = sample(i, 1);
        if (frac != 0) {
            // Linear interpolation towards the next frame (the first one again when looping).
            uint32_t next = i + 1;
            // At the end of a buffer that does not loop, the last frame is its own neighbour, so
            // the interpolation adds 0 and no sample beyond the data is read.
            if (next >= m_frame_count) next = m_looping ? 0 : i;
            const int32_t l1 = sample(next, 0), r1 = sample(next, 1);
            // The difference takes up to 17 bits with its sign and the fraction 32, hence the
            // 64-bit product. From 1000 to 2000 at fraction 0x80000000 this adds 500.
            l += static_cast<int32_t>((static_cast<int64_t>(l1 - l) * frac) >> 32);
            r += static_cast<int32_t>((static_cast<int64_t>(r1 - r) * frac) >> 32);
        }
        // The product just fits 32 bits: gains do not exceed 65536, and -32768 * 65536 is exactly
        // the lowest int32 value. Raising the gain above full level would need a wider type.
        acc[2 * n] += (l * gl) >> 16;
        acc[2 * n + 1] += (r * gr) >> 16;
        m_position += step;
        if (m_position >= end) {
            if (m_looping) {
                // The remainder keeps the overshoot, so loops do not drift: with 4 frames, 3.75 +
                // 0.5 goes on at 0.25, not at 0. It also copes with a step longer than the whole
                // buffer.
                m_position %= end;
            } else {
                // A finished buffer rewinds, so the next play starts from the beginning; the
                // remaining output frames get nothing from it.
                m_playing = false;
                m_position = 0;
                return;
            }
        }
    }
}

}  // namespace platform
