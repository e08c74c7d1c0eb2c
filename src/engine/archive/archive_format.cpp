// Name normalisation and directory scrambling.
#include "engine/archive/archive_format.h"

#include "engine/platform/cp932.h"

namespace engine {

// Folds ASCII capitals in member names for comparison, and shifts directory bytes by a repeating
// key, the two loops undoing each other when given the same key.
std::string NormaliseArchiveName(std::string_view name) {
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<uint8_t>(out[i]);
        // A lead byte at the very end only moves i past the size, which ends the loop.
        if (platform::IsCp932LeadByte(b)) {
            ++i;  // the trail byte travels with its lead byte
        } else if (b >= 'A' && b <= 'Z') {
            out[i] = static_cast<char>(b - 'A' + 'a');
        }
    }
    return out;
}

void ScrambleDirectory(std::span<uint8_t> directory, std::string_view key) {
    if (key.empty()) return;
    for (size_t i = 0; i < directory.size(); ++i)
        directory[i] = static_cast<uint8_t>(directory[i] - static_cast<uint8_t>(key[i % key.size()]));
}

// The casts wrap modulo 256: plain 0x10 with key byte 0x20 is stored as 0xF0, and 0xF0 + 0x20 =
// 0x110 is cut back to 0x10.
void UnscrambleDirectory(std::span<uint8_t> directory, std::string_view key) {
    if (key.empty()) return;
    for (size_t i = 0; i < directory.size(); ++i)
        directory[i] = static_cast<uint8_t>(directory[i] + static_cast<uint8_t>(key[i % key.size()]));
}

}  // namespace engine
