// The software mixer: sums the playing buffers into 44.1 kHz stereo.
#include "engine/platform/audio/mixer.h"

#include <algorithm>

#include "base/log.h"
#include "engine/platform/audio/mixer_buffer.h"

namespace platform {

Mixer::~Mixer() {
    // Buffers point back at their mixer; one outliving it would write into freed memory.
    VERIFY(m_buffers.empty());
}

std::unique_ptr<AudioBuffer> Mixer::create_buffer(const WaveFormat& f, uint32_t bytes, uint32_t flags) {
    // The hook runs before m_mutex is taken, since before_access locks that mutex itself.
    before_access();
    const bool pcm = f.format_tag == kWaveFormatPcm && (f.bits_per_sample == 8 || f.bits_per_sample == 16) &&
                     (f.channels == 1 || f.channels == 2) && f.samples_per_sec >= kFrequencyMin &&
                     f.samples_per_sec <= kFrequencyMax && f.block_align == f.channels * f.bits_per_sample / 8;
    if (!pcm) {
        LOG_WARN("audio", "buffer refused: format tag %u, %u channels, %u Hz, %u bits, block %u", f.format_tag,
                 f.channels, f.samples_per_sec, f.bits_per_sample, f.block_align);
        return nullptr;
    }
    // One whole frame is the minimum, so a MixerBuffer made here has a frame count of at least 1.
    if (bytes < f.block_align || bytes > kMaxBufferBytes) {
        LOG_WARN("audio", "buffer refused: size %u bytes", bytes);
        return nullptr;
    }
    auto buffer = std::make_unique<MixerBuffer>(*this, f, bytes, flags);
    std::lock_guard lock(m_mutex);
    // The list holds a plain pointer; the caller owns the buffer, whose destructor takes it out
    // again through remove.
    m_buffers.push_back(buffer.get());
    return buffer;
}

void Mixer::remove(MixerBuffer* buffer) {
    // Waiting for the lock means a mix in progress finishes with the buffer before its destructor
    // goes on to free the samples.
    std::lock_guard lock(m_mutex);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

void Mixer::mix(int16_t* out, uint32_t frames) {
    std::lock_guard lock(m_mutex);
    // Summing in 32 bits lets loud buffers exceed the 16-bit range without wrapping; 30000 + 10000
    // is cut to 32767 only once all are added.
    m_accumulator.assign(size_t{frames} * 2, 0);
    for (MixerBuffer* b : m_buffers) b->mix_into(m_accumulator.data(), frames);
    for (size_t i = 0; i < m_accumulator.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(m_accumulator[i], -32768, 32767));
}

void Mixer::lose_all() {
    std::lock_guard lock(m_mutex);
    for (MixerBuffer* b : m_buffers) b->lose();
}

void Mixer::set_access_hook(std::function<void()> hook) {
    std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
}

size_t Mixer::buffer_count() const {
    std::lock_guard lock(m_mutex);
    return m_buffers.size();
}

void Mixer::before_access() const {
    std::function<void()> hook;
    {
        std::lock_guard lock(m_mutex);
        // The hook is copied under the lock and called after its release, because a hook that
        // renders through mix would otherwise deadlock on the same mutex.
        hook = m_hook;
    }
    if (hook) hook();
}

}  // namespace platform
