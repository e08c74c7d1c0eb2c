// Masked movie files, unmasked in memory.
#include "game/movie/movie_mask.h"

#include <algorithm>

#include "base/log.h"

namespace game {

std::optional<std::vector<uint8_t>> UnmaskMovie(std::span<const uint8_t> masked, std::span<const uint8_t> key) {
    const size_t n = key.size();
    // A masked file is the key, the movie past its first n bytes, and those n bytes: never
    // shorter than twice the key.
    if (n == 0 || masked.size() < 2 * n) {
        LOG_WARN("movie", "masked movie of %zu bytes cannot hold a key of %zu bytes", masked.size(), n);
        return std::nullopt;
    }
    // The tail is a copy of the movie's start: kept, a program stream would show the pictures
    // of its first pack a second time at the end.
    std::vector<uint8_t> movie(masked.begin(), masked.end() - static_cast<std::ptrdiff_t>(n));
    std::copy(masked.end() - static_cast<std::ptrdiff_t>(n), masked.end(), movie.begin());
    return movie;
}

std::optional<std::vector<uint8_t>> MaskMovie(std::span<const uint8_t> movie, std::span<const uint8_t> key) {
    const size_t n = key.size();
    if (n == 0 || movie.size() < n) return std::nullopt;
    std::vector<uint8_t> masked(key.begin(), key.end());
    masked.insert(masked.end(), movie.begin() + static_cast<std::ptrdiff_t>(n), movie.end());
    masked.insert(masked.end(), movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(n));
    return masked;
}

}  // namespace game
