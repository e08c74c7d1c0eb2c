// The sound of a playing movie and its clock.
#include "game/movie/movie_sound.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"

namespace game {
namespace {
// Streams a movie's decoded PCM through a looping device buffer and derives the movie's position
// from how far the mixer has got. Open prepares the buffer, Start primes and plays it, and
// repeated Update calls turn cursor movement into m_played, then have Fill top up the ring.
// m_played and m_written are running frame totals that do not wrap; their remainder by
// m_ring_frames gives the place in the ring. When no buffer exists, the same calls keep a
// millisecond timer instead, which ClockMs reads.
constexpr const char* kChannel = "movie";
}

MovieSound::~MovieSound() { Close(); }

void MovieSound::Open(platform::MovieStream& stream, platform::AudioDevice* device, const platform::Clock& clock) {
    Close();
    m_stream = &stream;
    m_clock = &clock;
    m_rate = stream.audio_rate();
    m_channels = stream.audio_channels();
    if (!device || m_rate <= 0 || m_channels <= 0) return;
    // The product is taken in 64 bits before dividing; at 44100 Hz the ring holds 88200 frames.
    m_ring_frames = static_cast<uint32_t>(int64_t{m_rate} * kRingMs / 1000);
    const platform::WaveFormat format =
        platform::MakePcmFormat(static_cast<uint16_t>(m_channels), static_cast<uint32_t>(m_rate), 16);
    m_buffer = device->create_buffer(
        format, m_ring_frames * format.block_align,
        platform::kBufferCtrlVolume | platform::kBufferGlobalFocus | platform::kBufferGetCurrentPosition2);
    if (!m_buffer) {
        LOG_WARN(kChannel, "the device refused a sound buffer (%d Hz, %d channels); the movie plays silent", m_rate,
                 m_channels);
        return;
    }
    // The volume outlives Close, so a level set before Open reaches the new buffer here.
    m_buffer->set_volume(m_volume);
}

void MovieSound::Close() {
    if (m_buffer) m_buffer->stop();
    m_buffer.reset();
    m_stream = nullptr;
    m_running = false;
    m_played = m_written = 0;
    m_sound_end = -1;
    m_clock_base_ms = 0;
}

uint32_t MovieSound::CursorFrame() const {
    uint32_t play = 0;
    // Falling back to the last cursor makes Update see no movement, so a failed query does not
    // move the clock by a false amount.
    if (m_buffer->get_current_position(&play, nullptr) != platform::kAudioOk) return m_last_cursor;
    return play / (static_cast<uint32_t>(m_channels) * 2) % m_ring_frames;
}

void MovieSound::Start() {
    if (!m_stream) return;
    m_running = true;
    m_clock_base_ms = 0;
    m_clock_start = m_clock->now_ms();
    if (!m_buffer) return;
    m_buffer->stop();
    m_buffer->set_current_position(0);
    m_played = m_written = 0;
    m_sound_end = -1;
    m_last_cursor = 0;
    // Half a second is written before play begins, so the mixer starts on this movie's samples and
    // not on whatever the ring held.
    Fill(int64_t{m_rate} * kAheadMs / 1000);
    m_last_ms = m_clock->now_ms();
    m_buffer->play(platform::PlayLooping::Yes);
}

void MovieSound::Pause() {
    if (!m_running) return;
    if (m_buffer) {
        // Counts what was played since the last pass, which would otherwise be missing from
        // ClockMs during the pause.
        Update();
        m_buffer->stop();
    }
    m_clock_base_ms += static_cast<uint32_t>(m_clock->now_ms() - m_clock_start);
    m_running = false;
}

void MovieSound::Resume() {
    if (m_running || !m_stream) return;
    m_running = true;
    m_clock_start = m_clock->now_ms();
    if (!m_buffer) return;
    m_last_cursor = CursorFrame();
    // Without a new time base, a 10 s pause would look to Update like a stall and add five turns
    // of the 2 s ring.
    m_last_ms = m_clock->now_ms();
    m_buffer->play(platform::PlayLooping::Yes);
}

void MovieSound::Restart() {
    const bool running = m_running;
    Start();
    // Start always leaves the movie running, so a paused movie has to be paused again at its new
    // position.
    if (!running) Pause();
}

void MovieSound::Update() {
    if (!m_running || !m_buffer) return;
    uint32_t status = 0;
    if (m_buffer->get_status(status) == platform::kAudioOk && (status & platform::kBufferStatusLost)) {
        // The device went away and came back: the ring is silence now. Write it again from
        // where the clock stands and play on.
        m_buffer->restore();
        m_written = m_played;
        Fill(m_played + int64_t{m_rate} * kAheadMs / 1000);
        m_buffer->play(platform::PlayLooping::Yes);
    }
    const uint32_t cursor = CursorFrame();
    const uint32_t now = m_clock->now_ms();
    // Adding the ring length keeps the difference positive when the cursor has wrapped.
    int64_t delta = (int64_t{cursor} + m_ring_frames - m_last_cursor) % m_ring_frames;
    // Over a long stall of the main loop the cursor may have gone round the ring more than
    // once; the clock tells how many times.
    const int64_t by_clock = int64_t{static_cast<uint32_t>(now - m_last_ms)} * m_rate / 1000;
    if (by_clock > m_ring_frames / 2) {
        // Rounds to the nearest whole turn. At 44100 Hz a 5 s stall gives by_clock 220500 and
        // delta 44100, so turns is 2 and delta becomes 220500.
        const int64_t turns = (by_clock - delta + m_ring_frames / 2) / m_ring_frames;
        if (turns > 0) delta += turns * m_ring_frames;
    }
    m_last_cursor = cursor;
    m_last_ms = now;
    m_played += delta;
    if (m_played > m_written) {
        // The ring ran dry and the mixer played old samples: what should have been heard in
        // that time is skipped, so the sound stays where the clock is.
        int64_t skip = m_played - m_written;
        if (m_sound_end < 0) {
            m_scratch.resize(4096 * static_cast<size_t>(m_channels));
            int64_t skipped = 0;
            while (skipped < skip) {
                const size_t want = static_cast<size_t>(std::min<int64_t>(skip - skipped, 4096));
                const size_t got = m_stream->read_audio(m_scratch.data(), want);
                skipped += static_cast<int64_t>(got);
                if (got < want) {
                    // A short read marks the end of the sound, counted in the same frame total as
                    // m_played so that Ended can compare them.
                    m_sound_end = m_written + skipped;
                    break;
                }
            }
        }
        LOG_DEBUG(kChannel, "sound ran dry for %lld samples", static_cast<long long>(skip));
        m_written = m_played;
    }
    Fill(m_played + int64_t{m_rate} * kAheadMs / 1000);
}

void MovieSound::Fill(int64_t up_to) {
    const uint32_t block = static_cast<uint32_t>(m_channels) * 2;
    while (m_written < up_to) {
        const uint32_t at = static_cast<uint32_t>(m_written % m_ring_frames);
        // Stopping at the ring's end keeps the locked range in one piece, so part1 is enough; the
        // next pass continues from frame 0.
        const uint32_t frames = static_cast<uint32_t>(std::min<int64_t>(up_to - m_written, m_ring_frames - at));
        platform::LockedRegion region;
        if (m_buffer->lock(at * block, frames * block, region, platform::LockWhole::No) != platform::kAudioOk) return;
        auto* out = reinterpret_cast<int16_t*>(region.part1);
        const uint32_t room = region.bytes1 / block;
        size_t got = 0;
        if (m_sound_end < 0) {
            got = m_stream->read_audio(out, room);
            if (got < room) m_sound_end = m_written + static_cast<int64_t>(got);
        }
        // Past the end of the sound the ring is still filled, with silence, or the looping buffer
        // would repeat old samples.
        std::memset(out + got * m_channels, 0, (room - got) * block);
        m_buffer->unlock(region);
        // An empty region would leave m_written unchanged and the loop would never finish.
        if (room == 0) return;
        m_written += room;
    }
}

int64_t MovieSound::ClockMs() const {
    // Moves only when Update runs: 66150 frames at 44100 Hz give 1500 ms.
    if (m_buffer && m_rate > 0) return m_played * 1000 / m_rate;
    if (!m_clock) return 0;
    // The unsigned 32-bit difference stays right when the millisecond counter wraps: from
    // 4294967000 to 200 is 496 ms.
    return m_clock_base_ms + (m_running ? static_cast<uint32_t>(m_clock->now_ms() - m_clock_start) : 0);
}

bool MovieSound::Ended() const {
    if (!m_buffer) return true;
    // The end is found while filling ahead, so the sound counts as ended only once the mixer
    // reaches that frame.
    return m_sound_end >= 0 && m_played >= m_sound_end;
}

void MovieSound::SetVolume(int volume) {
    m_volume = std::clamp(volume, -10000, 0);
    if (m_buffer) m_buffer->set_volume(m_volume);
}

}  // namespace game
