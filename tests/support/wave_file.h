// The sound a headless run wrote (--audio-out): the samples of its WAV file and their levels.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

/// The mixer's output rate and channels: 16-bit stereo at 44.1 kHz.
inline constexpr size_t kWaveSamplesPerSecond = 2 * 44100;

/// The samples of the file's "data" chunk, both channels in a row (left, right, left ...);
/// empty when the file cannot be read or has no such chunk.
std::vector<int16_t> ReadWaveSamples(const std::filesystem::path& file);

/// The root mean square of second `second` of the samples (0 for a second past their end).
double SecondLevel(const std::vector<int16_t>& samples, size_t second);

}  // namespace testing_support
