// LZSS with a 4096-byte window: the compression of every member of a compressed archive.
//
// Stream layout: a flag byte announces the next eight items, least significant bit first.
// A 1-bit is a literal byte; a 0-bit is a two-byte reference b0 b1 to the window, position
// b0 | (b1 & 0xF0) << 4 and length (b1 & 0x0F) + 3 (3 to 18). The window starts zeroed and
// the first byte decoded goes to window position 0xFEE.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

inline constexpr size_t kLzssWindowSize = 4096;
inline constexpr size_t kLzssWindowStart = 0xFEE;
inline constexpr size_t kLzssMinMatch = 3;
inline constexpr size_t kLzssMaxMatch = 18;

/// Decodes `in` into `out`, stopping when out.size() bytes are written or the input is used
/// up; a reference that would run past the end of `out` is cut there. Bytes of `out` that
/// are not reached keep their previous contents. Never reads or writes outside either span.
/// \returns the number of bytes written (out.size() for a complete member).
size_t LzssDecode(std::span<const uint8_t> in, std::span<uint8_t> out);

/// The most bytes `stored_size` bytes of LZSS can decode to (eight 18-byte references per
/// 17 input bytes). A directory entry claiming more is corrupt.
constexpr uint64_t LzssMaxDecodedSize(uint64_t stored_size) { return (stored_size / 17) * 144 + 144; }

/// How hard the encoder looks for matches.
enum class LzssEffort { Fast, Best };

/// Encodes `in` so that LzssDecode gives it back exactly, with a hash-chained longest-match
/// search and one step of lazy matching. References may point into the zeroed window
/// before the first byte, and may overlap the bytes they produce.
std::vector<uint8_t> LzssEncode(std::span<const uint8_t> in, LzssEffort effort = LzssEffort::Best);

}  // namespace engine
