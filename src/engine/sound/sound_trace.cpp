// The sound engine's trace lines.
#include "engine/sound/sound_trace.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/log/trace_log.h"
#include "engine/platform/cp932.h"

namespace engine {
namespace {

std::mutex g_mutex;
// Keyed by address, not by content, so keys must be literals that live as long as the process.
// Entries are never erased, which keeps returned pointers valid.
std::map<const char*, std::string> g_texts;
std::function<void(const std::string&)> g_observer;

}  // namespace

const char* SoundText(const char* utf8) {
    std::lock_guard lock(g_mutex);
    auto it = g_texts.find(utf8);
    if (it == g_texts.end()) it = g_texts.emplace(utf8, platform::Utf8ToCp932(utf8)).first;
    return it->second.c_str();  // map nodes never move
}

void SoundTrace(base::LogLevel level, const char* format, ...) {
    // Longer lines are cut to 1023 bytes plus the terminator.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CTraceLog::Instance().WriteLine(text);
    base::Log(level, "sound", "%s", text);
    // Called on a copy, outside the lock: g_mutex is not recursive, and an observer may itself
    // trace or be replaced.
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard lock(g_mutex);
        observer = g_observer;
    }
    if (observer) observer(text);
}

// A trace that has already copied the old observer may still call it once after this returns.
void SetSoundTraceObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(g_mutex);
    g_observer = std::move(observer);
}

}  // namespace engine
