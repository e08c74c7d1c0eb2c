// Numbers as the game writes them in text.
#include "game/resources/number_text.h"

#include <cstdint>

namespace game {

std::string FormatNumber(int value, bool full_width, bool separators) {
    // The magnitude as unsigned, so that the most negative int has its digits too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    if (value < 0) out += full_width ? "\x81\x7C" : "-";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (separators && i > 0 && (digits.size() - i) % 3 == 0) out += full_width ? "\x81\x43" : ",";
        if (full_width) {
            out += '\x82';
            out += static_cast<char>(0x4F + (digits[i] - '0'));
        } else {
            out += digits[i];
        }
    }
    return out;
}

}  // namespace game
