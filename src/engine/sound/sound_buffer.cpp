// Sound buffers: creation of static and streaming sounds, release and restore.
#include "engine/sound/sound_buffer.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <new>
#include <thread>

#include "engine/platform/audio/wave_reader.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_trace.h"

namespace engine {
namespace {

using platform::kBufferCtrlFrequency;
using platform::kBufferCtrlPan;
using platform::kBufferCtrlPositionNotify;
using platform::kBufferCtrlVolume;
using platform::kBufferGetCurrentPosition2;
using platform::kBufferGlobalFocus;

// Buffers keep playing when the window loses focus. A device that refuses the full set of
// controls gets a second request with volume alone.
constexpr uint32_t kStaticFlags = kBufferGlobalFocus | kBufferCtrlVolume | kBufferCtrlPan | kBufferCtrlFrequency;
constexpr uint32_t kStaticFallback = kBufferGlobalFocus | kBufferCtrlVolume;
// ReadStream refills up to the play cursor, so the position flag stays in both stream requests.
// The fallback gives up only pan and frequency.
constexpr uint32_t kStreamFlags = kBufferGetCurrentPosition2 | kBufferGlobalFocus | kBufferCtrlPositionNotify |
                                  kBufferCtrlVolume | kBufferCtrlPan | kBufferCtrlFrequency;
constexpr uint32_t kStreamFallback =
    kBufferGetCurrentPosition2 | kBufferGlobalFocus | kBufferCtrlPositionNotify | kBufferCtrlVolume;

// Expects string literals, because SoundText caches the converted text by address. The message
// goes through "%s", so a percent sign in it is not read as a format.
void Fault(const char* utf8) { SoundTrace(base::LogLevel::Warning, "%s", SoundText(utf8)); }

}  // namespace

CSoundBuffer::CSoundBuffer() = default;

CSoundBuffer::~CSoundBuffer() {
    // The timer goes first: a refill running now gives up as soon as it sees it killed.
    KillTimer();
    std::lock_guard lock(m_lock);
    Empty();
}

// Clears what belongs to the current sound; the volume, mute and loop fields keep their values for
// the next one. Both creation functions begin with it and hold the lock already, which is one
// reason the mutex is recursive.
void CSoundBuffer::Empty() {
    std::lock_guard lock(m_lock);
    // The registry lock is taken here inside the buffer lock. Code that holds the registry lock
    // must therefore not take a buffer lock, or two threads could wait for each other; RestoreAll
    // walks a copy for this reason.
    CSoundManager::UnregisterStream(this);
    // Must run while the device buffer and decoders still exist: on a playing or paused stream it
    // rewinds the decoder and writes the ring again.
    Stop();
    // Stop returns early for a sound that is neither playing nor paused and then leaves the timer
    // alone, so a timer still armed is killed here.
    KillTimer();
    m_lpDSB.reset();
    m_Mp3.Close();
    m_Ogg.Close();
    m_nKind = kNone;
    m_dwRingSize = 0;
    m_dwWriteCursor = 0;
    m_nSilence = 0;
    m_bPaused = 0;
    m_strFileName.clear();
}

void CSoundBuffer::Release() {
    std::lock_guard lock(m_lock);
    Empty();
}

void CSoundBuffer::Fail() { Empty(); }

// A null device counts as a refusal, so creation without a sound device ends with code 7 like any
// refused buffer.
bool CSoundBuffer::CreateDeviceBuffer(platform::AudioDevice* device, const platform::WaveFormat& format, uint32_t bytes,
                                      uint32_t flags, uint32_t fallback) {
    if (!device) return false;
    m_lpDSB = device->create_buffer(format, bytes, flags);
    if (!m_lpDSB) m_lpDSB = device->create_buffer(format, bytes, fallback);
    return m_lpDSB != nullptr;
}

// Restores and retries once. The answer of the restore itself is not needed, since the second lock
// shows whether it worked; that result goes to the caller.
platform::AudioResult CSoundBuffer::LockWithRestore(uint32_t offset, uint32_t bytes, platform::LockedRegion& region,
                                                    platform::LockWhole whole) {
    platform::AudioResult r = m_lpDSB->lock(offset, bytes, region, whole);
    if (r == platform::kAudioBufferLost) {
        m_lpDSB->restore();
        r = m_lpDSB->lock(offset, bytes, region, whole);
    }
    return r;
}

int CSoundBuffer::CreateStaticSoundBuffer(platform::AudioDevice* device, const uint8_t* image, uint32_t size) {
    std::lock_guard lock(m_lock);
    Empty();
    if (!image) {
        Fault("CSoundBuffer::CreateStaticSoundBuffer : mmioOpenの失敗");
        return 2;
    }
    const platform::WaveFile wave = platform::ReadWave(image, size);
    enum class Source { Mp3, Ogg, Convert, Pcm } source;
    if (wave.status == platform::WaveReadStatus::NotWave) {
        // The code is kept because the caller gets it when Ogg refuses the image as well.
        const int mp3 = m_Mp3.CAcm::Open(image, size);
        if (mp3 == 0) {
            source = Source::Mp3;
        } else if (m_Ogg.OpenInPlace(image, size) == 0) {
            source = Source::Ogg;
        } else {
            Fault("CSoundBuffer::CreateStaticSoundBuffer : Waveファイルでない");
            Fail();
            return mp3;
        }
    } else if (wave.status == platform::WaveReadStatus::NoFormat) {
        Fault("CSoundBuffer::CreateStaticSoundBuffer : fmtチャンクが指定できない");
        // No Fail needed: no decoder has been opened yet, and the Empty at the top has already
        // cleared the rest.
        return 4;
    } else if (wave.status == platform::WaveReadStatus::NoData) {
        Fault("CSoundBuffer::CreateStaticSoundBuffer : データチャンクなさげ");
        return 5;
    } else if (wave.format.format_tag != platform::kWaveFormatPcm) {
        if (m_Mp3.OpenConverter(&wave.format, wave.data, wave.data_size) != 0) {
            Fault("CSoundBuffer::非対応のWAVE FORMAT");
            Fail();
            return 6;
        }
        source = Source::Convert;
    } else {
        source = Source::Pcm;
    }

    platform::WaveFormat format;
    uint32_t bytes = 0;
    switch (source) {
    case Source::Mp3:
    case Source::Convert:
        format = *m_Mp3.GetOutputFormat();
        bytes = m_Mp3.GetOutputSize();
        break;
    case Source::Ogg:
        format = *m_Ogg.GetFormat();
        bytes = m_Ogg.GetPcmSize();
        break;
    case Source::Pcm:
        format = wave.format;
        bytes = wave.data_size;
        break;
    }
    // No device takes a buffer this large; refusing here also spares the scratch block.
    if (bytes > 0x0FFFFFFF) {
        Fault("CSoundBuffer::CreateStatocSoundBufferのCreateSoundBuffer()で失敗");
        Fail();
        return 7;
    }
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[size_t{bytes} + 4096]);
    if (!scratch) {
        Fault("CSoundBuffer::CreateStatocSoundBufferのCreateSoundBuffer()で失敗");
        Fail();
        return 7;
    }
    switch (source) {
    case Source::Mp3:
    case Source::Convert:
        if (m_Mp3.ConvertAll(scratch.get()) != 0) {
            Fault("CSoundBuffer::Acmでの変換に失敗");
            Fail();
            return 9;
        }
        // The size the converter really produced replaces the one it announced. This is why
        // decoding comes before the device buffer is created: the buffer then has no undecoded
        // tail.
        bytes = m_Mp3.GetConvertedSize();
        break;
    case Source::Ogg: m_Ogg.Read(scratch.get(), bytes, 0); break;
    case Source::Pcm: std::memcpy(scratch.get(), wave.data, bytes); break;
    }

