// The software mixer above every audio backend: it owns no thread; a backend asks it for
// frames (the SDL callback, the headless renderer) and it sums the playing buffers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/audio_buffer.h"

namespace platform {

class MixerBuffer;

class Mixer {
public:
    Mixer() = default;
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// A buffer that this mixer plays; null when the format or size is refused (logged).
    /// Accepted: PCM, 8 or 16 bits, 1 or 2 channels, 100 to 200000 Hz, a consistent block
    /// align, at least one sample frame and at most kMaxBufferBytes.
    std::unique_ptr<AudioBuffer> create_buffer(const WaveFormat& format, uint32_t bytes, uint32_t flags);

    /// Mixes `frames` stereo frames (interleaved signed 16-bit) of every playing buffer into
    /// `out` and moves their play cursors on. Thread-safe against all buffer operations.
    void mix(int16_t* out, uint32_t frames);

    /// Marks every buffer lost, as when the output device goes away: their samples are gone,
    /// lock and play answer kAudioBufferLost until restore.
    void lose_all();

    /// Called (without the mixer's lock) before every buffer operation, so that a device
    /// that renders on demand can bring the play cursors up to the present first.
    void set_access_hook(std::function<void()> hook);

    /// Number of buffers alive (for the backends' shutdown checks).
    size_t buffer_count() const;

    static constexpr uint32_t kMaxBufferBytes = 0x0FFFFFFF;

private:
    friend class MixerBuffer;
    void before_access() const;
    void remove(MixerBuffer* buffer);

    mutable std::mutex m_mutex;
    std::vector<MixerBuffer*> m_buffers;
    std::vector<int32_t> m_accumulator;
    std::function<void()> m_hook;
};

}  // namespace platform
