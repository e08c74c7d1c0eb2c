// The two lists of the line-break rules, made once from their UTF-8 spelling.
#include "game/message/line_break_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/cp932.h"

namespace game {
namespace {

// Builds the two character lists as sorted CP932 codes on first use and searches them by halves.
// CharCodeAt forms its codes the same way, lead byte high, so its result can go straight into both
// tests.
std::vector<CharCode> CodesOf(const char* utf8) {
    const std::string cp932 = platform::Utf8ToCp932(utf8);
    std::vector<CharCode> out;
    for (size_t i = 0; i + 1 < cp932.size(); i += 2) {
        // The bytes 81 41 become 0x8141. A single-byte character in a list would shift every pair
        // after it.
        out.push_back(static_cast<CharCode>(static_cast<uint8_t>(cp932[i]) << 8 | static_cast<uint8_t>(cp932[i + 1])));
    }
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<CharCode>& NoStart() {
    static const std::vector<CharCode> codes = CodesOf("°’”‰′″℃、。々〉》」』】〕゛゜ゝゞ・ヽヾ！％）？");
    return codes;
}

const std::vector<CharCode>& NoEnd() {
    static const std::vector<CharCode> codes = CodesOf("‘“〈《「『【〔＄（［｛￡￥");
    return codes;
}

}  // namespace

bool IsNoLineStart(CharCode code) { return std::binary_search(NoStart().begin(), NoStart().end(), code); }

bool IsNoLineEnd(CharCode code) { return std::binary_search(NoEnd().begin(), NoEnd().end(), code); }

CharCode CharCodeAt(const char* text, int len, int* bytes) {
    const auto lead = static_cast<uint8_t>(text[0]);
    // A lead byte without its trail byte counts as one byte, so nothing past len is read.
    if (platform::IsCp932LeadByte(lead) && len >= 2 && text[1] != 0) {
        *bytes = 2;
        return static_cast<CharCode>(lead << 8 | static_cast<uint8_t>(text[1]));
    }
    *bytes = 1;
    return lead;
}

}  // namespace game
