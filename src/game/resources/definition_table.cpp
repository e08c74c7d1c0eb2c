// Text tables: scrambling of definition libraries and the line and field helpers.
#include "game/resources/definition_table.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/cp932.h"

namespace game {
namespace {

// No field copy ever exceeds this, whatever buffer the caller hands in.
constexpr std::size_t kMaxFieldCopy = 1023;

bool IsLead(char c) { return platform::IsCp932LeadByte(static_cast<uint8_t>(c)); }

// Byte width of the character at data[i]: a lead byte takes its trail byte along, except at the
// very end of the data where there is none.
std::size_t CharWidth(const char* data, std::size_t length, std::size_t i) {
    return (IsLead(data[i]) && i + 1 < length) ? 2 : 1;
}

// A separator is a text of one or two bytes; null or empty means absent.
std::size_t SeparatorLength(const char* separator) {
    if (separator == nullptr || separator[0] == '\0') return 0;
    return separator[1] == '\0' ? 1 : 2;
}

bool SeparatorAt(const char* data, std::size_t length, std::size_t i, const char* separator) {
    const std::size_t n = SeparatorLength(separator);
    return n != 0 && i + n <= length && std::memcmp(data + i, separator, n) == 0;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Copies whole characters of text[0, length) into out (out_size bytes, zero-terminated), never
// splitting a double-byte character at the cut.
void CopyCut(const char* text, std::size_t length, char* out, std::size_t out_size) {
    if (out == nullptr || out_size == 0) return;
    const std::size_t limit = std::min(out_size - 1, kMaxFieldCopy);
    std::size_t n = 0;
    for (std::size_t i = 0; i < length;) {
        const std::size_t w = CharWidth(text, length, i);
        if (n + w > limit) break;
        std::memcpy(out + n, text + i, w);
        n += w;
        i += w;
    }
    out[n] = '\0';
}

// Position in text[0, length) where separator begins at a character boundary, or length.
std::size_t FindSeparator(const char* text, std::size_t length, const char* separator) {
    for (std::size_t i = 0; i < length; i += CharWidth(text, length, i)) {
        if (SeparatorAt(text, length, i, separator)) return i;
    }
    return length;
}

}  // namespace

void Unscramble(uint8_t* bytes, std::size_t length, const char* key) {
    if (bytes == nullptr || key == nullptr || key[0] == '\0') return;
    const auto k = static_cast<uint8_t>(key[0]);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] - k);
}

void Scramble(uint8_t* bytes, std::size_t length, const char* key) {
    if (bytes == nullptr || key == nullptr || key[0] == '\0') return;
    const auto k = static_cast<uint8_t>(key[0]);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] + k);
}

void CopyTextField(char* out, std::size_t size, const char* text) {
    std::size_t n = 0;
    while (text[n] && n + 1 < size) {
        const bool lead = IsLead(text[n]);
        if (lead && (n + 2 >= size || !text[n + 1])) break;
        n += lead ? 2 : 1;
    }
    std::memcpy(out, text, n);
    std::memset(out + n, 0, size - n);
}

bool EqualsNoCaseN(const char* a, const char* b, std::size_t n) {
    if (a == nullptr || b == nullptr) return a == b;
    std::size_t i = 0;
    while (i < n) {
        if (a[i] == '\0' || b[i] == '\0') return a[i] == b[i];
        if (IsLead(a[i])) {
            // Both texts must hold the same double-byte character here.
            if (a[i] != b[i]) return false;
            if (i + 1 >= n) return true;
            if (a[i + 1] != b[i + 1]) return false;
            if (a[i + 1] == '\0') return true;
            i += 2;
            continue;
        }
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
        ++i;
    }
    return true;
}

