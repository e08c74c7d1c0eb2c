// The Japanese line-break rules of the message text: characters that may not begin a line
// (closing brackets, small marks, sentence ends) and characters that may not end one
// (opening brackets, currency signs). Both lists hold double-byte characters only.
#pragma once
#include <cstdint>

namespace game {

/// A CP932 character as one number: a single byte, or (lead << 8) | trail.
using CharCode = uint16_t;

/// True for the 27 characters that may not begin a line.
bool IsNoLineStart(CharCode code);
/// True for the 14 characters that may not end a line.
bool IsNoLineEnd(CharCode code);

/// The code of the character that starts at text[0] (len bytes available, at least 1): two
/// bytes for a lead byte followed by its trail byte, else one.
CharCode CharCodeAt(const char* text, int len, int* bytes);

}  // namespace game
