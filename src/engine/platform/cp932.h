// Shift-JIS (code page 932) text: the lead-byte test and conversion to and from UTF-8 and
// UTF-32, for rendering, window titles, the clipboard and file names on disk.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// True when b starts a two-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsCp932LeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

/// CP932 bytes to UTF-8. A sequence with no mapping becomes U+FFFD (logged once per process).
std::string Cp932ToUtf8(std::string_view cp932);
/// UTF-8 to CP932. A character with no CP932 form becomes "?".
std::string Utf8ToCp932(std::string_view utf8);
/// One CP932 character (one byte, or lead and trail byte as (lead << 8) | trail) to UTF-32;
/// 0xFFFD when it has no mapping.
char32_t Cp932CharToUtf32(uint16_t code);

}  // namespace platform
