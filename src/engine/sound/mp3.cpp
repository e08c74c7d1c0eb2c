// Streaming conversion through the PCM window.
#include "engine/sound/mp3.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/platform/audio/wave_reader.h"
#include "engine/sound/sound_trace.h"

namespace engine {

CMp3::CMp3() = default;
CMp3::~CMp3() { CMp3::Close(); }

int CMp3::Open(const uint8_t* image, uint32_t size) {
    std::lock_guard lock(m_lock);
    if (platform::LooksLikeWave(image, size)) {
        const platform::WaveFile wave = platform::ReadWave(image, size);
        if (wave.status == platform::WaveReadStatus::NoFormat || wave.status == platform::WaveReadStatus::NotWave)
            return 4;
        if (wave.status == platform::WaveReadStatus::NoData) return 5;
        m_dwChunkSize = wave.format.block_align;
        m_pSource = wave.data;
        m_dwSourceSize = wave.data_size;
        if (m_dwChunkSize == 0) return 2;  // no block to step by
        return OpenConverter(&wave.format, wave.data, std::min(m_dwChunkSize, m_dwSourceSize));
    }
    platform::WaveFormat format;
    if (ReadMp3Header(image, size, format) != 0) return 1;
    m_mp3Format = format;
    const uint32_t block = platform::ReadLe16(format.extra.data() + 6);
    m_dwChunkSize = 10 * block;
    m_pSource = image + 4;
    m_dwSourceSize = size - 4;
    // The ten frames of a chunk, less the four header bytes the source starts after.
    return OpenConverter(&m_mp3Format, m_pSource, std::min(m_dwChunkSize - 4, m_dwSourceSize)) == 0 ? 0 : 1;
}

int CMp3::OpenStream(const uint8_t* image, uint32_t size) {
    std::lock_guard lock(m_lock);
    Close();
    if (!image) return 1;
    try {
        m_image.assign(image, image + size);
    } catch (const std::bad_alloc&) {
        LOG_DEBUG("sound", "%s", SoundText("CSoundBuffer:CreateStreamSoundBuffer メモリたりまへん\n"));
        return 1;
    }
    const int code = Open(m_image.data(), size);
    if (code != 0) {
        CAcm::Close();
        m_image = {};
        return code;
    }
    // The window holds 32 chunks of output; a sound whose whole source is smaller than that
    // is not streamed.
    const uint64_t capacity = uint64_t{32} * GetOutputSize();
    if (m_dwSourceSize < capacity || capacity > 0x10000000u) {
        Close();
        return 1;
    }
    m_dwWindowCapacity = static_cast<uint32_t>(capacity);
    m_window.assign(m_dwWindowCapacity, 0);
    m_dwValid = 0;
    m_dwSourcePos = 0;
    m_bEnd = 0;
    Refill(0);
    m_dwConsumed = 0;
    return 0;
}

int CMp3::Refill(int mode) {
    std::lock_guard lock(m_lock);
    for (;;) {
        if (m_window.empty()) return 1;
        const uint32_t out_size = GetOutputSize();
        if (m_dwWindowCapacity < m_dwValid + out_size) return 2;
        const uint32_t take = std::min(m_dwChunkSize, m_dwSourceSize - m_dwSourcePos);
        const uint8_t* chunk = m_pSource + m_dwSourcePos;
        m_dwSourcePos += take;
        const bool ended = take < m_dwChunkSize;
        uint32_t produced = 0;
        // Output the converter still holds counts as well: a decoder that lags behind its
        // input gives its last samples only after the last chunk.
        if (take > 0 || (ended && m_hStream && m_hStream->pending() > 0)) {
            ConvertChunk(chunk, take, m_window.data() + m_dwValid, m_dwWindowCapacity - m_dwValid, &produced, ended);
            if (produced == 0 && !ended) return 3;
        }
        if (ended) {
            SoundTrace(base::LogLevel::Debug, "%s", SoundText("Mp3Fileの終端に来てるもよう"));
            m_bEnd = 1;
            m_dwValid += produced;
            if (mode != 0) {
                m_dwSourcePos = 0;
            } else {
                std::memset(m_window.data() + m_dwValid, 0, m_dwWindowCapacity - m_dwValid);
            }
            return 0;
        }
        m_dwConsumed += take;
        m_dwValid += produced;
    }
}

int CMp3::CopyPcm(uint8_t* destination, uint32_t demand, int mode) {
    std::lock_guard lock(m_lock);
    if (m_window.empty()) return 1;
    while (m_dwValid < demand) {
        SoundTrace(
            base::LogLevel::Debug,
            SoundText("CMp3::CopyPcmで有効なバッファサイズより大きいサイズを要求された ValidSize %d demandSize %d"),
            static_cast<int>(m_dwValid), static_cast<int>(demand));
        std::memcpy(destination, m_window.data(), m_dwValid);
        destination += m_dwValid;
        demand -= m_dwValid;
        m_dwValid = 0;
        Refill(mode);
        // A looping source whose end fell on a chunk boundary comes back from that refill
        // with nothing; the next one starts over from the beginning.
        if (m_dwValid == 0 && mode != 0 && m_dwSourcePos == 0) Refill(mode);
        if (m_dwValid == 0) {
            std::memset(destination, 0, demand);
            return 99;
        }
    }
    std::memcpy(destination, m_window.data(), demand);
    std::memmove(m_window.data(), m_window.data() + demand, m_dwValid - demand);
    m_dwValid -= demand;
    return Refill(mode);
}

void CMp3::Rewind() {
    std::lock_guard lock(m_lock);
    m_dwSourcePos = 0;
    m_dwValid = 0;
    m_dwConsumed = 0;
    // A fresh converter, so that no output held from before the rewind comes out after it.
    if (m_bOpened) m_hStream = platform::OpenAudioConverter(m_srcFormat, m_wfxDst);
    if (!m_hStream) m_bOpened = false;
    Refill(0);
}

int CMp3::Close() {
    std::lock_guard lock(m_lock);
    m_image = {};
    m_window = {};
    m_dwWindowCapacity = 0;
    m_dwValid = 0;
    m_dwSourcePos = 0;
    m_dwSourceSize = 0;
    m_pSource = nullptr;
    m_dwConsumed = 0;
    m_bEnd = 0;
    return CAcm::Close();
}

}  // namespace engine
