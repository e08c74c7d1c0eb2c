// The archive file layout shared by the reader and the writer, the directory scrambling
// and the normalisation that makes member names case-insensitive.
//
// File: member count (u32 LE), compressed flag (u32 LE, non-zero = every member is LZSS),
// then count directory entries of 44 bytes, scrambled with the archive's key, then the
// member data at the offsets the entries give.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t kArchiveHeaderSize = 8;
inline constexpr size_t kArchiveEntrySize = 44;
/// Name field of an entry: Shift-JIS, zero-terminated, zero-padded (31 bytes at most).
inline constexpr size_t kArchiveNameSize = 32;
/// Lookups copy the name into a buffer of this size; longer names are never found.
inline constexpr size_t kArchiveLookupNameLimit = 256;
/// Keys longer than this are cut.
inline constexpr size_t kArchiveKeyLimit = 255;

/// Lower-cases A-Z, leaving every Shift-JIS lead byte and the byte after it untouched, so
/// a trail byte in 'A'..'Z' (for example the second byte of "ア", 0x83 0x41) keeps its value.
std::string NormaliseArchiveName(std::string_view name);

/// Directory scrambling: stored[i] = plain[i] - key[i mod L], over the whole directory from
/// its first byte (the key does not restart per entry). An empty key changes nothing.
void ScrambleDirectory(std::span<uint8_t> directory, std::string_view key);
/// The reverse: plain[i] = stored[i] + key[i mod L].
void UnscrambleDirectory(std::span<uint8_t> directory, std::string_view key);

inline uint32_t ReadLe32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace engine
