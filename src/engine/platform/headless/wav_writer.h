// Writes 44.1 kHz 16-bit stereo PCM to a RIFF WAVE file as it comes, fixing the sizes in
// the header on close, so that a run that is cut short still leaves a readable file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace platform {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (or truncates) the file; false and a log line when it cannot be written.
    bool open(const std::filesystem::path& path, uint32_t rate, uint16_t channels);
    /// Appends interleaved samples.
    void write(const int16_t* samples, size_t count);
    /// Fixes the header and closes the file (also done by the destructor).
    void close();
    bool is_open() const { return m_file != nullptr; }

private:
    void write_header();

    std::FILE* m_file = nullptr;
    uint32_t m_rate = 0;
    uint16_t m_channels = 0;
    uint64_t m_data_bytes = 0;
};

}  // namespace platform
