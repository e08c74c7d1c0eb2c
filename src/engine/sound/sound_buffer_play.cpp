// Sound buffers: playing, pausing, stopping, and the timed refill of streams.
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/sound/sound_buffer.h"
#include "engine/sound/sound_trace.h"

namespace engine {

int CSoundBuffer::Play(int loop) {
    std::unique_lock lock(m_lock);
    if (!m_lpDSB) return 1;
    m_bLoop = loop;
    if (m_bPaused) {
        m_bPaused = 0;  // plays on from where Pause stopped it
    } else {
        uint32_t status = 0;
        m_lpDSB->get_status(status);
        if (status & platform::kBufferStatusPlaying) return 2;
        m_lpDSB->set_current_position(0);
    }
    m_lpDSB->set_volume(m_bMute ? platform::kVolumeSilent : m_nVolume);
    // A ring always loops; the decoder decides what the ring holds.
    const bool looping = loop != 0 || m_nKind == kStreaming;
    if (m_lpDSB->play(looping ? platform::PlayLooping::Yes : platform::PlayLooping::No) == platform::kAudioBufferLost) {
        lock.unlock();
        return RestoreBuffer();
    }
    if (m_nKind == kStreaming) SetTimer(kRefillMs, &CSoundBuffer::RefillCallback, this);
    return 0;
}

int CSoundBuffer::Pause() {
    // All of it under the lock: the refill on the timer thread reads the paused flag.
    std::lock_guard lock(m_lock);
    if (!m_lpDSB) return 1;
    uint32_t status = 0;
    m_lpDSB->get_status(status);
    if (!(status & platform::kBufferStatusPlaying)) return 1;
    // The refill timer keeps running; its refills answer 13 until the sound plays again.
    m_bPaused = 1;
    m_lpDSB->stop();
    return 0;
}

void CSoundBuffer::Stop() {
    std::lock_guard lock(m_lock);
    if (!m_lpDSB) return;
    uint32_t status = 0;
    m_lpDSB->get_status(status);
    if (!(status & platform::kBufferStatusPlaying) && !m_bPaused) return;
    KillTimer();
    m_lpDSB->stop();
    m_lpDSB->set_current_position(0);
    m_bPaused = 0;
    if (m_nKind != kStreaming) return;
    // The ring gets the first second again, so the next Play starts at once.
    if (m_Mp3.IsOpen()) {
        m_Mp3.Rewind();
    } else if (m_Ogg.IsOpen()) {
        m_Ogg.ResetCarry();
        m_Ogg.SeekTime(0);
    }
    m_dwWriteCursor = 0;
    m_nSilence = 0;
    FillRing();
}

int CSoundBuffer::ReadStream() {
    std::lock_guard lock(m_lock);
    if (!m_lpDSB) {
        SoundTrace(base::LogLevel::Warning, "%s", SoundText("CSoundBuffer::ReadStream m_lpDSB がNULL"));
        return 15;
    }
    if (m_bPaused) return 13;
    uint32_t play = 0, write = 0;
    if (m_lpDSB->get_current_position(&play, &write) != platform::kAudioOk) {
        SoundTrace(base::LogLevel::Warning, "%s", SoundText("CSoundBuffer::ReadStream GetCurrentPositionが変"));
        play = write = 0;
    }
    if (play == 0 && write == 0) return 16;
    // Everything from our write cursor up to the play cursor has been played: refill it.
    // Equal cursors mean the player went once round the whole ring.
    if (m_dwWriteCursor == m_dwRingSize) m_dwWriteCursor = 0;
    const uint32_t start = m_dwWriteCursor;
    const uint32_t length = m_dwWriteCursor < play ? play - m_dwWriteCursor : play + m_dwRingSize - m_dwWriteCursor;
    m_dwWriteCursor += length;
    if (m_dwWriteCursor > m_dwRingSize) m_dwWriteCursor -= m_dwRingSize;
    platform::LockedRegion region;
    const platform::AudioResult locked = LockWithRestore(start, length, region, platform::LockWhole::No);
    if (locked != platform::kAudioOk) {
        SoundTrace(base::LogLevel::Warning,
                   SoundText("CSoundBuffer::ReadStreamのLock()に失敗 hr = %d offset %d size %d"),
                   static_cast<int>(locked), static_cast<int>(start), static_cast<int>(length));
        return 8;
    }
    const int result = Fill(region.part1, region.bytes1, m_bLoop);
    if (region.part2) Fill(region.part2, region.bytes2, m_bLoop);
    if (m_lpDSB->unlock(region) != platform::kAudioOk) {
        SoundTrace(base::LogLevel::Warning, "%s", SoundText("CSoundBuffer::ReadStreamのUnlock()に失敗"));
        return 10;
    }
    return result;
}

void CSoundBuffer::RefillCallback(void* user, uint32_t generation) {
    auto* self = static_cast<CSoundBuffer*>(user);
    // The main thread may hold the buffer lock while it kills this very timer and waits for
    // this firing to end; so the lock is only tried, and the firing gives up once it is stale.
    while (!self->m_lock.try_lock()) {
        if (!self->IsCurrent(generation)) return;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::lock_guard lock(self->m_lock, std::adopt_lock);
    if (!self->IsCurrent(generation)) return;  // stopped meanwhile
    if (self->ReadStream() == kEndReached) {
        // The ring still holds up to a second of the sound's tail when the decoder first
        // reports the end; the third such refill comes a second later, when it has played.
        if (self->m_nSilence > 1) {
            uint32_t play = 0, write = 0;
            if (self->m_lpDSB) self->m_lpDSB->get_current_position(&play, &write);
            SoundTrace(base::LogLevel::Debug, "CSoundBufferStream SILENCE!! but... a = %d b = %d",
                       static_cast<int>(play), static_cast<int>(write));
            self->Stop();
            return;
        }
        ++self->m_nSilence;
    }
    self->SetTimer(kRefillMs, &CSoundBuffer::RefillCallback, self);
}

int CSoundBuffer::SetVolume(int volume) {
    if (volume > 0 || volume < platform::kVolumeSilent) return 1;
    std::lock_guard lock(m_lock);
    m_nVolume = volume;
    if (!m_bMute && m_lpDSB) return m_lpDSB->set_volume(volume);
    return 0;
}

void CSoundBuffer::SetMute(int mute) {
    std::lock_guard lock(m_lock);
    m_bMute = mute;
    if (m_lpDSB) m_lpDSB->set_volume(mute ? platform::kVolumeSilent : m_nVolume);
}

void CSoundBuffer::SetLoopPosition(uint32_t ms) {
    std::lock_guard lock(m_lock);
    m_dwLoopPos = ms;
    m_Ogg.SetLoopPosition(ms);
}

int CSoundBuffer::IsPlaying() {
    std::lock_guard lock(m_lock);
    if (!m_lpDSB) return 0;
    uint32_t status = 0;
    m_lpDSB->get_status(status);
    return (status & platform::kBufferStatusPlaying) ? 1 : 0;
}

}  // namespace engine
