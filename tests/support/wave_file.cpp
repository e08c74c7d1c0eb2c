// The sound a headless run wrote: its WAV file read back as samples.
#include "support/wave_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace testing_support {

std::vector<int16_t> ReadWaveSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out;
    auto u32 = [&b](size_t at) {
        return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
    };
    // Chunks follow the 12-byte RIFF header. Each begins with a 4-byte name and a 4-byte
    // little-endian size, so 8 bytes must remain before u32 may read.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4) == "data") {
            // A size that points past the end of the file is cut to what is there, and an odd last
            // byte is dropped.
            for (size_t i = at + 8; i + 2 <= std::min(b.size(), at + 8 + size); i += 2)
                out.push_back(static_cast<int16_t>(b[i] | b[i + 1] << 8));
            break;
        }
        // Chunks are padded to even length: after one of size 5 the next begins 8 + 5 + 1 = 14
        // bytes on.
        at += 8 + size + (size & 1);
    }
    return out;
}

double SecondLevel(const std::vector<int16_t>& samples, size_t second) {
    const size_t from = second * kWaveSamplesPerSecond;
    // A second that is only partly there counts as past the end.
    if (from + kWaveSamplesPerSecond > samples.size()) return 0;
    double sum = 0;
    for (size_t i = from; i < from + kWaveSamplesPerSecond; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / kWaveSamplesPerSecond);
}

}  // namespace testing_support
