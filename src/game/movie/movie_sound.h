// The sound of a playing movie and the clock its pictures follow. The sound goes to the audio
// device as a buffer of its own: a looping ring that the main thread refills from the movie's
// decoded PCM once per pass. The clock is what the mixer has played of it, so pictures can
// never drift from the sound; a movie without sound (or a machine without a device) is timed by
// the millisecond clock instead.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/audio_device.h"
#include "engine/platform/clock.h"
#include "engine/platform/movie/movie_stream.h"

namespace game {

class MovieSound {
public:
    /// Length of the ring and how far ahead of the play cursor it is kept filled, in ms.
    static constexpr int kRingMs = 2000;
    static constexpr int kAheadMs = 500;

    MovieSound() = default;
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    /// Prepares the sound of `stream` (which must outlive this object's use of it) on `device`.
    /// Without a device, without sound in the movie, or when the device refuses the buffer
    /// (logged), the clock alone times the movie. Nothing plays until `Start`.
    void Open(platform::MovieStream& stream, platform::AudioDevice* device, const platform::Clock& clock);
    /// Stops and releases the buffer.
    void Close();
    /// Fills the ring from the stream's current position and starts the clock at 0.
    void Start();
    /// Stops the sound and the clock, keeping both positions; `Resume` goes on from there.
    void Pause();
    void Resume();
    /// After the stream went back to its start: the clock and the ring start again at 0.
    void Restart();

    /// Brings the clock up to date and keeps the ring filled `kAheadMs` ahead. Once per pass.
    void Update();

    /// Milliseconds of the movie played so far.
    int64_t ClockMs() const;
    /// True once every sample of the movie's sound has been played (at once without sound).
    bool Ended() const;
    /// True while the movie's sound goes to a device buffer.
    bool HasBuffer() const { return m_buffer != nullptr; }

    /// Hundredths of a decibel, -10000 (silent) to 0, as the device buffer takes it.
    void SetVolume(int volume);

private:
    void Fill(int64_t up_to);
    uint32_t CursorFrame() const;

    platform::MovieStream* m_stream = nullptr;
    const platform::Clock* m_clock = nullptr;
    std::unique_ptr<platform::AudioBuffer> m_buffer;
    int m_rate = 0, m_channels = 0;
    uint32_t m_ring_frames = 0;
    int m_volume = 0;

    bool m_running = false;
    int64_t m_played = 0;        // sample frames the mixer has played
    int64_t m_written = 0;       // sample frames written into the ring
    int64_t m_sound_end = -1;    // frame at which the movie's sound ends; -1 not yet known
    uint32_t m_last_cursor = 0;  // the play cursor at the last update, in frames
    uint32_t m_last_ms = 0;      // the clock at the last update
    std::vector<int16_t> m_scratch;

    // The clock-timed case: ms played before the last start or resume, and when that was.
    int64_t m_clock_base_ms = 0;
    uint32_t m_clock_start = 0;
};

}  // namespace game
