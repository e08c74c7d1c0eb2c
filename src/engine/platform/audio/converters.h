// The converter family behind OpenAudioConverter (private to the audio module).
#pragma once
#include <array>
#include <vector>

#include "engine/platform/audio/audio_converter.h"

namespace platform {

/// Collects input until whole blocks are there, decodes them into a queue, and hands the
/// queue out as far as each call's capacity allows.
class QueuedConverter : public AudioConverter {
public:
    bool convert(const uint8_t* src, uint32_t bytes, uint8_t* dst, uint32_t capacity, uint32_t& written,
                 bool end) override;
    uint32_t pending() const override { return static_cast<uint32_t>(m_queue.size() - m_queue_pos); }

protected:
    using AudioConverter::AudioConverter;
    /// Decodes from `in` what can be decoded (all of it when `end`), erasing what it used and
    /// appending PCM to `out`. false when the data is unusable.
    virtual bool decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool end) = 0;

private:
    std::vector<uint8_t> m_in;
    std::vector<uint8_t> m_queue;
    size_t m_queue_pos = 0;
};

/// PCM of 8, 16, 24 or 32 bits, IEEE float of 32 or 64 bits (also in the extensible form)
/// to 8 or 16-bit PCM.
class PcmConverter final : public QueuedConverter {
public:
    PcmConverter(const WaveFormat& source, const WaveFormat& output, bool is_float, uint16_t container_bits);
    uint32_t estimate_output(const uint8_t* src, uint32_t bytes) const override;

private:
    bool decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool end) override;
    bool m_float;
    uint16_t m_bits;  // bits per sample in the source container
};

/// IMA ADPCM, 4 bits per sample, in the block layout of WAVE files.
class ImaAdpcmConverter final : public QueuedConverter {
public:
    ImaAdpcmConverter(const WaveFormat& source, const WaveFormat& output);
    uint32_t estimate_output(const uint8_t* src, uint32_t bytes) const override;
    static uint32_t SamplesInBlock(uint32_t block_bytes, uint32_t channels);

private:
    bool decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool end) override;
    void decode_block(const uint8_t* block, uint32_t bytes, std::vector<uint8_t>& out) const;
};

/// MS ADPCM with the coefficient pairs from the format's extra bytes.
class MsAdpcmConverter final : public QueuedConverter {
public:
    MsAdpcmConverter(const WaveFormat& source, const WaveFormat& output);
    uint32_t estimate_output(const uint8_t* src, uint32_t bytes) const override;
    static uint32_t SamplesInBlock(uint32_t block_bytes, uint32_t channels);

private:
    bool decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool end) override;
    void decode_block(const uint8_t* block, uint32_t bytes, std::vector<uint8_t>& out) const;
    std::vector<std::array<int32_t, 2>> m_coefficients;
};

/// Creates the MPEG audio converter (on mpg123); null when the library refuses.
std::unique_ptr<AudioConverter> OpenMpegConverter(const WaveFormat& source, const WaveFormat& output);
/// Walks MPEG audio frame headers through `bytes` (resynchronising over junk) and counts
/// the frames that start there; `samples_per_frame` gets the count of the first one.
uint32_t CountMpegFrames(const uint8_t* src, uint32_t bytes, uint32_t& samples_per_frame);

}  // namespace platform