    if (!CreateDeviceBuffer(device, format, bytes, kStaticFlags, kStaticFallback)) {
        Fault("CSoundBuffer::CreateStatocSoundBufferのCreateSoundBuffer()で失敗");
        Fail();
        return 7;
    }
    platform::LockedRegion region;
    if (LockWithRestore(0, 0, region, platform::LockWhole::Yes) != platform::kAudioOk) {
        Fault("CSoundBuffer::CreateStaticSoundBufferのLock()に失敗");
        Fail();
        return 8;
    }
    std::memcpy(region.part1, scratch.get(), region.bytes1);
    if (m_lpDSB->unlock(region) != platform::kAudioOk) {
        Fault("CSoundBuffer::CreateStaticSoundBufferのUnlock()に失敗");
        Fail();
        return 10;
    }
    // Set last, so the kind is still kNone on every failure path.
    m_nKind = kStatic;
    return 0;
}

int CSoundBuffer::CreateStreamSoundBuffer(platform::AudioDevice* device, const uint8_t* image, uint32_t size) {
    std::lock_guard lock(m_lock);
    Empty();
    const platform::WaveFormat* format = nullptr;
    if (m_Ogg.OpenCopy(image, size) == 0) {
        format = m_Ogg.GetFormat();
    } else if (m_Mp3.OpenStream(image, size) == 0) {
        format = m_Mp3.GetOutputFormat();
    } else {
        SoundTrace(base::LogLevel::Warning, "%s",
                   SoundText("CSoundBuffer::CreateStreamSoundBuffer m_Mp3.Open error\n"));
        Fail();
        return 1;
    }
    // The ring holds one second of output.
    m_dwRingSize = format->avg_bytes_per_sec;
    if (!CreateDeviceBuffer(device, *format, m_dwRingSize, kStreamFlags, kStreamFallback)) {
        Fault("CSoundBuffer::CreateStreamSoundBufferのCreateSoundBuffer()で失敗");
        Fail();
        return 7;
    }
    const int filled = FillRing();
    if (filled == 8) {
        Fault("CSoundBuffer::CreateStreamSoundBufferのLock()に失敗");
        Fail();
        return 8;
    }
    if (filled == 10) {
        Fault("CSoundBuffer::CreateSteramSoundBufferのUnlock()に失敗");
        Fail();
        return 10;
    }
    // The ring is full and playback starts at 0, so writing resumes at 0 too. If the first refill
    // finds the play cursor at 88200, it rewrites bytes 0 to 88199.
    m_dwWriteCursor = 0;
    m_nSilence = 0;
    // No timer runs yet: Play arms it when it sees this kind. Registration is left to
    // CSoundManager::CreateBuffer.
    m_nKind = kStreaming;
    return 0;
}

