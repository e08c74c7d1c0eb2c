// The engine log: channel-tagged lines on stderr.
#include "base/log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace base {
namespace {

// Formats printf-style messages and writes each as one tagged line to stderr. Log only wraps its
// arguments for LogV, which drops lines below the threshold, formats into a fixed buffer, converts
// text that is not UTF-8 and then prints under the log mutex. The converter and the frame source
// are optional hooks, both null at the start. VerifyFailed bypasses all of this and ends the
// process.
LogLevel InitialThreshold() {
    // Only presence counts, not the value: LUMO_DEBUG=0 also turns debug lines on, while an empty
    // value does not.
    const char* debug = std::getenv("LUMO_DEBUG");
    return (debug && *debug) ? LogLevel::Debug : LogLevel::Info;
}

LogLevel g_threshold = InitialThreshold();
LogTextConverter g_converter = nullptr;
LogFrameSource g_frame_source = nullptr;
std::mutex g_log_mutex;  // the sound refill thread logs too

const char* LevelTag(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

// The lead byte gives the number of continuation bytes and the smallest code point that length may
// encode; each continuation byte then adds six bits. E3 81 82 starts with code 3, becomes 0xC1,
// then 0x3042, which is above the least value 0x800 and passes. Empty text is valid.
bool IsUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        uint32_t code = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Needs the lead byte plus all its continuation bytes: with two bytes left and more = 2
        // the sequence is cut off, and reading on would pass the end.
        if (n - i <= static_cast<std::size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

void SetLogTextConverter(LogTextConverter convert) { g_converter = convert; }

void SetLogFrameSource(LogFrameSource source) {
    std::lock_guard lock(g_log_mutex);
    g_frame_source = source;
}

void SetLogThreshold(LogLevel level) { g_threshold = level; }
LogLevel GetLogThreshold() { return g_threshold; }

void LogV(LogLevel level, const char* channel, const char* format, va_list args) {
    if (level < g_threshold) return;
    char text[2048];
    // Longer messages are cut to 2047 bytes plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    // Names of the game's files and pictures come in Shift-JIS; the terminal reads UTF-8. A line
    // mixing both is rare, and one that is valid UTF-8 already is taken as such.
    std::string converted;
    // Points into text or converted, so both must live until the line is printed.
    const char* shown = text;
    if (g_converter && !IsUtf8(text)) {
        converted = g_converter(text);
        shown = converted.c_str();
    }
    // The frame source runs while this mutex is held, so it must not log itself: the mutex is not
    // recursive.
    std::lock_guard lock(g_log_mutex);
    if (g_frame_source)
        std::fprintf(stderr, "lumo[%s] %s, frame %u: %s\n", channel, LevelTag(level), g_frame_source(), shown);
    else std::fprintf(stderr, "lumo[%s] %s: %s\n", channel, LevelTag(level), shown);
}

void Log(LogLevel level, const char* channel, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(level, channel, format, args);
    va_end(args);
}

void VerifyFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "lumo: VERIFY(%s) failed at %s:%d\n", expr, file, line);
    std::abort();
}

}  // namespace base
