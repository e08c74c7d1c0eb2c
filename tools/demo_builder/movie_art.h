// The sample game's movies, made from generated pictures and tones: MPEG-1 video with MPEG
// audio layer II in an MPEG program stream, as the game's movie folder holds them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace demo_builder {

struct MovieRecipe {
    int width = 320, height = 240;  ///< even sizes
    int fps = 30;
    int frames = 30;
    /// Fills top-down 0xRRGGBB pixels of picture `index`.
    std::function<void(int index, std::vector<uint32_t>& rgb)> picture;
    /// Sample `index` (44.1 kHz, the same on both channels) in -1..1; empty: a silent movie.
    std::function<double(int64_t index)> sound;
};

/// The movie file, byte for byte the same on every build; nothing when an encoder is missing
/// (printed).
std::optional<std::vector<uint8_t>> EncodeMovie(const MovieRecipe& recipe);

/// The key picture whose bytes stand at the start of a masked movie ("鍵.bmp").
std::vector<uint8_t> KeyPicture();

/// Writes the sample game's movies into `movie_dir`: "logo.mpg" (800 x 600, silent, the
/// opening's logo) and "scene.bmp" (a scene movie with sound, masked with the key picture).
/// \returns false after printing the problem.
bool WriteDemoMovies(const std::filesystem::path& movie_dir);

}  // namespace demo_builder
