// Conversion of compressed or unusual WAVE formats to PCM the mixer can play: PCM of other
// widths, IEEE float, IMA ADPCM, MS ADPCM and MPEG audio (Layer 3 and its siblings).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/platform/wave_format.h"

namespace platform {

class AudioConverter {
public:
    virtual ~AudioConverter() = default;

    const WaveFormat& source_format() const { return m_source; }
    const WaveFormat& output_format() const { return m_output; }

    /// An upper estimate of the output bytes that converting `bytes` of source from `src`
    /// gives (the data is looked at where the format alone cannot tell, as for MPEG frames
    /// of varying bit rates). 0 when it gives nothing.
    virtual uint32_t estimate_output(const uint8_t* src, uint32_t bytes) const = 0;

    /// Takes all `bytes` of `src` and writes up to `capacity` bytes of output to `dst`;
    /// `written` gets the count. Output that does not fit is kept and comes first in the
    /// next call, so nothing is lost however small `capacity` is. With `end` the source
    /// stops here: a final partial block is decoded too. false when the data is broken
    /// beyond use (what was decoded before is still written).
    virtual bool convert(const uint8_t* src, uint32_t bytes, uint8_t* dst, uint32_t capacity, uint32_t& written,
                         bool end) = 0;

    /// Output bytes decoded but not yet handed out.
    virtual uint32_t pending() const = 0;

protected:
    AudioConverter(const WaveFormat& source, const WaveFormat& output) : m_source(source), m_output(output) {}

private:
    WaveFormat m_source, m_output;
};

/// The PCM format a conversion from `source` gives: the same channels and rate, 16 bits
/// (8 and 16-bit PCM keep their width). None when the format cannot be converted (unknown
/// tag, more than two channels, inconsistent block sizes).
std::optional<WaveFormat> SuggestPcmFormat(const WaveFormat& source);

/// A converter from `source` to `output`, which must be what `SuggestPcmFormat` gave (or
/// 16-bit PCM of the same channels and rate). Null when refused (logged at debug level).
std::unique_ptr<AudioConverter> OpenAudioConverter(const WaveFormat& source, const WaveFormat& output);

}  // namespace platform
