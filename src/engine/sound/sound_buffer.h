// One playable sound in a device buffer: static (decoded whole at creation) or streaming
// (a ring of one second, refilled from its decoder every 500 ms on the timer thread).
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/audio_device.h"
#include "engine/sound/mp3.h"
#include "engine/sound/ogg_vorbis.h"
#include "engine/sound/one_shot_timer.h"

namespace engine {

class CSoundBuffer : public COneShotTimer {
public:
    enum Kind { kNone = 0, kStatic = 1, kStreaming = 2 };
    /// The decoder's answer when it reached the end and filled the rest with silence.
    static constexpr int kEndReached = 99;
    static constexpr uint32_t kRefillMs = 500;

    CSoundBuffer();
    ~CSoundBuffer() override;

    /// Decodes a whole file image (RIFF WAVE, MP3 or Ogg Vorbis, by content) into a buffer of
    /// exactly its PCM size. 0 success; 2 null image; the MP3 open code when the image is none
    /// of the three; 4 no 'fmt '; 5 no 'data'; 6 a WAVE format that cannot be converted;
    /// 7 the device refused the buffer; 8 lock refused; 9 conversion failed; 10 unlock
    /// refused. Every failure is logged and leaves the buffer empty. The image may be freed
    /// when this returns.
    int CreateStaticSoundBuffer(platform::AudioDevice* device, const uint8_t* image, uint32_t size);
    /// Opens a decoder on a copy of the image (Ogg first, then WAVE or MP3) and creates a
    /// ring of one second of its output, filled with the first second. 0 success; 1 no
    /// decoder takes it; 7, 8, 10 as above.
    int CreateStreamSoundBuffer(platform::AudioDevice* device, const uint8_t* image, uint32_t size);
    /// Reads the file at `path` and creates a static buffer from it, remembering the path
    /// so that a lost buffer can be rebuilt. 0 success, 1 failure.
    int LoadStaticFile(platform::AudioDevice* device, const std::string& path);

    /// 0 started; 1 no buffer; 2 already playing (nothing changes); or the result of
    /// RestoreBuffer when the device reports the buffer lost. After Pause it plays on from
    /// where it stopped.
    int Play(int loop);
    /// 0 paused (position kept); 1 no buffer or not playing.
    int Pause();
    /// Stops and rewinds; a stream's ring is filled again with its first second.
    void Stop();
    /// Empties the buffer: unregistered, stopped, device buffer and decoders released.
    void Release();
    /// One refill of the ring: 15 no buffer, 13 paused, 16 not yet playing, 8 lock refused,
    /// 10 unlock refused, else the decoder's result (99: the end was reached).
    int ReadStream();

    /// Hundredths of a decibel: 1 (nothing changes) when above 0 or below -10000; else the
    /// value is stored and, when not muted and a buffer exists, the device's result.
    int SetVolume(int volume);
    /// Muted plays at -10000; unmuting applies the stored volume at once.
    void SetMute(int mute);
    /// Where a non-looping Ogg stream goes on at its end (ms; 0 none).
    void SetLoopPosition(uint32_t ms);

    int IsPlaying();
    int IsPaused() const { return m_bPaused; }
    int GetLoopFlag() const { return m_bLoop; }
    /// The device buffer (null when none); the pan is set through it.
    platform::AudioBuffer* GetDirectSoundBuffer() const { return m_lpDSB.get(); }
    /// Seconds: the Ogg decoder's position.
    double GetPlayTime() { return m_Ogg.GetTime(); }
    /// Restores a lost buffer: 1 no buffer, 2 status unreadable, 0 otherwise. A lost buffer is
    /// released; a static one loaded by LoadStaticFile is loaded again, others stay silent.
    int RestoreBuffer();

    int GetKind() const { return m_nKind; }
    int GetVolume() const { return m_nVolume; }
    int GetSilenceCount() const { return m_nSilence; }
    uint32_t GetRingSize() const { return m_dwRingSize; }
    const std::string& GetFileName() const { return m_strFileName; }

private:
    static void RefillCallback(void* user, uint32_t generation);
    void Empty();
    void Fail();
    int Fill(uint8_t* destination, uint32_t bytes, int mode);
    int FillRing();
    platform::AudioResult LockWithRestore(uint32_t offset, uint32_t bytes, platform::LockedRegion& region,
                                          platform::LockWhole whole);
    bool CreateDeviceBuffer(platform::AudioDevice* device, const platform::WaveFormat& format, uint32_t bytes,
                            uint32_t flags, uint32_t fallback);

    uint32_t m_dwWriteCursor = 0;
    int m_bPaused = 0;
    uint32_t m_dwRingSize = 0;
    std::recursive_mutex m_lock;
    std::unique_ptr<platform::AudioBuffer> m_lpDSB;
    int m_bMute = 0;
    int m_nVolume = 0;
    int m_nSilence = 0;
    int m_nKind = kNone;
    CMp3 m_Mp3;
    COggVorbis m_Ogg;
    std::string m_strFileName;
    int m_bLoop = 0;
    uint32_t m_dwLoopPos = 0;
};

}  // namespace engine
