// Helpers for the sound tests: files, external tools, FFmpeg's decoding as the reference,
// and comparisons of sample runs.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace audio_test {

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
/// True when `tool` can be run (found on PATH).
bool HaveTool(const std::string& tool);
/// Runs a shell command; true when it exits with 0. Output goes to the test log.
bool Run(const std::string& command);

/// FFmpeg's decoding of `file` as interleaved signed 16-bit samples in the file's own rate
/// and channels; none when ffmpeg is missing or fails.
std::optional<std::vector<int16_t>> FfmpegDecode(const std::filesystem::path& file);

/// Little-endian bytes as samples.
std::vector<int16_t> ToSamples(const uint8_t* bytes, size_t count);

struct Difference {
    int max_abs = 0;       // largest sample difference over the common part
    double rms = 0;        // root mean square of the differences
    size_t first_bad = 0;  // first index differing (== compared when none)
    size_t compared = 0;
};
/// Compares a[offset_a ...] with b[offset_b ...] over the shorter of the two runs.
Difference Compare(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t offset_a = 0,
                   size_t offset_b = 0);
/// RMS level of a run (for judging an error against the signal).
double Rms(const std::vector<int16_t>& a);

}  // namespace audio_test
