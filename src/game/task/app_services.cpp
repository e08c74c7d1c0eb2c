// Stateless application services.
#include "game/task/app_services.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/platform/cp932.h"
#include "game/resources/number_text.h"

namespace game {
namespace {

void CopyCut(char* buffer, size_t size, std::string_view text) {
    // A zero size must be caught here, as size - 1 below would wrap round to a huge count.
    if (!buffer || size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    // Never cut a two-byte character in half.
    size_t i = 0;
    while (i < n) {
        const bool lead = platform::IsCp932LeadByte(static_cast<uint8_t>(text[i]));
        // A lead byte whose trail byte does not fit is dropped. With size 4 and two two-byte
        // characters, n is 3, i stops at 2, and one character plus the terminator is written.
        if (lead && i + 1 >= n) break;
        i += lead ? 2 : 1;
    }
    std::memcpy(buffer, text.data(), i);
    buffer[i] = '\0';
}

// The file-name part of a path: after the last separator, skipping trail bytes of Shift-JIS
// characters (0x5C is a valid trail byte, so a plain strrchr would cut inside a character).
const char* FileNamePart(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (platform::IsCp932LeadByte(static_cast<uint8_t>(*p))) {
            // The trail byte is skipped only if there is one; otherwise the loop would step over
            // the terminator and read past the string.
            if (p[1]) ++p;
            continue;
        }
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    return name;
}

const char* ExtensionPart(const char* path) {
    // Searching only the file name keeps a dot in a folder from counting: "a.b/c" has no
    // extension. The last dot wins, so "x.tar.gz" gives "gz".
    const char* name = FileNamePart(path);
    const char* dot = nullptr;
    for (const char* p = name; *p; ++p) {
        if (platform::IsCp932LeadByte(static_cast<uint8_t>(*p))) {
            if (p[1]) ++p;
            continue;
        }
        if (*p == '.') dot = p;
    }
    // Without a dot the result points at the terminator, so callers get an empty string and never
    // null.
    return dot ? dot + 1 : name + std::strlen(name);
}

}  // namespace

int PointInRect(int x, int y, int left, int top, int width, int height) {
    // Both edges are inclusive: left 10 and width 5 accept x from 10 to 15, so rectangles that
    // touch share their common edge.
    return (left <= x && x <= left + width && top <= y && y <= top + height) ? 1 : 0;
}

// Only this one byte is judged. A trail byte can have a lead byte's value, so p must stand at the
// start of a character.
int IsLeadByte(const char* p) { return platform::IsCp932LeadByte(static_cast<uint8_t>(*p)) ? 1 : 0; }

void FormatNow(char* buffer, size_t size) {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    // The text is 16 characters long, so a buffer under 17 bytes gets it cut short.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min);
    CopyCut(buffer, size, text);
}

void FormatNumber(char* buffer, size_t size, int value, int full_width, int separators) {
    // Any non-zero full_width counts, but separators must be exactly 1; a value of 2 gives none.
    CopyCut(buffer, size, FormatNumber(value, full_width != 0, separators == 1));
}

void GetFileName(const char* path, char* buffer, size_t size) { CopyCut(buffer, size, FileNamePart(path)); }

void GetExtension(const char* path, char* buffer, size_t size) { CopyCut(buffer, size, ExtensionPart(path)); }

}  // namespace game
