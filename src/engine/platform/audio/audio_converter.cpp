// Format suggestion, the converter factory, the queue shared by block converters, and PCM.
#include "engine/platform/audio/audio_converter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/log.h"
#include "engine/platform/audio/converters.h"

namespace platform {
namespace {

// The PCM or float flavour a format stands for, seeing through the extensible form.
struct LinearKind {
    bool linear = false;
    bool is_float = false;
};

// Extensible formats are judged by the tag inside their extra bytes, and a block too short to hold
// the GUID is no linear format. The float flag can be set while linear is false, for example for
// 16-bit float, so callers test linear first.
LinearKind Linear(const WaveFormat& f) {
    uint16_t tag = f.format_tag;
    if (tag == kWaveFormatExtensible) {
        // valid bits (2), channel mask (4), then the sub-format GUID whose first field is a tag.
        if (f.extra.size() < 22) return {};
        tag = ReadLe16(f.extra.data() + 6);
    }
    if (tag == kWaveFormatPcm) {
        const uint16_t b = f.bits_per_sample;
        return {b == 8 || b == 16 || b == 24 || b == 32, false};
    }
    if (tag == kWaveFormatIeeeFloat) return {f.bits_per_sample == 32 || f.bits_per_sample == 64, true};
    return {};
}

// PcmConverter divides by block_align, so a zero must be stopped before a converter is made.
bool SaneBasics(const WaveFormat& f) {
    return (f.channels == 1 || f.channels == 2) && f.samples_per_sec >= 1 && f.samples_per_sec <= 384000 &&
           f.block_align != 0;
}

}  // namespace

std::optional<WaveFormat> SuggestPcmFormat(const WaveFormat& f) {
    if (!SaneBasics(f)) return std::nullopt;
    const LinearKind linear = Linear(f);
    if (linear.linear) {
        // The decoder steps by bits / 8 per sample but consumes whole blocks, so both must agree:
        // 24-bit stereo needs 2 * 24 / 8 = 6 bytes.
        if (f.block_align != f.channels * f.bits_per_sample / 8) return std::nullopt;
        // Extensible 8-bit PCM does not count here, as its own tag is not kWaveFormatPcm, and is
        // widened to 16 bits.
        const bool keep =
            !linear.is_float && f.format_tag == kWaveFormatPcm && (f.bits_per_sample == 8 || f.bits_per_sample == 16);
        return MakePcmFormat(f.channels, f.samples_per_sec, keep ? f.bits_per_sample : 16);
    }
    switch (f.format_tag) {
    case kWaveFormatImaAdpcm:
        // A block must hold more than the 4 header bytes per channel: in stereo 8 bytes are
        // refused and 9 pass. MS ADPCM below has 7 per channel.
        if (f.bits_per_sample != 4 || f.block_align <= 4u * f.channels) return std::nullopt;
        break;
    case kWaveFormatMsAdpcm:
        if (f.bits_per_sample != 4 || f.block_align <= 7u * f.channels) return std::nullopt;
        break;
    case kWaveFormatMpegLayer3: break;
    default: return std::nullopt;
    }
    return MakePcmFormat(f.channels, f.samples_per_sec, 16);
}

std::unique_ptr<AudioConverter> OpenAudioConverter(const WaveFormat& source, const WaveFormat& output) {
    const auto suggested = SuggestPcmFormat(source);
    // The test of suggested comes first because *suggested is read further on. The last
    // alternative lets 8-bit PCM, whose suggestion is 8-bit, be opened for 16-bit output as well.
    const bool ok_output =
        suggested && output.format_tag == kWaveFormatPcm && output.channels == source.channels &&
        output.samples_per_sec == source.samples_per_sec &&
        (output == *suggested || output == MakePcmFormat(source.channels, source.samples_per_sec, 16));
    if (!ok_output) {
        LOG_DEBUG("audio", "no conversion from format tag 0x%04X (%u ch, %u Hz, %u bits)", source.format_tag,
                  source.channels, source.samples_per_sec, source.bits_per_sample);
        return nullptr;
    }
    const LinearKind linear = Linear(source);
    if (linear.linear) return std::make_unique<PcmConverter>(source, output, linear.is_float, source.bits_per_sample);
    switch (source.format_tag) {
    case kWaveFormatImaAdpcm: return std::make_unique<ImaAdpcmConverter>(source, output);
    case kWaveFormatMsAdpcm: return std::make_unique<MsAdpcmConverter>(source, output);
    case kWaveFormatMpegLayer3: return OpenMpegConverter(source, output);
    default: return nullptr;
    }
}

bool QueuedConverter::convert(const uint8_t* src, uint32_t bytes, uint8_t* dst, uint32_t capacity, uint32_t& written,
                              bool end) {
    written = 0;
    // Whatever decode leaves in m_in stays at its front, so a block split between two calls is
    // joined here.
    if (bytes > 0) m_in.insert(m_in.end(), src, src + bytes);
    // decode appends to the queue, so an emptied one is reset before it runs, not after.
    if (m_queue_pos == m_queue.size()) {
        m_queue.clear();
        m_queue_pos = 0;
    }
    // A failure is only returned at the end, so that PCM decoded before it still reaches dst.
    const bool ok = decode(m_in, m_queue, end);
    const size_t n = std::min<size_t>(capacity, m_queue.size() - m_queue_pos);
    if (n > 0) std::memcpy(dst, m_queue.data() + m_queue_pos, n);
    m_queue_pos += n;
    written = static_cast<uint32_t>(n);
    // Keep the queue from creeping: drop what was handed out once it is most of it.
    if (m_queue_pos > 65536 && m_queue_pos * 2 > m_queue.size()) {
        // With 70000 of 100000 bytes handed out, 30000 move to the front; with 70000 of 200000
        // nothing moves yet, which keeps large copies rare.
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(m_queue_pos));
        m_queue_pos = 0;
    }
    return ok;
}

