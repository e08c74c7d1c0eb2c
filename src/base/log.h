// The engine log: one line per event, tagged with a channel, written to stderr.
// Content errors of the game go to the game error log instead; this log is for the
// developer and for the tests that read a run's stderr.
#pragma once
#include <cstdarg>
#include <string>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

/// Writes "lumo[channel] message" to stderr (levels below the threshold are dropped).
/// `format` is printf-style; the text is passed through unchanged (Shift-JIS stays Shift-JIS
/// unless the log was told to convert it, see SetLogConvertsCp932).
void Log(LogLevel level, const char* channel, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void LogV(LogLevel level, const char* channel, const char* format, va_list args);

/// Lowest level written; Info by default, Debug when LUMO_DEBUG is set in the environment.
void SetLogThreshold(LogLevel level);
LogLevel GetLogThreshold();

/// A broken invariant: logs file:line and the expression, then aborts, in every build.
[[noreturn]] void VerifyFailed(const char* expr, const char* file, int line);

}  // namespace base

#define LOG_DEBUG(channel, ...) ::base::Log(::base::LogLevel::Debug, channel, __VA_ARGS__)
#define LOG_INFO(channel, ...) ::base::Log(::base::LogLevel::Info, channel, __VA_ARGS__)
#define LOG_WARN(channel, ...) ::base::Log(::base::LogLevel::Warning, channel, __VA_ARGS__)
#define LOG_ERROR(channel, ...) ::base::Log(::base::LogLevel::Error, channel, __VA_ARGS__)
#define VERIFY(expr) \
    ((expr) ? static_cast<void>(0) : ::base::VerifyFailed(#expr, __FILE__, __LINE__))
