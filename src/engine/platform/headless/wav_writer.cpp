// RIFF WAVE output of the mixed sound.
#include "engine/platform/headless/wav_writer.h"

#include "base/log.h"

namespace platform {
namespace {

void PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::filesystem::path& path, uint32_t rate, uint16_t channels) {
    close();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        LOG_ERROR("audio", "cannot write the sound output to %s", path.c_str());
        return false;
    }
    m_rate = rate;
    m_channels = channels;
    m_data_bytes = 0;
    write_header();
    return true;
}

void WavWriter::write_header() {
    // RIFF sizes are 32-bit; a longer recording keeps the largest size that fits.
    const uint32_t data = m_data_bytes > 0xFFFFFFD0u ? 0xFFFFFFD0u : static_cast<uint32_t>(m_data_bytes);
    uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    PutLe32(h + 4, 36 + data);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);
    PutLe16(h + 22, m_channels);
    PutLe32(h + 24, m_rate);
    PutLe32(h + 28, m_rate * m_channels * 2);
    PutLe16(h + 32, static_cast<uint16_t>(m_channels * 2));
    PutLe16(h + 34, 16);
    h[36] = 'd', h[37] = 'a', h[38] = 't', h[39] = 'a';
    PutLe32(h + 40, data);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, m_file);
    std::fseek(m_file, 0, SEEK_END);
}

void WavWriter::write(const int16_t* samples, size_t count) {
    if (!m_file || count == 0) return;
    // The file is little-endian, as is every machine this runs on; write through a byte
    // buffer anyway so that the layout never depends on the host.
    uint8_t bytes[4096];
    while (count > 0) {
        const size_t n = count < sizeof bytes / 2 ? count : sizeof bytes / 2;
        for (size_t i = 0; i < n; ++i) PutLe16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
        std::fwrite(bytes, 2, n, m_file);
        m_data_bytes += 2 * n;
        samples += n;
        count -= n;
    }
}

void WavWriter::close() {
    if (!m_file) return;
    write_header();
    std::fclose(m_file);
    m_file = nullptr;
}

}  // namespace platform
