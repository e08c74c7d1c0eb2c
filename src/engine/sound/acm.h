// A converter of one sound to 16-bit PCM, and the MP3 header reader that opens one for a
// whole MP3 file.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/platform/audio/audio_converter.h"
#include "engine/platform/wave_format.h"

namespace engine {

class CAcm {
public:
    CAcm();
    virtual ~CAcm();
    CAcm(const CAcm&) = delete;
    CAcm& operator=(const CAcm&) = delete;

    /// Reads the MP3 at `image` (a whole file, kept by the caller while this is open) and
    /// opens a converter for all of it. 0 success; 5 size of 128 bytes or less; 6 an ID3v2
    /// tag that reaches within 128 bytes of the end; 7 first byte not 0xFF; 8 second byte
    /// below 0xF8; 1 reserved layer, reserved sample rate or a free-format/forbidden bit
    /// rate; else the code of OpenConverter.
    virtual int Open(const uint8_t* image, uint32_t size);
    /// Opens a converter from `format` to the PCM it suggests for `size` bytes of `data`.
    /// 0 success; 1 no PCM format suggested; 2 conversion refused; 4 estimated output 0.
    virtual int OpenConverter(const platform::WaveFormat* format, const uint8_t* data, uint32_t size);
    /// Converts the whole source into `destination`, which holds GetOutputSize() bytes.
    /// 0 success; 1 not open; 3 conversion failed. GetConvertedSize() gives the output length.
    virtual int ConvertAll(uint8_t* destination);
    /// Converts `length` source bytes into at most `capacity` bytes at `destination`;
    /// `out_length` gets what was written. `end` says the source stops here. 0 success;
    /// 1 not open; 3 conversion failed with nothing written.
    int ConvertChunk(const uint8_t* source, uint32_t length, uint8_t* destination, uint32_t capacity,
                     uint32_t* out_length, bool end);
    /// Closes the converter (and what a derived class owns); 1 and nothing done when not open.
    virtual int Close();

    const platform::WaveFormat* GetOutputFormat() const { return m_bOpened ? &m_wfxDst : nullptr; }
    uint32_t GetOutputSize() const { return m_bOpened ? m_dwOutputSize : 0; }
    uint32_t GetConvertedSize() const { return m_dwConverted; }
    bool IsOpen() const { return m_bOpened; }
    /// What the converter reads: the source given at open (the MP3 after its tags and the
    /// first four bytes).
    const uint8_t* GetSourceData() const { return m_pSrcData; }
    uint32_t GetSourceSize() const { return m_dwSrcSize; }
    /// The MPEG Layer-3 format built from the first frame header by Open.
    const platform::WaveFormat& GetMp3Format() const { return m_mp3Format; }

protected:
    /// The header reading of Open: on success `image` and `size` describe the audio frames
    /// (tags removed) and `format` the MPEG Layer-3 format.
    static int ReadMp3Header(const uint8_t*& image, uint32_t& size, platform::WaveFormat& format);

    platform::WaveFormat m_srcFormat;
    const uint8_t* m_pSrcData = nullptr;
    uint32_t m_dwSrcSize = 0;
    platform::WaveFormat m_wfxDst;
    std::unique_ptr<platform::AudioConverter> m_hStream;
    uint32_t m_dwConverted = 0;
    uint32_t m_dwOutputSize = 0;
    platform::WaveFormat m_mp3Format;
    bool m_bOpened = false;
};

}  // namespace engine
