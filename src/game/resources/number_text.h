// Numbers as the game writes them in text: half-width or full-width digits, with or without
// thousands separators (CP932).
#pragma once
#include <string>

namespace game {

/// Decimal text of value: "-" and "," every three digits from the right with separators;
/// full width: "０".."９", "－" and "，".
std::string FormatNumber(int value, bool full_width, bool separators);

}  // namespace game
