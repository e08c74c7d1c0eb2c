// The converter wrapper and the MP3 header reader.
#include "engine/sound/acm.h"

#include <cstring>

#include "base/log.h"
#include "engine/platform/audio/mpeg_audio_header.h"
#include "engine/sound/sound_trace.h"

namespace engine {
namespace {

constexpr uint32_t kId3v1Size = 128;
constexpr uint16_t kMp3CodecDelay = 1393;

void PutLe16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

}  // namespace

CAcm::CAcm() = default;
CAcm::~CAcm() { CAcm::Close(); }

int CAcm::ReadMp3Header(const uint8_t*& image, uint32_t& size, platform::WaveFormat& format) {
    if (!image || size <= kId3v1Size) return 5;
    if (std::memcmp(image, "ID3", 3) == 0) {
        // Bytes 6 to 9 hold the tag size in 7-bit groups; the 10-byte tag header comes on top.
        const uint64_t skip = (((uint64_t{image[6]} * 128 + image[7]) * 128 + image[8]) * 128 + image[9]) + 10;
        if (skip + kId3v1Size >= size) return 6;
        image += skip;
        size -= static_cast<uint32_t>(skip);
    }
    if (image[0] != 0xFF) return 7;
    if (image[1] < 0xF8) return 8;
    const uint32_t layer_bits = (image[1] >> 1) & 3;
    if (layer_bits == 0) {
        LOG_DEBUG("sound", "%s", SoundText("CAcm::Open MP3が無効なレイヤ"));
        return 1;
    }
    const int layer = 4 - static_cast<int>(layer_bits);
    const bool mpeg1 = ((image[1] >> 3) & 1) != 0;
    const auto version = mpeg1 ? platform::MpegVersion::Mpeg1 : platform::MpegVersion::Mpeg2;
    const uint32_t bitrate = platform::MpegBitrateKbps(version, layer, image[2] >> 4);
    const uint32_t rate = platform::MpegSampleRate(version, (image[2] >> 2) & 3);
    // The reserved sample rate would divide the block size by zero, and a free-format or
    // forbidden bit rate gives blocks of no bytes, which a streamed sound could never step
    // through: neither is a file that can be played.
    if (rate == 0 || bitrate == 0) {
        LOG_DEBUG("sound", "MP3 header with bit rate index %u, sample rate index %u refused", image[2] >> 4,
                  (image[2] >> 2) & 3);
        return 1;
    }
    format = {};
    format.format_tag = platform::kWaveFormatMpegLayer3;
    format.channels = image[3] >= 192 ? 1 : 2;
    format.samples_per_sec = rate;
    format.avg_bytes_per_sec = bitrate * 1000 / 8;
    format.block_align = 1;
    format.bits_per_sample = 0;
    // Extra bytes: ID (MPEG), flags (padding off), block size, frames per block, codec delay.
    PutLe16(format.extra, 1);
    PutLe16(format.extra, 2);
    PutLe16(format.extra, 0);
    PutLe16(format.extra, static_cast<uint16_t>(bitrate * 144000 / rate));
    PutLe16(format.extra, 1);
    PutLe16(format.extra, kMp3CodecDelay);
    if (std::memcmp(image + size - kId3v1Size, "TAG", 3) == 0) size -= kId3v1Size;
    // What the tag leaves must still hold the frame header the converter starts past.
    if (size < 4) return 5;
    return 0;
}

int CAcm::Open(const uint8_t* image, uint32_t size) {
    platform::WaveFormat format;
    const int code = ReadMp3Header(image, size, format);
    if (code != 0) return code;
    m_mp3Format = format;
    // The converter starts four bytes into the first frame, past its header.
    return OpenConverter(&m_mp3Format, image + 4, size - 4);
}

int CAcm::OpenConverter(const platform::WaveFormat* format, const uint8_t* data, uint32_t size) {
    if (m_bOpened) CAcm::Close();
    m_srcFormat = *format;
    m_pSrcData = data;
    m_dwSrcSize = size;
    m_wfxDst = {};
    m_wfxDst.format_tag = platform::kWaveFormatPcm;
    const auto suggested = platform::SuggestPcmFormat(m_srcFormat);
    if (!suggested) return 1;
    m_wfxDst = *suggested;
    m_hStream = platform::OpenAudioConverter(m_srcFormat, m_wfxDst);
    if (!m_hStream) return 2;
    m_dwOutputSize = m_hStream->estimate_output(data, size);
    if (m_dwOutputSize == 0) {
        m_hStream.reset();
        return 4;
    }
    m_bOpened = true;
    return 0;
}

int CAcm::ConvertAll(uint8_t* destination) {
    m_dwConverted = 0;
    if (!m_bOpened) return 1;
    uint32_t written = 0;
    const bool ok = m_hStream->convert(m_pSrcData, m_dwSrcSize, destination, m_dwOutputSize, written, true);
    m_dwConverted = written;
    return ok || written > 0 ? 0 : 3;
}

int CAcm::ConvertChunk(const uint8_t* source, uint32_t length, uint8_t* destination, uint32_t capacity,
                       uint32_t* out_length, bool end) {
    *out_length = 0;
    if (!m_bOpened) return 1;
    uint32_t written = 0;
    const bool ok = m_hStream->convert(source, length, destination, capacity, written, end);
    *out_length = written;
    return ok || written > 0 ? 0 : 3;
}

int CAcm::Close() {
    if (!m_bOpened) return 1;
    m_hStream.reset();
    m_bOpened = false;
    m_pSrcData = nullptr;
    m_dwSrcSize = 0;
    m_dwOutputSize = 0;
    m_dwConverted = 0;
    return 0;
}

}  // namespace engine
