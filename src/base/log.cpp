// The engine log: channel-tagged lines on stderr.
#include "base/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace base {
namespace {

LogLevel InitialThreshold() {
    const char* debug = std::getenv("LUMO_DEBUG");
    return (debug && *debug) ? LogLevel::Debug : LogLevel::Info;
}

LogLevel g_threshold = InitialThreshold();
std::mutex g_log_mutex;   // the sound refill thread logs too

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

void SetLogThreshold(LogLevel level) { g_threshold = level; }
LogLevel GetLogThreshold() { return g_threshold; }

void LogV(LogLevel level, const char* channel, const char* format, va_list args) {
    if (level < g_threshold) return;
    char text[2048];
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard lock(g_log_mutex);
    std::fprintf(stderr, "lumo[%s] %s: %s\n", channel, LevelTag(level), text);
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
