// Helpers for the sound tests.
#include "platform/audio/audio_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace audio_test {

// Moves whole files between disk and memory, runs shell commands, and turns sound data into sample
// vectors and error figures. FfmpegDecode checks for the tool through HaveTool, reads the
// program's standard output to its end and passes the bytes to ToSamples. Compare and Rms then
// reduce such runs to numbers a test can set limits on.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool HaveTool(const std::string& tool) { return Run("command -v " + tool + " >/dev/null 2>&1"); }

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::optional<std::vector<int16_t>> FfmpegDecode(const std::filesystem::path& file) {
    if (!HaveTool("ffmpeg")) return std::nullopt;
    const std::string cmd = "ffmpeg -nostdin -v error -i '" + file.string() + "' -f s16le -acodec pcm_s16le -";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // The exit status is known only here, so samples already read from a run that failed are
    // dropped, not returned as a short decode.
    if (pclose(pipe) != 0) return std::nullopt;
    return ToSamples(bytes.data(), bytes.size() / 2);
}

std::vector<int16_t> ToSamples(const uint8_t* bytes, size_t count) {
    std::vector<int16_t> s(count);
    // Low byte first: 0x34 0x12 gives 0x1234, and 0xCC 0xED gives 0xEDCC, which the cast turns
    // into -0x1234. Reads 2 * count bytes.
    for (size_t i = 0; i < count; ++i) s[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

Difference Compare(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t offset_a, size_t offset_b) {
    Difference d;
    // An offset past the end leaves every field 0, which looks like a perfect match unless the
    // caller also checks compared.
    if (offset_a > a.size() || offset_b > b.size()) return d;
    d.compared = std::min(a.size() - offset_a, b.size() - offset_b);
    d.first_bad = d.compared;
    double sum = 0;
    for (size_t i = 0; i < d.compared; ++i) {
        const int diff = std::abs(a[offset_a + i] - b[offset_b + i]);
        if (diff != 0 && d.first_bad == d.compared) d.first_bad = i;
        d.max_abs = std::max(d.max_abs, diff);
        sum += double(diff) * diff;
    }
    d.rms = d.compared ? std::sqrt(sum / d.compared) : 0;
    return d;
}

double Rms(const std::vector<int16_t>& a) {
    double sum = 0;
    for (int16_t s : a) sum += double(s) * s;
    return a.empty() ? 0 : std::sqrt(sum / a.size());
}

}  // namespace audio_test