PcmConverter::PcmConverter(const WaveFormat& source, const WaveFormat& output, bool is_float, uint16_t container_bits)
    : QueuedConverter(source, output), m_float(is_float), m_bits(container_bits) {}

uint32_t PcmConverter::estimate_output(const uint8_t*, uint32_t bytes) const {
    return bytes / source_format().block_align * output_format().block_align;
}

bool PcmConverter::decode(std::vector<uint8_t>& in, std::vector<uint8_t>& out, bool) {
    const uint32_t in_align = source_format().block_align;
    // Only whole frames are converted: 10 bytes of 4-byte frames give 2 frames, and 2 bytes wait
    // in the input.
    const size_t frames = in.size() / in_align;
    const size_t samples = frames * source_format().channels;
    const uint32_t in_bytes = m_bits / 8;
    const bool to8 = output_format().bits_per_sample == 8;
    // The queue may still hold unread output, so new samples go behind it. The write pointer is
    // taken after the resize, which can move the storage.
    const size_t base = out.size();
    out.resize(base + samples * (to8 ? 1 : 2));
    uint8_t* o = out.data() + base;
    const uint8_t* p = in.data();
    for (size_t i = 0; i < samples; ++i, p += in_bytes) {
        int32_t s;  // the sample as signed 16-bit
        if (m_float) {
            double v;
            if (m_bits == 32) {
                float fv;
                std::memcpy(&fv, p, 4);
                v = fv;
            } else {
                std::memcpy(&v, p, 8);
            }
            // NaN would pass through clamp unchanged, and lrint has no defined value for it.
            if (!(v == v)) v = 0;  // NaN
            // 0.5 becomes 16384 and -1.0 becomes -32768, while 1.0 would be 32768 and is cut to
            // 32767.
            s = static_cast<int32_t>(std::lrint(std::clamp(v * 32768.0, -32768.0, 32767.0)));
        } else if (m_bits == 8) {
            // Unsigned 8-bit is centred on 128: 128 gives 0, 255 gives 32512 and 0 gives -32768.
            // The 8-bit output below reverses this exactly.
            s = (p[0] - 128) << 8;
        } else {
            // Wider samples keep their two most significant bytes.
            s = static_cast<int16_t>(p[in_bytes - 2] | (p[in_bytes - 1] << 8));
        }
        if (to8) {
            *o++ = static_cast<uint8_t>((s >> 8) + 128);
        } else {
            *o++ = static_cast<uint8_t>(s);
            *o++ = static_cast<uint8_t>(s >> 8);
        }
    }
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(frames * in_align));
    return true;
}

}  // namespace platform
