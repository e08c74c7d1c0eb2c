// Ogg Vorbis decoding to 16-bit PCM from a file image in memory, with looping and a loop
// position.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/wave_format.h"

struct OggVorbis_File;

namespace engine {

class COggVorbis {
public:
    COggVorbis();
    ~COggVorbis();
    COggVorbis(const COggVorbis&) = delete;
    COggVorbis& operator=(const COggVorbis&) = delete;

    /// Decodes from the caller's image, which must stay alive while this is open (static
    /// sounds). 0 success, 1 null image, 2 not starting with "OggS", 3 refused by the decoder.
    int OpenInPlace(const uint8_t* image, uint32_t size);
    /// Decodes from an owned copy (streams). 0 success, 1 null image or refused, 2 no "OggS".
    int OpenCopy(const uint8_t* image, uint32_t size);
    /// Fills exactly `length` bytes. 0 served from the carry buffer alone, 1 decoded, 99 the
    /// stream ended and the rest is silence. At the end, mode 1 starts over from the first
    /// sample; any other mode jumps to the loop position when one is set.
    int Read(uint8_t* destination, uint32_t length, int mode);
    /// Clears the decoder and every field (the loop position and the carry buffer too).
    void Close();
    /// Seeks to `ms` milliseconds.
    void SeekTime(uint32_t ms);
    void ResetCarry();
    void SetLoopPosition(uint32_t ms);
    /// Seconds decoded so far; 0 when closed.
    double GetTime();
    bool IsOpen() const { return m_bOpened; }
    const platform::WaveFormat* GetFormat() const { return m_bOpened ? &m_format : nullptr; }
    /// channels x 2 x samples of the whole stream; 0 when closed.
    uint32_t GetPcmSize() const { return m_bOpened ? m_dwPcmSize : 0; }

private:
    static size_t ReadCallback(void* ptr, size_t size, size_t count, void* source);
    static int SeekCallback(void* source, int64_t offset, int origin);
    static int CloseCallback(void* source);
    static long TellCallback(void* source);
    int Open(const uint8_t* data, uint32_t size);

    bool m_bOwnsData = false;
    uint32_t m_dwPcmSize = 0;
    bool m_bOpened = false;
    uint32_t m_dwDataSize = 0;
    uint32_t m_dwReadPos = 0;
    const uint8_t* m_pData = nullptr;
    std::vector<uint8_t> m_copy;
    platform::WaveFormat m_format;
    std::unique_ptr<OggVorbis_File> m_vf;
    std::array<uint8_t, 4096> m_carry{};
    uint32_t m_dwCarry = 0;
    std::recursive_mutex m_lock;
    uint32_t m_dwLoopPos = 0;
};

}  // namespace engine
