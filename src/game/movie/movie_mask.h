// Masked movie files: a movie stored under a ".bmp" name whose first N bytes were moved to its
// end and replaced by the N bytes of the key picture "鍵.bmp". Unmasking happens in memory
// only, so the game's files are never written by playing them.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

/// The playable movie of a masked file: its last `key.size()` bytes put back at its start, and
/// the file without them (`key.size()` bytes shorter). Nothing (and a log line) when the key is
/// empty or the file is shorter than twice the key (no masked file can be).
std::optional<std::vector<uint8_t>> UnmaskMovie(std::span<const uint8_t> masked, std::span<const uint8_t> key);

/// A masked file made from a plain movie (for tools and tests): the movie's first
/// `key.size()` bytes appended at its end and the key written over its start, so the file is
/// `key.size()` bytes longer than the movie. Nothing when the movie is shorter than the key.
std::optional<std::vector<uint8_t>> MaskMovie(std::span<const uint8_t> movie, std::span<const uint8_t> key);

}  // namespace game