// Fills the whole ring from wherever the decoder stands, which is why Stop rewinds first. The
// decoder's answer is dropped here; the timed refills are the ones that act on an end. 8 and 10
// are the creation codes for lock and unlock.
int CSoundBuffer::FillRing() {
    platform::LockedRegion region;
    if (LockWithRestore(0, 0, region, platform::LockWhole::Yes) != platform::kAudioOk) return 8;
    Fill(region.part1, region.bytes1, 0);
    if (m_lpDSB->unlock(region) != platform::kAudioOk) return 10;
    return 0;
}

// The mode is 0 from FillRing and the loop flag from ReadStream. With no decoder open nothing is
// written and the answer is 0.
int CSoundBuffer::Fill(uint8_t* destination, uint32_t bytes, int mode) {
    if (m_Mp3.IsOpen()) return m_Mp3.CopyPcm(destination, bytes, mode);
    if (m_Ogg.IsOpen()) return m_Ogg.Read(destination, bytes, mode);
    return 0;
}

int CSoundBuffer::LoadStaticFile(platform::AudioDevice* device, const std::string& path) {
    std::lock_guard lock(m_lock);
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return 1;
    // The file was opened at its end, so this is its size, or -1 on failure. The upper bound keeps
    // the later cast to 32 bits lossless.
    const std::streamoff length = in.tellg();
    if (length < 0 || length > 0x7FFFFFFF) return 1;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[static_cast<size_t>(length) + 1]);
    if (!image) return 1;
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(image.get()), length)) return 1;
    // A failure before this call leaves the current sound untouched; from here on the old sound is
    // gone, whatever the result.
    if (CreateStaticSoundBuffer(device, image.get(), static_cast<uint32_t>(length)) != 0) return 1;
    // Stored only now, because the creation empties the buffer and clears the name.
    m_strFileName = path;
    return 0;
}

// 0 does not promise a usable sound: after a loss the device buffer may be null, and Play then
// answers 1. A stream stays registered in that state.
int CSoundBuffer::RestoreBuffer() {
    std::lock_guard lock(m_lock);
    if (!m_lpDSB) return 1;
    uint32_t status = 0;
    if (m_lpDSB->get_status(status) != platform::kAudioOk) return 2;
    if (!(status & platform::kBufferStatusLost)) return 0;
    // The device gives the memory back at once or after a moment; a hundred tries are a
    // second, which no device here needs.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Any answer but "lost" ends the wait. It is not kept, because the buffer is dropped
        // either way.
        if (m_lpDSB->restore() != platform::kAudioBufferLost) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The samples are gone with the memory, so the sound cannot go on from here. A stream's
    // refills would only report the missing buffer twice a second: its timer stops too.
    KillTimer();
    m_lpDSB.reset();
    m_bPaused = 0;
    if (m_nKind == kStatic && !m_strFileName.empty()) {
        // A copy, because LoadStaticFile takes the path by reference and the creation inside it
        // clears m_strFileName before the path is stored again.
        const std::string name = m_strFileName;
        LoadStaticFile(CSoundManager::GetDevice(), name);
    }
    return 0;
}

}  // namespace engine
