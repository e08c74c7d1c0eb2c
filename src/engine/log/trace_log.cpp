// The engine trace log: lines stamped with the C library's short date and time forms.
#include "engine/log/trace_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/log.h"

namespace engine {
std::tm CTraceLog::LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

CTraceLog::CTraceLog() : m_time(LocalNow) {}
CTraceLog::~CTraceLog() = default;

CTraceLog& CTraceLog::Instance() {
    static CTraceLog log;
    return log;
}

void CTraceLog::Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int len = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(len > 0 ? static_cast<size_t>(len) + 1 : 1, '\0');
    if (len > 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    WriteLine(text.data());
}

void CTraceLog::TraceInt(int value) { Trace("%d", value); }

void CTraceLog::WriteLine(const char* text) {
    if (!text) text = "";
    LOG_DEBUG("trace", "%s", text);
    std::lock_guard lock(m_mutex);
    m_last_line = text;
    if (!m_enabled) return;
    const std::tm tm = m_time();
    std::FILE* f = std::fopen(m_file.c_str(), "a");
    if (!f) return;
    // The file was appended in text mode on the platform the engine was written for, so the
    // line ends in CR LF.
    std::fprintf(f, "%02d/%02d/%02d %02d:%02d:%02d : %s\r\n", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, tm.tm_hour,
                 tm.tm_min, tm.tm_sec, text);
    std::fclose(f);
}

void CTraceLog::SetEnabled(int flag) {
    std::lock_guard lock(m_mutex);
    m_enabled = flag;
}

std::string CTraceLog::GetLastLine() const {
    std::lock_guard lock(m_mutex);
    return m_last_line;
}

void CTraceLog::SetFileName(std::filesystem::path file) {
    std::lock_guard lock(m_mutex);
    m_file = std::move(file);
}

void CTraceLog::SetTimeSource(TimeSource source) {
    std::lock_guard lock(m_mutex);
    m_time = source ? std::move(source) : TimeSource(LocalNow);
}

}  // namespace engine