bool HasExtension(std::string_view name, std::string_view ext) {
    // The extension of the file-name part: after the last separator and the last dot that are
    // characters of their own (0x5C is a valid trail byte, so the walk steps over two-byte
    // characters).
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/') dot = std::string_view::npos;
        if (c == '.') dot = i;
    }
    if (dot == std::string_view::npos) return false;
    const std::string_view tail = name.substr(dot + 1);
    if (tail.size() != ext.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (FoldAscii(tail[i]) != FoldAscii(ext[i])) return false;
    }
    return true;
}

std::size_t ExtractField(const char* data, std::size_t length, std::size_t start, char* out, std::size_t out_size,
                         const char* separator1, const char* separator2) {
    if (out != nullptr && out_size != 0) std::memset(out, 0, out_size);
    const std::size_t limit = (out == nullptr || out_size == 0) ? 0 : std::min(out_size - 1, kMaxFieldCopy);
    std::size_t copied = 0;
    bool full = false;
    std::size_t i = start;
    while (data != nullptr && i < length) {
        if (SeparatorAt(data, length, i, separator1) || SeparatorAt(data, length, i, separator2)) {
            break;
        }
        const std::size_t w = CharWidth(data, length, i);
        // A cut field keeps whole characters only; the rest of it is passed over.
        if (!full && copied + w <= limit) {
            std::memcpy(out + copied, data + i, w);
            copied += w;
        } else {
            full = true;
        }
        i += w;
    }
    return i + 1;
}

std::size_t SkipLine(const char* data, std::size_t length) {
    return ExtractField(data, length, 0, nullptr, 0, "\n", nullptr);
}

std::size_t ReadLine(const char* data, std::size_t length, char* out, std::size_t out_size) {
    return ExtractField(data, length, 0, out, out_size, "\n", "\r") + 1;
}

void DropField(const char* text, char* out, std::size_t out_size, const char* separator) {
    if (out == nullptr || out_size == 0) return;
    out[0] = '\0';
    if (text == nullptr) return;
    const std::size_t length = std::strlen(text);
    const std::size_t at = FindSeparator(text, length, separator);
    if (at >= length) return;
    const std::size_t from = at + SeparatorLength(separator);
    CopyCut(text + from, length - from, out, out_size);
}

int GetField(const char* line, char* out, std::size_t out_size, const char* separator, int n) {
    if (line == nullptr || n < 0 || SeparatorLength(separator) == 0) return 0;
    const std::size_t sep_length = SeparatorLength(separator);
    const char* text = line;
    std::size_t length = std::strlen(text);
    for (int k = 0; k < n; ++k) {
        const std::size_t at = FindSeparator(text, length, separator);
        if (at >= length) return 0;
        text += at + sep_length;
        length -= at + sep_length;
    }
    const std::size_t field_length = FindSeparator(text, length, separator);
    if (field_length == 0 || out == nullptr || out_size == 0) return 0;
    CopyCut(text, field_length, out, out_size);
    return 1;
}

int GetIntField(const char* line, int* value, const char* separator, int n) {
    char field[kMaxFieldCopy + 1];
    if (!GetField(line, field, sizeof field, separator, n)) return 0;
    if (value != nullptr) *value = Atoi(field);
    return 1;
}

int Atoi(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9') value = value * 10u + static_cast<uint32_t>(*p++ - '0');
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

TextTable::TextTable(std::vector<uint8_t> bytes, std::string_view name) : m_bytes(std::move(bytes)) {
    if (HasExtension(name, "lib")) Unscramble(m_bytes.data(), m_bytes.size());
}

bool TextTable::SkipLine() {
    if (AtEnd()) return false;
    m_position += game::SkipLine(data() + m_position, m_bytes.size() - m_position);
    return true;
}

bool TextTable::ReadLine(char* line, std::size_t line_size) {
    if (AtEnd()) {
        if (line != nullptr && line_size != 0) line[0] = '\0';
        return false;
    }
    m_position += game::ReadLine(data() + m_position, m_bytes.size() - m_position, line, line_size);
    return true;
}

}  // namespace game
